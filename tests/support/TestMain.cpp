// Test entry point shared by every test binary: a Qt application object for
// the code that needs an event loop, and a private VELANTA_ROOT for the process
// and for each test.
#include "tests/support/RootPerTest.h"
#include "tests/support/ScriptEngineSetUp.h"
#include "tests/support/TestRoot.h"

#include <QCoreApplication>
#include <gmock/gmock.h>

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QCoreApplication application(argc, argv);
    testing::InitGoogleMock(&argc, argv);
    Zorv::Testing::TestRoot root;
    Zorv::Testing::SetUpScriptEngines(argv[0]);
    testing::UnitTest::GetInstance()->listeners().Append(new Zorv::Testing::RootPerTest);
    return RUN_ALL_TESTS();
}
