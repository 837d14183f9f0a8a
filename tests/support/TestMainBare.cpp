// Test entry point of the tests whose subject is the application object
// itself: no Qt application is made here, each test makes the one it needs.
#include "tests/support/ScriptEngineSetUp.h"
#include "tests/support/TestRoot.h"

#include <QtGlobal>
#include <gmock/gmock.h>

int main(int argc, char** argv)
{
    testing::InitGoogleMock(&argc, argv);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    Zorv::Testing::TestRoot root;
    Zorv::Testing::SetUpScriptEngines(argv[0]);
    return RUN_ALL_TESTS();
}
