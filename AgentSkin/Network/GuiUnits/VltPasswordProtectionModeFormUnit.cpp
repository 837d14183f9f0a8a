/*
 * Lets the user switch the SIM's PIN request on or off by filling in the steps the shared PIN form
 * leaves open. The application property PasswordProtectionMode steers it: title, permission to
 * send and chosen action each read it afresh, so nothing about the mode is stored here. The typed
 * PIN goes out with one of two actions, and their outcome comes back as events wired to the base
 * class's handlers. Changes of the mode, the application states and the tries left arrive through
 * property subscriptions made in AddFormSubscriptions().
 */
#include "AgentSkin/Network/GuiUnits/VltPasswordProtectionModeFormUnit.h"

#include "AgentSkin/Localization/VltLocalizationManager.h"
#include "AgentSkin/Localization/VltResourceManager.h"
#include "AgentSkin/Network/GUI/VltPasswordProtectionModeForm.h"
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

using GUI::VltPasswordProtectionModeForm;
using System::Delegate;
using namespace Zorv::GuiUnits;

namespace {

// Values of PasswordProtectionMode that this form can act on; with any other value it hides and
// sends nothing.
int const PinRequestOn = 1;
int const PinRequestOff = 2;

} // namespace

VltPasswordProtectionModeFormUnit::VltPasswordProtectionModeFormUnit(QString const& id) : PinFormUnit(id) {}

QWidget* VltPasswordProtectionModeFormUnit::MakeForm(QWidget* parent, QString const& id)
{
    return new VltPasswordProtectionModeForm(parent, id);
}

void VltPasswordProtectionModeFormUnit::AddFormSubscriptions()
{
    GuiUnitsTreeNode& root = GuiUnitsTree::Root();
    // Both actions share one failure and one success handler, so the form need not remember which
    // of the two it sent.
    Delegate<void()> const failed(this, &PinFormUnit::App_RequestFailed);
    Delegate<void()> const succeeded(this, &PinFormUnit::App_RequestSucceeded);
    root["App.Events.DisableDevicePasswordFailed"].AddChildUnit(new GuiActionUnit(this, failed));
    root["App.Events.DisableDevicePasswordSucceeded"].AddChildUnit(new GuiActionUnit(this, succeeded));
    root["App.Events.EnableDevicePasswordFailed"].AddChildUnit(new GuiActionUnit(this, failed));
    root["App.Events.EnableDevicePasswordSucceeded"].AddChildUnit(new GuiActionUnit(this, succeeded));
    GuiUnitsTreeNode& changes = root["App.Properties.Events.PropertyChanged"];
    changes.AddChildUnit(new GuiPropertyChangeUnit(
        this, "PasswordProtectionMode",
        Delegate<void()>(this, &VltPasswordProtectionModeFormUnit::PasswordProtectionMode_Changed)));
    for (char const* state : {"AppState", "MainState"})
        changes.AddChildUnit(new GuiPropertyChangeUnit(this, state, Delegate<void()>(this, &PinFormUnit::States_Changed)));
    // Unlike the other subscriptions this delegate takes arguments, so the handler gets the new
    // number of tries with the call. The property name has to match TriesProperty().
    changes.AddChildUnit(new GuiPropertyChangeUnit(
        this, "PinTriesRemained", Delegate<void(QString const&, int)>(this, &PinFormUnit::TriesRemained_Changed)));
}

PinFormUnit::Controls VltPasswordProtectionModeFormUnit::FormControls()
{
    Controls controls;
    auto* form = GetWidget<VltPasswordProtectionModeForm>();
    // Without a widget the controls go back just as constructed, since there is no ui to read
    // pointers from.
    if (form == nullptr)
        return controls;
    Ui_PasswordProtectionModeFormClass const& ui = form->ui;
    controls.form = form;
    controls.closeButton = ui.CloseButton;
    controls.okButton = ui.OkButton;
    controls.cancelButton = ui.CancelButton;
    // SendRequest() takes the PIN from the first entry, so the PIN's edit has to stay in front.
    controls.fields = {{ui.PasswordLineEdit, false}};
    controls.errorTooltips = {ui.ErrorTooltip};
    controls.triesLine = ui.TriesCountLabel;
    controls.title = ui.TitleLabel;
    controls.titleShadow = ui.TitleBg;
    return controls;
}

