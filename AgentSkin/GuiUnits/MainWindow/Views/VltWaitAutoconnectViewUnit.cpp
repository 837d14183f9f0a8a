/*
 * Counts down to an automatic connection and lets the user connect sooner. StartCountdown stores
 * the target time and the moment the count began; UpdateTime turns the target into the seconds
 * shown, and ConnectButton_Clicked uses the other for the statistics. The timer ticks only between
 * OnActivated and OnDeactivated. This view never connects by itself when the time is up.
 */
#include "AgentSkin/GuiUnits/MainWindow/Views/VltWaitAutoconnectViewUnit.h"

#include "AgentFrame/Statistics/AgentStatisticsManager.h"
#include "AgentSkin/Localization/VltLocalizationManager.h"
#include "Widgetry/GUI/Button.h"
#include "Widgetry/GUI/Label.h"
#include "Widgetry/GuiUnits/Executable.h"

namespace Zorv {
namespace GuiUnits {
namespace MainWindow {
namespace Views {

using namespace ViewDressing;
using System::DateTime;
using System::Delegate;

int VltWaitAutoconnectViewUnit::testTickInterval_ = 0;

// Shared by all instances and read in OnActivated, so a new value has no effect on a timer that is
// already running.
void VltWaitAutoconnectViewUnit::SetTickIntervalForTests(int milliseconds)
{
    testTickInterval_ = milliseconds;
}

void VltWaitAutoconnectViewUnit::Init()
{
    NetworkViewUnit::Init();
    Subscribe(this, "TimeToStartConnecting",
              Delegate<void(QString const&, DateTime const&)>(
                  this, &VltWaitAutoconnectViewUnit::TimeToStartConnecting_Changed));
}

void VltWaitAutoconnectViewUnit::InitWidget()
{
    auto* view = View();
    if (view == nullptr)
        return;
    timer_.Create();
    Ui_DetailedWaitAutoconnectViewClass& ui = view->ui;
    ShowNetwork();
    AdditionalShadow(ui.AdditionalTextLabel);
    ButtonShadow(ui.ConnectButton);
    GreenButton(ui.ConnectButton, false);
    // Must come before StartCountdown: UpdateTime leaves the label untouched when the time has
    // already passed, and the form's own text would otherwise stay.
    ui.AutoconnectTextLabel->clear();
    // A time that was announced before the widget existed was ignored by
    // TimeToStartConnecting_Changed, so it is read from the property here.
    StartCountdown(DateTime(AppProperty("TimeToStartConnecting").toDateTime()));
    updateLocalization();
    if (ALARM_IF(!HasNode()))
        return;
    OnClick(ui.ConnectButton, Delegate<void()>(this, &VltWaitAutoconnectViewUnit::ConnectButton_Clicked));
}

void VltWaitAutoconnectViewUnit::TimeToStartConnecting_Changed(QString const&, DateTime const& time)
{
    if (IsWidgetCreated())
        StartCountdown(time);
}

// A new target also restarts the measured wait, so the statistics get the time since the latest
// start and not since the view first appeared.
void VltWaitAutoconnectViewUnit::StartCountdown(DateTime const& time)
{
    countdownStart_ = DateTime::Now();
    timeToStartConnecting_ = time;
    UpdateTime();
}

// The rest is worked out from the clock at each tick, not counted down, so late or lost ticks
// cause no drift. With the target at 12:00:30, a tick at 12:00:18 shows 12.
void VltWaitAutoconnectViewUnit::UpdateTime()
{
    if (!IsWidgetCreated())
        return;
    qint64 const remaining = (timeToStartConnecting_ - DateTime::Now()).GetTotalSeconds();
    // At zero the line keeps its last number; the service does the connecting.
    if (remaining <= 0)
        return;
    View()->ui.AutoconnectTextLabel->setText(
        Texts()->MainWindow_WaitAutoconnectView_AutoconnectFormatText.GetData()->value.arg(remaining));
}

// The wait is taken before the action runs, so the action's own duration is not counted. A click 7
// seconds into the count reports 7; if the clock was set back meanwhile the difference is negative
// and 0 is reported.
void VltWaitAutoconnectViewUnit::ConnectButton_Clicked()
{
    qint64 const waited = (DateTime::Now() - countdownStart_).GetTotalSeconds();
    Executable::Execute("App.Actions.Connect");
    Statistics::AgentStatisticsManager* statistics = Statistics::AgentStatisticsManager::GetInstance();
    if (statistics != nullptr && statistics->IsEnabled())
        statistics->ProcessButtonClick_MainWindow_ConnectFromAutoconnect(System::TimeSpan(waited < 0 ? 0 : waited));
}

void VltWaitAutoconnectViewUnit::OnActivated()
{
    NetworkViewUnit::OnActivated();
    // Without a test interval it ticks each 1000 ms, to match a text that shows whole seconds.
    timer_.Start(Delegate<void()>(this, &VltWaitAutoconnectViewUnit::UpdateTime),
                 testTickInterval_ > 0 ? testTickInterval_ : 1000, true);
}

void VltWaitAutoconnectViewUnit::OnDeactivated()
{
    NetworkViewUnit::OnDeactivated();
    timer_.Stop();
}

void VltWaitAutoconnectViewUnit::updateLocalization()
{
    if (!IsWidgetCreated())
        return;
    Ui_DetailedWaitAutoconnectViewClass& ui = View()->ui;
    ui.AdditionalTextLabel->setText(Texts()->MainWindow_WaitAutoconnectView_AdditionalText.GetData()->value);
    GreenButtonText(ui.ConnectButton, Texts()->Form_ConnectButtonText.GetData()->value, false);
    ReadNetworkName();
    // Puts the running countdown into the new language without restarting it, as StartCountdown
    // would.
    UpdateTime();
}

} // namespace Views
} // namespace MainWindow
} // namespace GuiUnits
} // namespace Zorv
