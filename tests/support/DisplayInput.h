#pragma once

#include "tests/support/ScreenshotPath.h"
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QKeyEvent>
#include <QProcess>
#include <QTest>
#include <QWidget>
#include <functional>
#include <gtest/gtest.h>

namespace Zorv {
namespace Testing {

// Real X input on an Xvfb display for tests run by velanta_add_display_test:
// xdotool sends it, and the key and button releases that reach the
// application tell when it has arrived.
class DisplayInput : public QObject
{
public:
    DisplayInput() { qApp->installEventFilter(this); }
    ~DisplayInput() override { qApp->removeEventFilter(this); }

    // The event's type is looked at first: every object's events pass here,
    // those of libraries built without type information too (the web view's),
    // on which the sanitizer refuses a member call.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::KeyRelease && watched->isWidgetType())
        {
            int const key = static_cast<QKeyEvent*>(event)->key();
            if (key != Qt::Key_Control && key != Qt::Key_Shift && key != Qt::Key_Alt && key != Qt::Key_Meta)
                ++keys;
        }
        if (event->type() == QEvent::MouseButtonRelease && watched->isWidgetType())
            ++buttons;
        return false;
    }

    // Runs xdotool with the arguments and waits until the display's events came back.
    static void XdoTool(QStringList const& arguments, std::function<bool()> const& arrived)
    {
        QProcess xdotool;
        xdotool.start("xdotool", arguments);
        ASSERT_TRUE(xdotool.waitForFinished(10000)) << arguments.join(' ').toStdString();
        ASSERT_EQ(xdotool.exitCode(), 0) << xdotool.readAllStandardError().toStdString();
        QDeadlineTimer const limit(30000);
        while (!arrived() && !limit.hasExpired())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        ASSERT_TRUE(arrived()) << arguments.join(' ').toStdString();
    }

    // Presses the keys ("ctrl+w") and waits until their release came back.
    void PressKeys(QString const& keys)
    {
        int const before = this->keys;
        XdoTool({"key", keys}, [&] { return this->keys > before; });
    }

    // Shows the window active, and saves a screenshot for people to look at;
    // nothing checks the pixels.
    static void ShowActive(QWidget& window)
    {
        window.setGeometry(200, 150, 240, 160);
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window, 30000));
        window.grab().save(ScreenshotPath(testing::UnitTest::GetInstance()->current_test_info()->name()));
    }

    int keys = 0;
    int buttons = 0;
};

} // namespace Testing
} // namespace Zorv