NetworkFormUnit::ButtonImages VltPasswordProtectionModeFormUnit::OkImages() const
{
    return PinRequestOkImages();
}

NetworkFormUnit::ButtonImages VltPasswordProtectionModeFormUnit::CancelImages() const
{
    return PinRequestCancelImages();
}

void VltPasswordProtectionModeFormUnit::LocalizeForm(Controls const& controls)
{
    LocalizeFrame(controls.closeButton, controls.okButton, PIN_FORM_TEXT(PasswordProtectionModeForm_OkButtonText),
                  controls.cancelButton, PIN_FORM_TEXT(PasswordProtectionModeForm_CancelButtonText));
    // The cast relies on FormControls(), which puts this form type into controls.form; the pointer
    // must not be null here.
    static_cast<VltPasswordProtectionModeForm*>(controls.form)
        ->ui.PasswordLabel->setText(PIN_FORM_TEXT(PasswordProtectionModeForm_PasswordLabelText));
    // The title depends on the mode, so the change handler sets it. It can also hide the form at
    // this point, when the mode is neither 1 nor 2.
    PasswordProtectionMode_Changed();
}

void VltPasswordProtectionModeFormUnit::PasswordProtectionMode_Changed()
{
    // The property can change while no form exists; there is then no title to set and nothing to
    // hide.
    if (!IsWidgetCreated())
        return;
    int const mode = AppInteger("PasswordProtectionMode");
    // The title follows the present state: mode 1 takes the "enabled" text, mode 2 the "disabled"
    // one, and a mode such as 0 closes the form.
    if (mode == PinRequestOn)
        SetTitle(PIN_FORM_TEXT(PasswordProtectionModeForm_TitleLabelEnabledText));
    else if (mode == PinRequestOff)
        SetTitle(PIN_FORM_TEXT(PasswordProtectionModeForm_TitleLabelDisabledText));
    else
        Hide();
}

// Reads the mode again, as it may have changed since the title was set. SendRequest() tells just 1
// from everything else, so without this check a mode of 0 would send EnableDevicePassword.
bool VltPasswordProtectionModeFormUnit::CheckBeforeSending(Controls const&)
{
    int const mode = AppInteger("PasswordProtectionMode");
    return mode == PinRequestOn || mode == PinRequestOff;
}

void VltPasswordProtectionModeFormUnit::SendRequest(Controls const& controls)
{
    // The action reverses the present state: mode 1 means the request is on, so
    // DisableDevicePassword is sent; mode 2 sends EnableDevicePassword.
    bool const switchOff = AppInteger("PasswordProtectionMode") == PinRequestOn;
    Executable::Execute(switchOff ? "App.Actions.DisableDevicePassword" : "App.Actions.EnableDevicePassword",
                        controls.fields.first().edit->text());
}

QString VltPasswordProtectionModeFormUnit::FailureText() const
{
    return PIN_FORM_TEXT(PasswordProtectionModeForm_WrongPasswordText);
}

QString VltPasswordProtectionModeFormUnit::TriesText(int tries) const
{
    return Localization::PluralText(PIN_FORM_TEXT(PasswordProtectionModeForm_TriesCountLabelFormat), tries);
}

QString VltPasswordProtectionModeFormUnit::TriesProperty() const
{
    // Has to name the property subscribed to in AddFormSubscriptions(), or the tries shown and the
    // change events would come from different counters.
    return QStringLiteral("PinTriesRemained");
}

bool VltPasswordProtectionModeFormUnit::StatesKeepForm(int appState, int mainState) const
{
    return StatesAllowPinUse(appState, mainState);
}

} // namespace GuiUnits
} // namespace Network
} // namespace Zorv
