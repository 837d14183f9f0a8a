/*
 * Offers a manual connection to the network that was found. InitWidget dresses the form and wires
 * the button, and updateLocalization fills in the texts and the network's name. It adds no
 * subscriptions of its own and relies on the base class for what it follows.
 */
#include "AgentSkin/GuiUnits/MainWindow/Views/VltReadyToConnectViewUnit.h"

#include "AgentFrame/Statistics/AgentStatisticsManager.h"
#include "AgentSkin/Localization/VltLocalizationManager.h"
#include "AgentSkin/Localization/VltResourceManager.h"
#include "Widgetry/GUI/Button.h"
#include "Widgetry/GUI/Label.h"
#include "Widgetry/GuiUnits/Executable.h"

#include <QLabel>

namespace Zorv {
namespace GuiUnits {
namespace MainWindow {
namespace Views {

using namespace ViewDressing;
using System::Delegate;

void VltReadyToConnectViewUnit::InitWidget()
{
    auto* view = View();
    if (view == nullptr)
        return;
    Ui_DetailedReadyToConnectViewClass& ui = view->ui;
    ShowNetwork();
    AdditionalShadow(ui.AdditionalTextLabel);
    ButtonShadow(ui.ConnectButton);
    GreenButton(ui.ConnectButton, false);
    updateLocalization();
    // Checked last, so that a unit without a node is still fully drawn and lacks only the click.
    if (ALARM_IF(!HasNode()))
        return;
    OnClick(ui.ConnectButton, Delegate<void()>(this, &VltReadyToConnectViewUnit::ConnectButton_Clicked));
}

// The action is started before the click is counted, so the statistics cannot hold up the start of
// the connection.
void VltReadyToConnectViewUnit::ConnectButton_Clicked()
{
    Executable::Execute("App.Actions.Connect");
    CountClick(&Statistics::AgentStatisticsManager::ProcessButtonClick_MainWindow_ConnectFromReadyToConnect);
}

void VltReadyToConnectViewUnit::updateLocalization()
{
    if (!IsWidgetCreated())
        return;
    Ui_DetailedReadyToConnectViewClass& ui = View()->ui;
    ui.AdditionalTextLabel->setText(Texts()->MainWindow_ReadyToConnectView_AdditionalText.GetData()->value);
    GreenButtonText(ui.ConnectButton, Texts()->Form_ConnectButtonText.GetData()->value, false);
    ReadNetworkName();
}

} // namespace Views
} // namespace MainWindow
} // namespace GuiUnits
} // namespace Zorv
