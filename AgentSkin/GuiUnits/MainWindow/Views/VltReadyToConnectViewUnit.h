#pragma once

#include "AgentSkin/GUI/DetailedMainWindow/Views/VltDetailedReadyToConnectView.h"
#include "AgentSkin/GuiUnits/MainWindow/Views/NetworkViewUnit.h"

namespace Zorv {
namespace GuiUnits {
namespace MainWindow {
namespace Views {

// A network was found: its name and signal, and Connect.
class VltReadyToConnectViewUnit
    : public NetworkViewUnit<GUI::DetailedMainWindow::Views::VltDetailedReadyToConnectView>
{
public:
    using NetworkViewUnit::NetworkViewUnit;

    void updateLocalization() override;
    void ConnectButton_Clicked();

protected:
    void InitWidget() override;
};

} // namespace Views
} // namespace MainWindow
} // namespace GuiUnits
} // namespace Zorv
