/*
 * Unblocks a SIM by sending its PUK with a new PIN, filling in the steps that the shared PIN form
 * leaves open. FormControls() fixes the order of the three edits, and the comparison and the
 * request both work on that list. After the two new PINs are found alike, ResetDevicePassword is
 * sent, and its outcome returns as an event to the base class's handlers. The tries counted here
 * are those of the PUK, and the form stays up just while the states call for a PUK.
 */
#include "AgentSkin/Network/GuiUnits/VltPasswordResetFormUnit.h"

#include "AgentSkin/Localization/VltLocalizationManager.h"
#include "AgentSkin/Localization/VltResourceManager.h"
#include "AgentSkin/Network/GUI/VltPasswordResetForm.h"
#include "Basis/Network/State.h"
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

using GUI::VltPasswordResetForm;
using System::Delegate;
using namespace Zorv::GuiUnits;

VltPasswordResetFormUnit::VltPasswordResetFormUnit(QString const& id) : PinFormUnit(id) {}

QWidget* VltPasswordResetFormUnit::MakeForm(QWidget* parent, QString const& id)
{
    return new VltPasswordResetForm(parent, id);
}

void VltPasswordResetFormUnit::AddFormSubscriptions()
{
    GuiUnitsTreeNode& root = GuiUnitsTree::Root();
    // The outcome arrives as one of two events, not as a result of the Execute() call in
    // SendRequest(); without these subscriptions the form would not learn how its request ended.
    root["App.Events.ResetDevicePasswordFailed"].AddChildUnit(
        new GuiActionUnit(this, Delegate<void()>(this, &PinFormUnit::App_RequestFailed)));
    root["App.Events.ResetDevicePasswordSucceeded"].AddChildUnit(
        new GuiActionUnit(this, Delegate<void()>(this, &PinFormUnit::App_RequestSucceeded)));
    GuiUnitsTreeNode& changes = root["App.Properties.Events.PropertyChanged"];
    // What the form may stay open for depends on both states together, so a change of either one
    // leads to the same handler.
    for (char const* state : {"AppState", "MainState"})
        changes.AddChildUnit(new GuiPropertyChangeUnit(this, state, Delegate<void()>(this, &PinFormUnit::States_Changed)));
    // Follows the PUK's counter, not the PIN's; the name has to agree with TriesProperty().
    changes.AddChildUnit(new GuiPropertyChangeUnit(
        this, "PukTriesRemained", Delegate<void(QString const&, int)>(this, &PinFormUnit::TriesRemained_Changed)));
}

PinFormUnit::Controls VltPasswordResetFormUnit::FormControls()
{
    Controls controls;
    auto* form = GetWidget<VltPasswordResetForm>();
    // With no widget there is no ui to read, and the controls are returned as constructed.
    if (form == nullptr)
        return controls;
    Ui_PasswordResetFormClass const& ui = form->ui;
    controls.form = form;
    controls.closeButton = ui.CloseButton;
    controls.okButton = ui.OkButton;
    controls.cancelButton = ui.CancelButton;
    // The order matters: index 0 is the PUK, 1 the new PIN and 2 its confirmation. SendRequest()
    // picks its arguments by index, so swapping entries would send the wrong text as the PUK.
    controls.fields = {{ui.PukPasswordLineEdit, true}, {ui.PinPasswordLineEdit, false}, {ui.ConfirmPinPasswordLineEdit, false}};
    // Three fields share two tooltips: one at the PUK and one at the confirmation, with none for
    // the first new PIN.
    controls.errorTooltips = {ui.PukPasswordErrorTooltip, ui.ConfirmPinPasswordErrorTooltip};
    controls.triesLine = ui.TriesCountLabel;
    controls.title = ui.TitleLabel;
    // The shadow carries the title as in the other forms: another text one
    // pixel under the title would garble both.
    controls.titleShadow = ui.TitleBg;
    return controls;
}

// The PIN protection mode form's button pictures serve here too.
NetworkFormUnit::ButtonImages VltPasswordResetFormUnit::OkImages() const
{
    return PinRequestOkImages();
}

NetworkFormUnit::ButtonImages VltPasswordResetFormUnit::CancelImages() const
{
    return PinRequestCancelImages();
}

void VltPasswordResetFormUnit::LocalizeForm(Controls const& controls)
{
    LocalizeFrame(controls.closeButton, controls.okButton, PIN_FORM_TEXT(PasswordResetForm_OkButtonText),
                  controls.cancelButton, PIN_FORM_TEXT(PasswordResetForm_CancelButtonText));
    // Valid because FormControls() stored this very form type in controls.form; a null form must
    // not get here.
    Ui_PasswordResetFormClass const& ui = static_cast<VltPasswordResetForm*>(controls.form)->ui;
    ui.PukPasswordLabel->setText(PIN_FORM_TEXT(PasswordResetForm_PukPasswordLabelText));
    ui.PinPasswordLabel->setText(PIN_FORM_TEXT(PasswordResetForm_PinPasswordLabelText));
    ui.ConfirmPinPasswordLabel->setText(PIN_FORM_TEXT(PasswordResetForm_ConfirmPinPasswordLabelText));
    // This title is fixed, so it is set once with the other texts, while the protection mode form
    // changes its title with a property.
    SetTitle(PIN_FORM_TEXT(PasswordResetForm_TitleLabelText));
}

bool VltPasswordResetFormUnit::CheckBeforeSending(Controls const& controls)
{
    // Compares the two new PINs before anything is sent, so a typing slip costs none of the PUK's
    // tries. The text passed in is the one for PINs that differ.
    return NewPinsMatch(controls, PIN_FORM_TEXT(PasswordResetForm_DifferentPinsText));
}

void VltPasswordResetFormUnit::SendRequest(Controls const& controls)
{
    // Sends the PUK first and the new PIN second; the confirmation at index 2 has done its work in
    // CheckBeforeSending() and stays here.
    Executable::Execute("App.Actions.ResetDevicePassword", controls.fields[0].edit->text(),
                        controls.fields[1].edit->text());
}

QString VltPasswordResetFormUnit::FailureText() const
{
    return PIN_FORM_TEXT(PasswordResetForm_WrongPukText);
}

QString VltPasswordResetFormUnit::TriesText(int tries) const
{
    return Localization::PluralText(PIN_FORM_TEXT(PasswordResetForm_TriesCountLabelFormat), tries);
}

QString VltPasswordResetFormUnit::TriesProperty() const
{
    // The PUK has its own counter, apart from the PinTriesRemained that the protection mode form
    // shows.
    return QStringLiteral("PukTriesRemained");
}

// The form is for a SIM that waits for its PUK, and for nothing else.
bool VltPasswordResetFormUnit::StatesKeepForm(int appState, int mainState) const
{
    // Both conditions must hold: once the SIM has accepted a new PIN and the main state moves on,
    // this turns false even though the application is still running.
    return appState == APP_STATE_Running && mainState == STATE_PasswordResetRequired;
}

} // namespace GuiUnits
} // namespace Network
} // namespace Zorv
