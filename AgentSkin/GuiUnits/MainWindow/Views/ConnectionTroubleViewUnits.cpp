#include "AgentSkin/GuiUnits/MainWindow/Views/ConnectionTroubleViewUnits.h"

#include "AgentFrame/Localization/ResourceManager.h"
#include "AgentFrame/Statistics/AgentStatisticsManager.h"
#include "AgentSkin/Localization/VltLocalizationManager.h"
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

void VltNoNetworkViewUnit::Init()
{
    TypedViewUnit::Init();
    Subscribe(this, "IsManualScanSupported",
              Delegate<void(QString const&, bool)>(this, &VltNoNetworkViewUnit::ManualScanSupported_Changed));
}

void VltNoNetworkViewUnit::InitWidget()
{
    auto* view = View();
    if (view == nullptr)
        return;
    Ui_DetailedNoNetworkViewClass& ui = view->ui;
    TitleShadow(ui.TitleLabel);
    ButtonShadow(ui.RefreshButton);
    GreenButton(ui.RefreshButton, false);
    ManualScanSupported_Changed(QString(), AppProperty("IsManualScanSupported").toBool());
    updateLocalization();
    OnClick(ui.RefreshButton, Delegate<void()>(this, &VltNoNetworkViewUnit::RefreshButton_Clicked));
}

void VltNoNetworkViewUnit::ManualScanSupported_Changed(QString const&, bool supported)
{
    if (IsWidgetCreated())
        View()->ui.RefreshButton->setVisible(supported);
}

void VltNoNetworkViewUnit::RefreshButton_Clicked()
{
    Executable::Execute("App.Actions.Refresh");
    CountClick(&Statistics::AgentStatisticsManager::ProcessButtonClick_MainWindow_Scan);
}

void VltNoNetworkViewUnit::updateLocalization()
{
    if (!IsWidgetCreated())
        return;
    Ui_DetailedNoNetworkViewClass& ui = View()->ui;
    ui.TitleLabel->setText(Texts()->MainWindow_NoNetworkView_TitleText.GetData()->value);
    GreenButtonText(ui.RefreshButton, Texts()->MainWindow_RefreshNetworkButtonText.GetData()->value, false);
}

void VltConnectionFailViewUnit::Init()
{
    TypedViewUnit::Init();
    Subscribe(this, "SignalLevel",
              Delegate<void(QString const&, Network::SIGNAL_LEVEL)>(this, &VltConnectionFailViewUnit::SignalLevel_Changed));
}

void VltConnectionFailViewUnit::InitWidget()
{
    auto* view = View();
    if (view == nullptr)
        return;
    TitleShadow(view->ui.TitleLabel);
    SignalLevel_Changed(QString(), static_cast<Network::SIGNAL_LEVEL>(AppProperty("SignalLevel").toInt()));
    updateLocalization();
}

void VltConnectionFailViewUnit::SignalLevel_Changed(QString const&, Network::SIGNAL_LEVEL level)
{
    if (IsWidgetCreated())
        View()->ui.ConnectionIcon->setPixmap(Localization::ResourceManager::GetInstance()->ConnectionPixmap(level));
}

void VltConnectionFailViewUnit::updateLocalization()
{
    if (IsWidgetCreated())
        View()->ui.TitleLabel->setText(Texts()->MainWindow_ConnectionFailView_TitleText.GetData()->value);
}

} // namespace Views
} // namespace MainWindow
} // namespace GuiUnits
} // namespace Zorv
