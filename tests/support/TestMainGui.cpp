// Test entry point of the widget tests: a real QApplication, on the offscreen
// platform unless the environment chose one (the Xvfb cases run on xcb).
#include "tests/support/TestRoot.h"

#include <QApplication>
#include <gmock/gmock.h>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    testing::InitGoogleMock(&argc, argv);
    Zorv::Testing::TestRoot root;
    return RUN_ALL_TESTS();
}
