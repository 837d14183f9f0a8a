#pragma once

#include "AgentFrame/GuiUnits/ViewUnit.h"
#include "AgentFrame/Statistics/AgentStatisticsManager.h"
#include "Basis/Statistics/AgentRawStatistics.h"
#include "Widgetry/GUI/Button.h"
#include "Widgetry/GUI/Label.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/SkinHarness.h"

#include <QLabel>
#include <QTest>
#include <mutex>

namespace Zorv {
namespace Testing {

// The real skin with the compact window shown after the start-up event, as
// the agent does, and recorders at the App actions the views run.
class ConnectionViewsFixture : public SkinHarness
{
protected:
    explicit ConnectionViewsFixture(Localization::LANGUAGE language = Localization::LANGUAGE_English)
        : SkinHarness(language)
    {
        InitializeSkin(qEnvironmentVariable("VELANTA_ROOT") + "/user/data");
        RecordActions({"StartService", "DisableConflictingServices", "RestartService", "TurnOnMainDevice",
                       "TurnOnWifiDevice", "Connect", "StartDisconnecting", "EnterDevicePassword",
                       "EnterDeviceCardUnlockCode"});
        FireEvent("App.Events.Initialized");
        GuiUnits::Executable::Execute("App.CompactForm.Actions.Show");
    }

    // The window makes the view of the states current; a Wi-Fi state comes first.
    static void ShowStates(int appState, int mainState, int wifiState = 0)
    {
        SetAppProperty("WifiState", wifiState);
        SetAppProperty("MainState", mainState);
        SetAppProperty("AppState", appState);
    }

    static GuiUnits::MainWindow::Views::ViewUnit* ViewUnit(QString const& window, QString const& group,
                                                           QString const& id)
    {
        return Node("App." + window + "." + group + "." + id).GetUnit<GuiUnits::MainWindow::Views::ViewUnit>();
    }

    // A view's widget in the compact window.
    template <typename Widget>
    static Widget* Compact(QString const& id, QString const& group = "MainViews")
    {
        return dynamic_cast<Widget*>(ViewUnit("CompactForm", group, id)->GetWidget());
    }

    static QString CurrentMainView()
    {
        return Node("App.CompactForm.Properties").GetUnit<GuiUnits::GuiPropertiesUnit>()->GetProperty<QString>(
            "CurrentMainView");
    }

    static bool Shows(QLabel const* label, QPixmap const& picture)
    {
        QPixmap const shown = label->pixmap(Qt::ReturnByValue);
        return !shown.isNull() && shown.cacheKey() == picture.cacheKey();
    }

    // Usage statistics on, counting into what the service would receive.
    void StartCounting()
    {
        Node("App.Actions")
            .AddChildUnit(new GuiUnits::GuiActionUnit(
                "UpdateAgentStatistics",
                System::Delegate<bool(Statistics::AgentRawStatistics const&)>(
                    [this](Statistics::AgentRawStatistics const& record) {
                        std::lock_guard<std::mutex> const guard(countsLock_);
                        counts_.Increase(record);
                        return true;
                    })));
        Statistics::AgentStatisticsManager::CreateInstance(true);
        Statistics::AgentStatisticsManager::GetInstance()->Start("views");
    }

    // Stops counting and gives what was sent.
    Statistics::AgentRawStatistics Counted()
    {
        Statistics::AgentStatisticsManager::GetInstance()->Stop();
        std::lock_guard<std::mutex> const guard(countsLock_);
        return counts_;
    }

private:
    std::mutex countsLock_;
    Statistics::AgentRawStatistics counts_;
};

} // namespace Testing
} // namespace Zorv
