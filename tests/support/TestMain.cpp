// Test entry point shared by every test binary: a Qt application object for
// the code that needs an event loop, and a private VELANTA_ROOT for the process
// and for each test.
#include "tests/support/RootPerTest.h"
#include "tests/support/ScriptEngineSetUp.h"
#include "tests/support/TestProgramOptions.h"
#include "tests/support/TestRoot.h"

#include <QCoreApplication>
#include <gmock/gmock.h>

int main(int argc, char** argv)
{
    if (Zorv::Testing::ReadTestOptionsAskingHelp(argc, argv))
        return 0;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QCoreApplication application(argc, argv);
    if (Zorv::Testing::RefuseUnknownTestOption(argc, argv))
        return 2;
    Zorv::Testing::TestRoot root;
    Zorv::Testing::SetUpScriptEngines(argv[0]);
    testing::UnitTest::GetInstance()->listeners().Append(new Zorv::Testing::RootPerTest);
    return RUN_ALL_TESTS();
}
