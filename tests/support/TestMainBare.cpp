// Test entry point of the tests whose subject is the application object
// itself: no Qt application is made here, each test makes the one it needs.
// A private VELANTA_ROOT for the process and for each test.
#include "Agent/ThreadsEndBeforeExit.h"
#include "tests/support/RootPerTest.h"
#include "tests/support/ScriptEngineSetUp.h"
#include "tests/support/TestProgramOptions.h"
#include "tests/support/TestRoot.h"

#include <QtGlobal>
#include <gmock/gmock.h>

int main(int argc, char** argv)
{
    // The applications' D-Bus thread ends among Qt's static destructors: the
    // exit waits for its last steps, so that its data is freed before the
    // leak check, as the agent's exit does.
    Zorv::ThreadsEndBeforeExit::Install();
    if (Zorv::Testing::ReadTestOptionsAskingHelp(argc, argv))
        return 0;
    if (Zorv::Testing::RefuseUnknownTestOption(argc, argv))
        return 2;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    Zorv::Testing::TestRoot root;
    Zorv::Testing::SetUpScriptEngines(argv[0]);
    testing::UnitTest::GetInstance()->listeners().Append(new Zorv::Testing::RootPerTest);
    return RUN_ALL_TESTS();
}
