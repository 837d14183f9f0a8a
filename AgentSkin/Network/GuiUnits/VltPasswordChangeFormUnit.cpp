#include "AgentSkin/Network/GuiUnits/VltPasswordChangeFormUnit.h"

#include "AgentSkin/Localization/VltLocalizationManager.h"
#include "AgentSkin/Localization/VltResourceManager.h"
#include "AgentSkin/Network/GUI/VltPasswordChangeForm.h"
#include "Widgetry/GUI/Button.h"
#include "Widgetry/GUI/Label.h"
#include "Widgetry/GUI/LineEdit.h"
#include "Widgetry/GuiUnits/Executable.h"
#include "Widgetry/GuiUnits/GuiActionUnit.h"
#include "Widgetry/GuiUnits/GuiPropertyChangeUnit.h"
#include "Widgetry/GuiUnits/GuiUnitsTree.h"
#include "Widgetry/GuiUnits/GuiUnitsTreeNode.h"
#include "Widgetry/Localization/PluralText.h"

namespace Zorv {
namespace Network {
namespace GuiUnits {

using GUI::VltPasswordChangeForm;
using System::Delegate;
using namespace Zorv::GuiUnits;

VltPasswordChangeFormUnit::VltPasswordChangeFormUnit(QString const& id) : PinFormUnit(id) {}

QWidget* VltPasswordChangeFormUnit::MakeForm(QWidget* parent, QString const& id)
{
    return new VltPasswordChangeForm(parent, id);
}

void VltPasswordChangeFormUnit::AddFormSubscriptions()
{
    GuiUnitsTreeNode& root = GuiUnitsTree::Root();
    root["App.Events.ChangeDevicePasswordFailed"].AddChildUnit(
        new GuiActionUnit(this, Delegate<void()>(this, &PinFormUnit::App_RequestFailed)));
    root["App.Events.ChangeDevicePasswordSucceeded"].AddChildUnit(
        new GuiActionUnit(this, Delegate<void()>(this, &PinFormUnit::App_RequestSucceeded)));
    GuiUnitsTreeNode& changes = root["App.Properties.Events.PropertyChanged"];
    for (char const* state : {"PasswordProtectionMode", "AppState", "MainState"})
        changes.AddChildUnit(new GuiPropertyChangeUnit(this, state, Delegate<void()>(this, &PinFormUnit::States_Changed)));
    changes.AddChildUnit(new GuiPropertyChangeUnit(
        this, "PinTriesRemained", Delegate<void(QString const&, int)>(this, &PinFormUnit::TriesRemained_Changed)));
}

PinFormUnit::Controls VltPasswordChangeFormUnit::FormControls()
{
    Controls controls;
    auto* form = GetWidget<VltPasswordChangeForm>();
    if (form == nullptr)
        return controls;
    Ui_PasswordChangeFormClass const& ui = form->ui;
    controls.form = form;
    controls.closeButton = ui.CloseButton;
    controls.okButton = ui.OkButton;
    controls.cancelButton = ui.CancelButton;
    controls.fields = {{ui.CurrentPasswordLineEdit, false},
                       {ui.NewPasswordLineEdit, false},
                       {ui.ConfirmNewPasswordLineEdit, false}};
    controls.errorTooltips = {ui.CurrentPasswordErrorTooltip, ui.ConfirmNewPasswordErrorTooltip};
    controls.triesLine = ui.TriesCountLabel;
    controls.title = ui.Title;
    controls.titleShadow = ui.TitleBg;
    return controls;
}

NetworkFormUnit::ButtonImages VltPasswordChangeFormUnit::OkImages() const
{
    Localization::VltResourceManager* resources = Localization::VltResourceManager::GetInstance();
    return {resources->PasswordChangeForm_OkButtonPixmap_Normal(), resources->PasswordChangeForm_OkButtonPixmap_Hover(),
            resources->PasswordChangeForm_OkButtonPixmap_Pressed(),
            resources->PasswordChangeForm_OkButtonPixmap_Disabled()};
}

NetworkFormUnit::ButtonImages VltPasswordChangeFormUnit::CancelImages() const
{
    Localization::VltResourceManager* resources = Localization::VltResourceManager::GetInstance();
    return {resources->PasswordChangeForm_CancelButtonPixmap_Normal(),
            resources->PasswordChangeForm_CancelButtonPixmap_Hover(),
            resources->PasswordChangeForm_CancelButtonPixmap_Pressed(),
            resources->PasswordChangeForm_CancelButtonPixmap_Disabled()};
}

void VltPasswordChangeFormUnit::LocalizeForm(Controls const& controls)
{
    LocalizeFrame(controls.closeButton, controls.okButton, PIN_FORM_TEXT(PasswordChangeForm_OkButtonText),
                  controls.cancelButton, PIN_FORM_TEXT(PasswordChangeForm_CancelButtonText));
    Ui_PasswordChangeFormClass const& ui = static_cast<VltPasswordChangeForm*>(controls.form)->ui;
    ui.CurrentPasswordLabel->setText(PIN_FORM_TEXT(PasswordChangeForm_CurrentPasswordLabelText));
    ui.NewPasswordLabel->setText(PIN_FORM_TEXT(PasswordChangeForm_NewPasswordLabelText));
    ui.ConfirmNewPasswordLabel->setText(PIN_FORM_TEXT(PasswordChangeForm_ConfirmNewPasswordLabelText));
    SetTitle(PIN_FORM_TEXT(PasswordChangeForm_TitleLabelText));
}

bool VltPasswordChangeFormUnit::CheckBeforeSending(Controls const& controls)
{
    return NewPinsMatch(controls, PIN_FORM_TEXT(PasswordChangeForm_DifferentPinsText));
}

void VltPasswordChangeFormUnit::SendRequest(Controls const& controls)
{
    Executable::Execute("App.Actions.ChangeDevicePassword", controls.fields[0].edit->text(),
                        controls.fields[1].edit->text());
}

QString VltPasswordChangeFormUnit::FailureText() const
{
    return PIN_FORM_TEXT(PasswordChangeForm_WrongCurrentPinText);
}

QString VltPasswordChangeFormUnit::TriesText(int tries) const
{
    return Localization::PluralText(PIN_FORM_TEXT(PasswordChangeForm_TriesCountLabelFormat), tries);
}

QString VltPasswordChangeFormUnit::TriesProperty() const
{
    return QStringLiteral("PinTriesRemained");
}

// Only while the PIN request is on is there a PIN to change.
bool VltPasswordChangeFormUnit::StatesKeepForm(int appState, int mainState) const
{
    return AppInteger("PasswordProtectionMode") == 1 && StatesAllowPinUse(appState, mainState);
}

} // namespace GuiUnits
} // namespace Network
} // namespace Zorv
