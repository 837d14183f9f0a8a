#include "AgentSkin/GuiUnits/MainWindow/Views/InformationViewUnits.h"

#include "AgentFrame/Statistics/AgentStatisticsManager.h"
#include "AgentSkin/Localization/VltLocalizationManager.h"
#include "Basis/System/Environment.h"
#include "Widgetry/GUI/Button.h"
#include "Widgetry/GUI/Label.h"
#include "Widgetry/GuiUnits/Executable.h"

namespace Zorv {
namespace GuiUnits {
namespace MainWindow {
namespace Views {

using namespace ViewDressing;
using System::Delegate;

namespace {

// The green button of a view that asks for something heavy: grey when disabled.
template <typename Unit>
void DressRequestButton(GUI::Label* text, GUI::Button* button, Unit* unit, void (Unit::*handler)())
{
    TitleShadow(text);
    ButtonShadow(button);
    GreenButton(button, true);
    OnClick(button, Delegate<void()>(unit, handler));
}

// The "turn on" button: the normal image and colour when disabled.
template <typename Unit>
void DressOnButton(GUI::Button* button, Unit* unit, void (Unit::*handler)())
{
    GreenButton(button, false);
    OnClick(button, Delegate<void()>(unit, handler));
}

QString TurnOnText()
{
    return Texts()->MainWindow_OnButtonText.GetData()->value;
}

} // namespace

void VltInitViewUnit::Dress(Form& ui)
{
    TitleShadow(ui.Text);
}

void VltInitViewUnit::Retext(Form& ui)
{
    ui.Text->setText(Texts()->MainWindow_InitView_TitleText.GetData()->value + "...");
}

void VltApplicationCorruptedViewUnit::Dress(Form& ui)
{
    TitleShadow(ui.Text);
}

void VltApplicationCorruptedViewUnit::Retext(Form& ui)
{
    ui.Text->setText(Texts()->MainWindow_ApplicationCorruptedView_TitleTextFormat.GetData()->value.arg(
        QStringLiteral("Velanta Internet")));
}

void VltDeviceAbsentViewUnit::Dress(Form& ui)
{
    TitleShadow(ui.AdditionalTextLabel);
}

void VltDeviceAbsentViewUnit::Retext(Form& ui)
{
    ui.AdditionalTextLabel->setText(Texts()->MainWindow_DeviceAbsentView_TitleText.GetData()->value);
}

void VltHardwareOffViewUnit::Retext(Form& ui)
{
    ui.Text->setText(Texts()->MainWindow_HardwareOffView_TitleText.GetData()->value);
}

void VltWifiHardwareOffViewUnit::Retext(Form& ui)
{
    ui.Text->setText(Texts()->MainWindow_WifiHardwareOffView_TitleText.GetData()->value);
}

void VltSimAbsentViewUnit::Retext(Form& ui)
{
    ui.TitleLabel->setText(Texts()->SimAbsentView_TitleLabelText.GetData()->value);
}

void VltSimNotSupportedViewUnit::Retext(Form& ui)
{
    ui.TitleLabel->setText(Texts()->SimNotSupportedView_TitleLabelText.GetData()->value);
}

void VltServiceStoppedViewUnit::Dress(Form& ui)
{
    DressRequestButton(ui.AdditionalTextLabel, ui.Button, this, &VltServiceStoppedViewUnit::StartButton_Clicked);
    if (!System::Environment::IsElevationEnabled() && !System::Environment::IsUserElevatable())
        ui.Button->setEnabled(false);
}

void VltServiceStoppedViewUnit::Retext(Form& ui)
{
    ui.AdditionalTextLabel->setText(Texts()->MainWindow_ServiceStoppedView_TitleText.GetData()->value);
    GreenButtonText(ui.Button, Texts()->MainWindow_StartButtonText.GetData()->value, true);
}

void VltServiceStoppedViewUnit::StartButton_Clicked()
{
    Executable::Execute("App.Actions.StartService");
    CountClick(&Statistics::AgentStatisticsManager::ProcessButtonClick_MainWindow_StartService);
}

void VltPermissionDeniedViewUnit::Dress(Form& ui)
{
    DressRequestButton(ui.AdditionalTextLabel, ui.Button, this, &VltPermissionDeniedViewUnit::RefreshButton_Clicked);
}

void VltPermissionDeniedViewUnit::Retext(Form& ui)
{
    ui.AdditionalTextLabel->setText(Texts()->MainWindow_PermissionDeniedView_TitleText.GetData()->value);
    GreenButtonText(ui.Button, Texts()->MainWindow_RefreshDeviceButtonText.GetData()->value, true);
}

void VltPermissionDeniedViewUnit::RefreshButton_Clicked()
{
    Executable::Execute("App.Actions.DisableConflictingServices");
    Executable::Execute("App.Actions.RestartService");
}

void VltSoftwareOffViewUnit::Dress(Form& ui)
{
    DressOnButton(ui.Button, this, &VltSoftwareOffViewUnit::OnButton_Clicked);
}

void VltSoftwareOffViewUnit::Retext(Form& ui)
{
    ui.AdditionalTextLabel->setText(Texts()->MainWindow_SoftwareOffView_TitleText.GetData()->value);
    GreenButtonText(ui.Button, TurnOnText(), false);
}

void VltSoftwareOffViewUnit::OnButton_Clicked()
{
    Executable::Execute("App.Actions.TurnOnMainDevice");
    CountClick(&Statistics::AgentStatisticsManager::ProcessButtonClick_MainWindow_DeviceOn);
}

void VltWifiSoftwareOffViewUnit::Dress(Form& ui)
{
    DressOnButton(ui.Button, this, &VltWifiSoftwareOffViewUnit::WifiOnButton_Clicked);
}

void VltWifiSoftwareOffViewUnit::Retext(Form& ui)
{
    ui.AdditionalTextLabel->setText(Texts()->MainWindow_WifiSoftwareOffView_TitleText.GetData()->value);
    GreenButtonText(ui.Button, TurnOnText(), false);
}

void VltWifiSoftwareOffViewUnit::WifiOnButton_Clicked()
{
    Executable::Execute("App.Actions.TurnOnWifiDevice");
}

} // namespace Views
} // namespace MainWindow
} // namespace GuiUnits
} // namespace Zorv
