#pragma once

#include "AgentSkin/GuiUnits/VltGuiTrayIconUnit.h"
#include "tests/support/RecordingNotices.h"
#include "tests/support/SkinHarness.h"

#include <QIcon>
#include <QSystemTrayIcon>

namespace Zorv {
namespace Testing {

// The skin as assembled, with the status icon's outside world recorded:
// notices, the console check and quitting.
class TrayIconFixture : public SkinHarness
{
protected:
    explicit TrayIconFixture(Localization::LANGUAGE language = Localization::LANGUAGE_English) : SkinHarness(language)
    {
        quits_ = 0;
        hasConsole_ = true;
        RecordingNotices::Shown().clear();
        GuiUnits::GuiTrayIconUnit::SetNotifierFactory(&RecordingNotices::CreateNotifier);
        GuiUnits::VltGuiTrayIconUnit::SetConsoleAccessSource([] { return hasConsole_; });
        GuiUnits::VltGuiTrayIconUnit::SetQuitRoutine([] { ++quits_; });
        InitializeSkin(qEnvironmentVariable("VELANTA_ROOT") + "/user/data");
        RecordActions({"ShowDefaultForm", "OpenUrl", "Connect", "StartDisconnecting", "TurnOnWifiDevice",
                       "TurnOffWifiDevice", "TurnOnMainDevice", "TurnOffMainDevice", "ConnectWifi"});
    }

    ~TrayIconFixture() override
    {
        GuiUnits::GuiTrayIconUnit::SetNotifierFactory(nullptr);
        GuiUnits::VltGuiTrayIconUnit::SetConsoleAccessSource(nullptr);
        GuiUnits::VltGuiTrayIconUnit::SetQuitRoutine(nullptr);
        GuiUnits::VltGuiTrayIconUnit::SetPendingExitTimeLimit(GuiUnits::VltGuiTrayIconUnit::PENDING_EXIT_TIME_LIMIT_MS);
    }

    static GuiUnits::VltGuiTrayIconUnit* Tray() { return Node("App.SystemTray").GetUnit<GuiUnits::VltGuiTrayIconUnit>(); }
    static QSystemTrayIcon* Icon() { return Tray()->GetTrayIcon(); }

    // The application's start: the timers, then the icon shown.
    static void Start()
    {
        FireEvent("App.Events.Initialized");
        GuiUnits::Executable::Execute("App.SystemTray.Actions.Show");
    }

    static void SetStates(int appState, int mainState, int wifiState)
    {
        SetAppProperty("AppState", appState);
        SetAppProperty("MainState", mainState);
        SetAppProperty("WifiState", wifiState);
    }

    static bool SameIcon(QIcon const& a, QIcon const& b) { return a.cacheKey() == b.cacheKey(); }

    // The tooltip is rich text: "<qt>" and its escaped lines joined by "<br>".
    static QStringList ToolTipLines()
    {
        QString const toolTip = Icon()->toolTip();
        if (!toolTip.startsWith("<qt>"))
            return {"not rich text: " + toolTip};
        return toolTip.mid(4).split("<br>");
    }

    static inline int quits_ = 0;
    static inline bool hasConsole_ = true;
};

} // namespace Testing
} // namespace Zorv
