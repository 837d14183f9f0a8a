#pragma once

#include "AgentSkin/GUI/DetailedMainWindow/Views/VltDetailedWaitAutoconnectView.h"
#include "AgentSkin/GuiUnits/MainWindow/Views/NetworkViewUnit.h"
#include "Basis/System/DateTime.h"

namespace Zorv {
namespace GuiUnits {
namespace MainWindow {
namespace Views {

// A network was found and the service connects by itself when the countdown
// ends; Connect does it at once.
class VltWaitAutoconnectViewUnit
    : public NetworkViewUnit<GUI::DetailedMainWindow::Views::VltDetailedWaitAutoconnectView>
{
public:
    using NetworkViewUnit::NetworkViewUnit;

    void Init() override;
    void OnActivated() override;
    void OnDeactivated() override;
    void updateLocalization() override;
    void TimeToStartConnecting_Changed(QString const& propertyName, System::DateTime const& time);
    void UpdateTime();
    void ConnectButton_Clicked();

    // Tests tick quickly; 0 restores the second.
    static void SetTickIntervalForTests(int milliseconds);

protected:
    void InitWidget() override;

private:
    void StartCountdown(System::DateTime const& time);

    System::DateTime countdownStart_;
    System::DateTime timeToStartConnecting_;
    ViewTimer timer_;

    static int testTickInterval_;
};

} // namespace Views
} // namespace MainWindow
} // namespace GuiUnits
} // namespace Zorv
