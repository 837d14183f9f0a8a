#include "AgentSkin/Network/GuiUnits/PinFormUnit.h"

#include "AgentSkin/GUI/SimCodeRules.h"
#include "AgentSkin/GUI/SimStates.h"
#include "AgentSkin/Localization/VltResourceManager.h"
#include "Widgetry/GUI/Button.h"
#include "Widgetry/GUI/DialogForm.h"
#include "Widgetry/GUI/LineEdit.h"
#include "Widgetry/GuiUnits/GuiPropertiesUnit.h"
#include "Widgetry/GuiUnits/GuiUnitsTree.h"
#include "Widgetry/GuiUnits/GuiUnitsTreeNode.h"
#include "Widgetry/GuiUnits/SignalAdapterDelegates.h"

#include <QLabel>

namespace Zorv {
namespace Network {
namespace GuiUnits {

using System::Delegate;
using Zorv::GuiUnits::GuiPropertiesUnit;
using Zorv::GuiUnits::GuiUnitsTree;

namespace {

// The count the service gives when it has none.
int const UnknownTries = -1;

QVariant AppProperty(QString const& name)
{
    GuiPropertiesUnit const* properties = GuiUnitsTree::Root()["App.Properties"].GetUnit<GuiPropertiesUnit>();
    return properties == nullptr ? QVariant() : properties->GetPropertyVariant(name);
}

} // namespace

bool PinFormUnit::IsComplete(Controls const& controls)
{
    for (auto const& field : controls.fields)
    {
        QString const text = field.edit->text();
        if (!(field.puk ? Zorv::GUI::SimCodeRules::isCompletePuk(text) : Zorv::GUI::SimCodeRules::isCompletePin(text)))
            return false;
    }
    return true;
}

PinFormUnit::PinFormUnit(QString const& id) : NetworkFormUnit(id), waiting_(false) {}

bool PinFormUnit::StatesAllowPinUse(int appState, int mainState)
{
    return Zorv::GUI::StatesAllowSimUse(appState, mainState);
}

int PinFormUnit::AppInteger(QString const& name)
{
    return AppProperty(name).toInt();
}

void PinFormUnit::InitWidget()
{
    Controls const controls = FormControls();
    if (controls.form == nullptr)
        return;
    SetUpFrame(controls.form, controls.closeButton, controls.okButton, OkImages(), controls.cancelButton,
               CancelImages());
    SetUpCodeControls(controls);
    updateLocalization();
    if (ALARM_IF(!HasNode()))
        return;
    ConnectFrameButtons(controls.closeButton, controls.cancelButton);
    ConnectControls(controls);
    AdjustDefaultFormPosition(controls.form);
}

void PinFormUnit::updateLocalization()
{
    if (!IsWidgetCreated())
        return;
    Controls const controls = FormControls();
    if (controls.form == nullptr)
        return;
    LocalizeForm(controls);
    HideErrorTooltips(controls);
    ShowTries();
}

void PinFormUnit::SetUpCodeControls(Controls const& controls)
{
    for (auto const& field : controls.fields)
    {
        field.edit->setUndoRedoEnabled(false);
        field.edit->setValidator(field.puk ? Zorv::GUI::SimCodeRules::createPukValidator(field.edit)
                                           : Zorv::GUI::SimCodeRules::createPinValidator(field.edit));
    }
    QPixmap const& image = Localization::VltResourceManager::GetInstance()->ErrorTooltip();
    for (Zorv::GUI::Button* tooltip : controls.errorTooltips)
    {
        tooltip->setBorders(8, 1, 1, 1);
        tooltip->setImage(image, image, image, image);
    }
    controls.triesLine->clear();
}

void PinFormUnit::ConnectControls(Controls const& controls)
{
    using namespace Zorv::GuiUnits;
    new ClickedSignalAdapterDelegate(controls.okButton, Delegate<void()>(this, &PinFormUnit::OkButton_Clicked));
    for (Zorv::GUI::Button* tooltip : controls.errorTooltips)
        new ClickedSignalAdapterDelegate(tooltip, Delegate<void()>([tooltip] { tooltip->hide(); }));
    for (auto const& field : controls.fields)
        new TextChangedSignalAdapterDelegate(field.edit,
                                             Delegate<void(QString const&)>(this, &PinFormUnit::LineEdit_TextChanged));
    for (auto const& field : controls.fields)
        new ReturnPressedSignalAdapterDelegate(field.edit, Delegate<void()>(this, &PinFormUnit::OkButton_Clicked));
}

void PinFormUnit::ShowErrorTooltip(Zorv::GUI::Button* tooltip, QString const& text)
{
    QRgb const color = Localization::VltResourceManager::GetInstance()->ErrorTooltipColor();
    tooltip->setText(text, color, color, color, color);
    QRect geometry = tooltip->geometry();
    geometry.setLeft(geometry.right() - tooltip->minimumSizeHint().width() + 1);
    tooltip->setGeometry(geometry);
    tooltip->show();
}

void PinFormUnit::HideErrorTooltips(Controls const& controls)
{
    for (Zorv::GUI::Button* tooltip : controls.errorTooltips)
        tooltip->hide();
}

NetworkFormUnit::ButtonImages PinFormUnit::PinRequestOkImages()
{
    Localization::VltResourceManager* resources = Localization::VltResourceManager::GetInstance();
    return {resources->PasswordProtectionModeForm_OkButtonPixmap_Normal(),
            resources->PasswordProtectionModeForm_OkButtonPixmap_Hover(),
            resources->PasswordProtectionModeForm_OkButtonPixmap_Pressed(),
            resources->PasswordProtectionModeForm_OkButtonPixmap_Disabled()};
}

NetworkFormUnit::ButtonImages PinFormUnit::PinRequestCancelImages()
{
    Localization::VltResourceManager* resources = Localization::VltResourceManager::GetInstance();
    return {resources->PasswordProtectionModeForm_CancelButtonPixmap_Normal(),
            resources->PasswordProtectionModeForm_CancelButtonPixmap_Hover(),
            resources->PasswordProtectionModeForm_CancelButtonPixmap_Pressed(),
            resources->PasswordProtectionModeForm_CancelButtonPixmap_Disabled()};
}

void PinFormUnit::Clear()
{
    ClearFields(FormControls());
}

void PinFormUnit::SetTitle(QString const& text)
{
    Controls const controls = FormControls();
    if (controls.form == nullptr)
        return;
    controls.title->setText(text);
    controls.titleShadow->setText(text);
    controls.form->setWindowTitle(text);
}

bool PinFormUnit::NewPinsMatch(Controls const& controls, QString const& mismatchText)
{
    if (controls.fields[1].edit->text() == controls.fields[2].edit->text())
        return true;
    ShowErrorTooltip(controls.errorTooltips[1], mismatchText);
    controls.fields[2].edit->setFocus(Qt::OtherFocusReason);
    return false;
}

void PinFormUnit::ClearFields(Controls const& controls)
{
    for (auto const& field : controls.fields)
        field.edit->clear();
    controls.fields.first().edit->setFocus(Qt::OtherFocusReason);
    controls.okButton->setEnabled(false);
}

bool PinFormUnit::IsWaiting()
{
    return waiting_ && IsWidgetCreated() && GetWidget()->isVisible();
}

void PinFormUnit::PrepareOpening()
{
    waiting_ = false;
    Controls const controls = FormControls();
    ClearFields(controls);
    HideErrorTooltips(controls);
}

void PinFormUnit::Show()
{
    PrepareOpening();
    NetworkFormUnit::Show();
}

int PinFormUnit::ShowModal()
{
    PrepareOpening();
    int const result = ShowModalWithEffects();
    waiting_ = false;
    return result;
}

void PinFormUnit::Hide()
{
    waiting_ = false;
    NetworkFormUnit::Hide();
}

void PinFormUnit::LineEdit_TextChanged(QString const&)
{
    Controls const controls = FormControls();
    controls.okButton->setEnabled(!waiting_ && IsComplete(controls));
}

void PinFormUnit::OkButton_Clicked()
{
    Controls const controls = FormControls();
    if (waiting_ || !controls.okButton->isEnabled() || !IsComplete(controls))
        return;
    HideErrorTooltips(controls);
    if (!CheckBeforeSending(controls))
        return;
    waiting_ = true;
    controls.okButton->setEnabled(false);
    SendRequest(controls);
}

void PinFormUnit::App_RequestFailed()
{
    if (!IsWaiting())
        return;
    waiting_ = false;
    Controls const controls = FormControls();
    ClearFields(controls);
    ShowErrorTooltip(controls.errorTooltips.first(), FailureText());
    controls.fields.first().edit->setFocus(Qt::OtherFocusReason);
}

void PinFormUnit::App_RequestSucceeded()
{
    if (!IsWaiting())
        return;
    waiting_ = false;
    Controls const controls = FormControls();
    ClearFields(controls);
    HideErrorTooltips(controls);
    if (controls.form->isModal())
        controls.form->accept();
    else
        controls.form->hide();
}

void PinFormUnit::States_Changed()
{
    if (IsWidgetCreated() && !StatesKeepForm(AppInteger("AppState"), AppInteger("MainState")))
        Hide();
}

void PinFormUnit::TriesRemained_Changed(QString const&, int value)
{
    if (!IsWidgetCreated())
        return;
    QLabel* const line = FormControls().triesLine;
    if (value == 0)
        Hide();
    else if (value < 0)
        line->clear();
    else
        line->setText(TriesText(value));
}

void PinFormUnit::ShowTries()
{
    QVariant const tries = AppProperty(TriesProperty());
    TriesRemained_Changed(TriesProperty(), tries.isValid() ? tries.toInt() : UnknownTries);
}

} // namespace GuiUnits
} // namespace Network
} // namespace Zorv
