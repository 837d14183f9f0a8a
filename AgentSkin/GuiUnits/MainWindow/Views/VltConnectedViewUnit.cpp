/*
 * Shows the state of a live connection and keeps it up to date from application properties. Init
 * subscribes handlers to the properties; InitWidget dresses the widget and then runs the same
 * handlers once, because a change that came before the widget existed was ignored. The handlers
 * return early while there is no widget. updateLocalization redraws the speed and the balance as
 * well as the button, since both lines contain translated text.
 */
#include "AgentSkin/GuiUnits/MainWindow/Views/VltConnectedViewUnit.h"

#include "AgentFrame/Localization/LocalizationManager.h"
#include "AgentFrame/Localization/ResourceManager.h"
#include "AgentSkin/GUI/GrayButtonRow.h"
#include "AgentSkin/Localization/VltLocalizationManager.h"
#include "AgentSkin/Localization/VltResourceManager.h"
#include "Basis/Network/DeviceConnectionMode.h"
#include "Widgetry/GUI/Button.h"
#include "Widgetry/GUI/Label.h"
#include "Widgetry/GuiUnits/Executable.h"

#include <QLabel>
#include <algorithm>

namespace Zorv {
namespace GuiUnits {
namespace MainWindow {
namespace Views {

using namespace ViewDressing;
using System::Delegate;

namespace {

using Getter = QPixmap const& (Localization::VltResourceManager::*)();

// The technology picture of a mode, plain and when roaming.
std::pair<Getter, Getter> TechnologyPictures(Network::DEVICE_CONNECTION_MODE mode)
{
    using R = Localization::VltResourceManager;
    // The mode is first reduced to a network technology, so a new mode needs no case here as long
    // as the helper maps it to one of these.
    switch (Network::DeviceConnectionModeHelper::DEVICE_CONNECTION_MODE_To_NETWORK_TECHNOLOGY(mode))
    {
    // Lte and Wimax share the 4g pictures.
    case Network::NETWORK_TECHNOLOGY_Lte:
    case Network::NETWORK_TECHNOLOGY_Wimax:
        return {&R::DeviceConnectionModePixmap_4g, &R::DeviceConnectionModeRoamingPixmap_4g};
    case Network::NETWORK_TECHNOLOGY_3g:
        return {&R::DeviceConnectionModePixmap_3g, &R::DeviceConnectionModeRoamingPixmap_3g};
    case Network::NETWORK_TECHNOLOGY_2g:
        return {&R::DeviceConnectionModePixmap_2g, &R::DeviceConnectionModeRoamingPixmap_2g};
    // Any other technology gets the "None" pair, so the caller can always call through the getters
    // without a null check.
    default:
        return {&R::DeviceConnectionModePixmap_None, &R::DeviceConnectionModeRoamingPixmap_None};
    }
}

} // namespace

// The connection mode and the registration status share one handler, and so do the two speeds,
// because each display depends on both values of its pair. These handlers take no argument and
// read the properties afresh; the balance handler gets the new value passed in.
void VltConnectedViewUnit::Init()
{
    NetworkViewUnit::Init();
    Delegate<void()> const technology(this, &VltConnectedViewUnit::ConnectionModeRegistrationStatus_Changed);
    Delegate<void()> const speed(this, &VltConnectedViewUnit::CurrentSpeed_Changed);
    Subscribe(this, "ConnectionMode", technology);
    Subscribe(this, "RegistrationStatus", technology);
    Subscribe(this, "CurrentIncomingSpeed", speed);
    Subscribe(this, "CurrentOutgoingSpeed", speed);
    Subscribe(this, "Balance",
              Delegate<void(QString const&, QString const&)>(this, &VltConnectedViewUnit::Balance_Changed));
}

// Dresses the widget and brings it to the present state. Without the direct calls to the handlers
// it would stay blank until each property next changed.
void VltConnectedViewUnit::InitWidget()
{
    auto* view = View();
    if (view == nullptr)
        return;
    Ui_DetailedConnectedViewClass& ui = view->ui;
    // The balance comes from the operator: shown as typed, a long one cut at its end.
    ui.BalanceValueLabel->setTextFormat(Qt::PlainText);
    ui.BalanceValueLabel->setEliding(true);
    ui.DisconnectButton->setVisible(true);
    // The balance starts empty with its icon hidden; updateLocalization below fills both in if the
    // "Balance" property already has a value.
    ui.BalanceValueLabel->clear();
    ui.BalanceIcon->hide();
    ButtonShadow(ui.DisconnectButton);
    Localization::VltResourceManager* resources = Localization::VltResourceManager::GetInstance();
    ui.DisconnectButton->setBorders(4, 4, 4, 4);
    ui.DisconnectButton->setImage(resources->GrayButtonPixmap_Normal(), resources->GrayButtonPixmap_Hover(),
                                  resources->GrayButtonPixmap_Pressed(), QPixmap());
    ShowNetwork();
    ConnectionModeRegistrationStatus_Changed();
    updateLocalization();
    // A unit outside the tree still gets its pictures and texts, but its button is not wired.
    if (ALARM_IF(!HasNode()))
        return;
    OnClick(ui.DisconnectButton, Delegate<void()>(this, &VltConnectedViewUnit::DisconnectButton_Clicked));
}

// Reads both properties itself, so it gives the same result whichever of the two has changed, or
// when InitWidget calls it.
void VltConnectedViewUnit::ConnectionModeRegistrationStatus_Changed()
{
    if (!IsWidgetCreated())
        return;
    Ui_DetailedConnectedViewClass& ui = View()->ui;
    bool const roaming = AppProperty("RegistrationStatus").toInt() == Network::DEVICE_REGISTRATION_STATUS_Roaming;
    // Two labels stand for the two cases and exactly one is shown. Only the shown one gets a
    // picture below; the hidden one may keep an old one, as it is set again in the same call that
    // shows it.
    ui.ConnectionModeLabel->setVisible(!roaming);
    ui.ConnectionModeRoamingLabel->setVisible(roaming);
    auto const pictures =
        TechnologyPictures(static_cast<Network::DEVICE_CONNECTION_MODE>(AppProperty("ConnectionMode").toInt()));
    Localization::VltResourceManager* resources = Localization::VltResourceManager::GetInstance();
    if (roaming)
        ui.ConnectionModeRoamingLabel->setPixmap((resources->*pictures.second)());
    else
        ui.ConnectionModeLabel->setPixmap((resources->*pictures.first)());
}

// Shows one figure, the greater of the two directions: 1.5 incoming and 0.256 outgoing give
// "1.50".
void VltConnectedViewUnit::CurrentSpeed_Changed()
{
    if (!IsWidgetCreated())
        return;
    double const speed =
        std::max(AppProperty("CurrentIncomingSpeed").toDouble(), AppProperty("CurrentOutgoingSpeed").toDouble());
    QString const format =
        Localization::LocalizationManager::GetInstance()->InformationalWindow_NetworkTab_CurrentSpeedFormatText2.GetData()->value;
    // QString::number ignores the locale, so the decimal sign is a point in each language; 'f'
    // keeps large values out of exponent form.
    View()->ui.InformationalLabel->setText(format.arg(QString::number(speed, 'f', 2)));
}

// The property's name is not used, which lets updateLocalization pass an empty one. A balance of
// "12.50" is shown with a blank and the currency name after it; an empty balance gets no currency,
// so the label stays empty and the icon is hidden.
void VltConnectedViewUnit::Balance_Changed(QString const&, QString const& balance)
{
    if (!IsWidgetCreated())
        return;
    QString text = balance;
    if (!text.isEmpty())
        text += " " + Texts()->BalanceCurrencyName.GetData()->value;
    Ui_DetailedConnectedViewClass& ui = View()->ui;
    ui.BalanceIcon->setVisible(!text.isEmpty());
    ui.BalanceValueLabel->setText(text);
}

void VltConnectedViewUnit::DisconnectButton_Clicked()
{
    Executable::Execute("App.Actions.StartDisconnecting");
}

void VltConnectedViewUnit::updateLocalization()
{
    if (!IsWidgetCreated())
        return;
    Localization::VltResourceManager* resources = Localization::VltResourceManager::GetInstance();
    View()->ui.DisconnectButton->setText(Texts()->Form_DisconnectButtonText.GetData()->value,
                                         resources->GrayButtonTextColor2_Normal(), resources->GrayButtonTextColor2_Hover(),
                                         resources->GrayButtonTextColor2_Pressed(), GUI::DEFAULT_COLOR);
    // Comes after setText, so that the row is fitted to the button's new text and not to the one
    // before.
    GUI::FitGrayButtonRow({View()->ui.DisconnectButton});
    ReadNetworkName();
    CurrentSpeed_Changed();
    // The currency name is translated, so the balance line is built again from the property and
    // not from the label's old text.
    Balance_Changed(QString(), AppProperty("Balance").toString());
}

} // namespace Views
} // namespace MainWindow
} // namespace GuiUnits
} // namespace Zorv
