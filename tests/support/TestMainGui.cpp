// Test entry point of the widget tests: a real QApplication, on the offscreen
// platform unless the environment chose one (the Xvfb cases run on xcb), and a
// private VELANTA_ROOT for the process and for each test.
#include "tests/support/RootPerTest.h"
#include "tests/support/ScriptEngineSetUp.h"
#include "tests/support/TestRoot.h"

#include <QApplication>
#include <gmock/gmock.h>

int main(int argc, char** argv)
{
    testing::InitGoogleMock(&argc, argv);
    // Listing runs without the test environment (no leak suppressions): no GUI then.
    if (testing::GTEST_FLAG(list_tests))
        return RUN_ALL_TESTS();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    Zorv::Testing::TestRoot root;
    Zorv::Testing::SetUpScriptEngines(argv[0]);
    testing::UnitTest::GetInstance()->listeners().Append(new Zorv::Testing::RootPerTest);
    return RUN_ALL_TESTS();
}
