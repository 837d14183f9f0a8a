// Test entry point of the widget tests: a real QApplication, on the offscreen
// platform unless the environment chose one (the Xvfb cases run on xcb), and a
// private VELANTA_ROOT for the process and for each test.
#include "tests/support/RootPerTest.h"
#include "tests/support/ScriptEngineSetUp.h"
#include "tests/support/TestProgramOptions.h"
#include "tests/support/TestRoot.h"

#include <QApplication>
#include <gmock/gmock.h>

int main(int argc, char** argv)
{
    if (Zorv::Testing::ReadTestOptionsAskingHelp(argc, argv))
        return 0;
    // Listing runs without the test environment (no leak suppressions): no GUI then.
    if (testing::GTEST_FLAG(list_tests))
        return Zorv::Testing::RefuseUnknownTestOption(argc, argv) ? 2 : RUN_ALL_TESTS();
    // Before the application object, which may make Qt's runtime folder.
    if (Zorv::System::RefuseBesideQtGuiOptions(argc, argv, {}, true))
        return 2;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    if (Zorv::Testing::RefuseUnknownTestOption(argc, argv))
        return 2;
    Zorv::Testing::TestRoot root;
    Zorv::Testing::SetUpScriptEngines(argv[0]);
    testing::UnitTest::GetInstance()->listeners().Append(new Zorv::Testing::RootPerTest);
    return RUN_ALL_TESTS();
}
