#pragma once

#include "AgentSkin/GUI/DetailedMainWindow/Views/VltDetailedConnectedView.h"
#include "AgentSkin/GuiUnits/MainWindow/Views/NetworkViewUnit.h"

namespace Zorv {
namespace GuiUnits {
namespace MainWindow {
namespace Views {

// Connected: the network, signal, speed, technology and balance, and Disconnect.
class VltConnectedViewUnit : public NetworkViewUnit<GUI::DetailedMainWindow::Views::VltDetailedConnectedView>
{
public:
    using NetworkViewUnit::NetworkViewUnit;

    void Init() override;
    void updateLocalization() override;
    void ConnectionModeRegistrationStatus_Changed();
    void CurrentSpeed_Changed();
    void Balance_Changed(QString const& propertyName, QString const& balance);
    void DisconnectButton_Clicked();

protected:
    void InitWidget() override;
};

} // namespace Views
} // namespace MainWindow
} // namespace GuiUnits
} // namespace Zorv
