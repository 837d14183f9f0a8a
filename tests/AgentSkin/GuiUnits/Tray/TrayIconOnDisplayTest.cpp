// The status icon docked in a real XEmbed tray on an Xvfb display: run by
// velanta_add_display_test, never on offscreen.
#include "Widgetry/GuiUnits/GuiMenuItemUnit.h"
#include "tests/AgentSkin/GuiUnits/Tray/TrayIconFixture.h"
#include "tests/support/DisplayInput.h"
#include "tests/support/RunUntil.h"
#include "tests/support/ScreenshotPath.h"

#include <QCursor>
#include <QGuiApplication>
#include <QMenu>
#include <QProcess>
#include <QScreen>
#include <QTest>

using Zorv::Testing::DisplayInput;
using Zorv::Testing::RunUntil;
using Zorv::Testing::ScreenshotPath;

namespace {

class OnDisplayTrayIconTest : public Zorv::Testing::TrayIconFixture
{
protected:
    ~OnDisplayTrayIconTest() override
    {
        trayer_.terminate();
        trayer_.waitForFinished(10000);
    }

    // A tray host along one screen edge, with the agent's icon docked in it.
    void DockIn(QString const& edge)
    {
        trayer_.start("trayer", {"--edge", edge, "--align", "right"});
        ASSERT_TRUE(trayer_.waitForStarted(10000));
        QProcess search;
        search.start("xdotool", {"search", "--sync", "--class", "trayer"});
        ASSERT_TRUE(search.waitForFinished(30000));
        ASSERT_TRUE(RunUntil([] { return QSystemTrayIcon::isSystemTrayAvailable(); }));
        SetStates(3, 2, 0);
        Start();
        // Until the host confirms the embedding the icon reports its place
        // inside the host's window; the host sits at the right edge.
        ASSERT_TRUE(RunUntil([] { return Icon()->geometry().left() > 0; }));
    }

    static QMenu* Menu() { return Node("App.SystemTray.Menu").GetUnit<Zorv::GuiUnits::GuiMenuItemUnit>()->GetMenu(); }

    void Click(int button, std::function<bool()> const& arrived)
    {
        QPoint const centre = Icon()->geometry().center();
        DisplayInput::XdoTool({"mousemove", QString::number(centre.x()), QString::number(centre.y()), "click",
                               QString::number(button)},
                              arrived);
    }

    // Moves the pointer away and waits until that arrived: whatever the click
    // before it caused has been handled by then.
    static void Settle()
    {
        DisplayInput::XdoTool({"mousemove", "5", "400"}, [] { return QCursor::pos() == QPoint(5, 400); });
    }

    static void SaveScreenshot(QString const& name)
    {
        QGuiApplication::primaryScreen()->grabWindow(0).save(ScreenshotPath(name));
    }

    // A first left click opens the menu beside the icon, a second one closes it
    // and chooses nothing; a right click opens it as the icon's context menu.
    void ClickTheIcon(bool panelAtTop)
    {
        Click(1, [this] { return Menu() != nullptr && Menu()->isVisible(); });
        QRect const icon = Icon()->geometry();
        QRect const menu = Menu()->geometry();
        EXPECT_FALSE(menu.intersects(icon));
        EXPECT_EQ(panelAtTop ? menu.top() >= icon.bottom() : menu.bottom() <= icon.top(), true);
        EXPECT_TRUE(QTest::qWaitForWindowExposed(Menu()));
        QCoreApplication::processEvents();
        SaveScreenshot(panelAtTop ? "TrayMenuTop" : "TrayMenuBottom");
        Click(1, [] { return !Menu()->isVisible(); });
        Settle();
        EXPECT_FALSE(Menu()->isVisible());
        EXPECT_TRUE(calls_.isEmpty()) << calls_.join(",").toStdString();
        EXPECT_FALSE(Node("App.SystemTray.Menu.Properties")
                         .GetUnit<Zorv::GuiUnits::GuiPropertiesUnit>()
                         ->GetProperty<bool>("IsVisible"));

        Click(3, [] { return Menu()->isVisible(); });
        DisplayInput::XdoTool({"key", "Escape"}, [] { return !Menu()->isVisible(); });
        EXPECT_TRUE(calls_.isEmpty());
    }

    QProcess trayer_;
};

TEST_F(OnDisplayTrayIconTest, ALeftClickTogglesTheMenuBelowATopPanel)
{
    DockIn("top");
    EXPECT_TRUE(Icon()->isVisible());
    EXPECT_TRUE(Icon()->toolTip().contains("Ready to connect"));
    ClickTheIcon(true);
}

TEST_F(OnDisplayTrayIconTest, ALeftClickTogglesTheMenuAboveABottomPanel)
{
    DockIn("bottom");
    ClickTheIcon(false);
}

} // namespace
