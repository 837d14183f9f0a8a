/*
 * Takes a PIN or a card unlock code from the user and sends it through an application action;
 * code_ picks the texts, pictures, validator, action, event and property. A click or the Return
 * key leads to EnterButton_Clicked, which locks the entry, starts the wait timer and runs the
 * action. A refusal, the end of the wait and a fresh activation all meet in ClearPassword, which
 * stops the timer, empties the field and unlocks it. The tries line follows its App property on
 * its own path.
 */
#include "AgentSkin/GuiUnits/MainWindow/Views/SimCodeEntryViewUnit.h"

#include "AgentSkin/GUI/SimCodeRules.h"
#include "AgentSkin/Localization/VltLocalizationManager.h"
#include "AgentSkin/Localization/VltResourceManager.h"
#include "Basis/System/SynchronizeInvoke.h"
#include "Widgetry/GUI/Button.h"
#include "Widgetry/GUI/Label.h"
#include "Widgetry/GUI/LineEdit.h"
#include "Widgetry/GuiUnits/Executable.h"
#include "Widgetry/GuiUnits/GuiActionUnit.h"
#include "Widgetry/GuiUnits/GuiUnitsTree.h"
#include "Widgetry/GuiUnits/GuiUnitsTreeNode.h"
#include "Widgetry/GuiUnits/SignalAdapterDelegates.h"
#include "Widgetry/Localization/PluralText.h"

namespace Zorv {
namespace GuiUnits {
namespace MainWindow {
namespace Views {

using namespace ViewDressing;
using Localization::VltResourceManager;
using System::Delegate;

// Zero means no override; the value is read when a code is sent, so a wait already running keeps
// its limit.
int SimCodeEntryViewUnit::testAnswerWaitLimit_ = 0;

SimCodeEntryViewUnit::SimCodeEntryViewUnit(QString const& id, bool forDetailedForm, CODE code)
    : ViewUnit(id), forDetailedForm_(forDetailedForm), code_(code)
{
}

// The timer's handler points at this unit, so the timer must go with it. The invoker is looked up
// again because it may no longer be provided.
SimCodeEntryViewUnit::~SimCodeEntryViewUnit()
{
    if (waitTimerId_ != 0 && GuiInvoker() != nullptr)
        GuiInvoker()->DisposeTimer(waitTimerId_);
}

void SimCodeEntryViewUnit::SetAnswerWaitLimitForTests(int milliseconds)
{
    testAnswerWaitLimit_ = milliseconds;
}

void SimCodeEntryViewUnit::Init()
{
    ViewUnit::Init();
    bool const pin = code_ == CODE_Pin;
    // The event is shared: the units of both window forms hear a refusal, and CodeFailed sorts out
    // which one shows the message.
    GuiUnitsTree::Root()[pin ? "App.Events.EnterDevicePasswordFailed" : "App.Events.EnterDeviceCardUnlockCodeFailed"]
        .AddChildUnit(new GuiActionUnit(this, Delegate<void()>(this, &SimCodeEntryViewUnit::CodeFailed)));
    Subscribe(this, pin ? "PinTriesRemained" : "CardUnlockTriesRemained",
              Delegate<void(QString const&, int)>(this, &SimCodeEntryViewUnit::TriesRemained_Changed));
}

// Form() asks for these same two classes by the same test of code_; change both together, or
// Form() returns null.
QWidget* SimCodeEntryViewUnit::CreateWidget()
{
    using namespace GUI::DetailedMainWindow::Views;
    if (code_ == CODE_Pin)
        return new VltDetailedPasswordRequiredView();
    return new VltDetailedCardUnlockCodeRequiredView();
}

Ui_CodeEntryForm* SimCodeEntryViewUnit::Form()
{
    using namespace GUI::DetailedMainWindow::Views;
    if (code_ == CODE_Pin)
    {
        auto* view = GetWidget<VltDetailedPasswordRequiredView>();
        return view != nullptr ? &view->ui : nullptr;
    }
    auto* view = GetWidget<VltDetailedCardUnlockCodeRequiredView>();
    return view != nullptr ? &view->ui : nullptr;
}

void SimCodeEntryViewUnit::InitWidget()
{
    Ui_CodeEntryForm* ui = Form();
    if (ui == nullptr)
        return;
    VltResourceManager* resources = VltResourceManager::GetInstance();
    if (code_ == CODE_Pin)
    {
        ui->EnterButton->setBorders(4, 4, 4, 4);
        ui->EnterButton->setImage(resources->PasswordRequiredView_EnterButtonPixmap_Normal(),
                                  resources->PasswordRequiredView_EnterButtonPixmap_Hover(),
                                  resources->PasswordRequiredView_EnterButtonPixmap_Pressed(),
                                  resources->PasswordRequiredView_EnterButtonPixmap_Disabled());
        ui->PasswordLineEdit->setValidator(GUI::SimCodeRules::createPinValidator(ui->PasswordLineEdit));
    }
    else
    {
        ui->EnterButton->setImage(resources->CardUnlockCodeRequiredView_EnterButtonPixmap_Normal(),
                                  resources->CardUnlockCodeRequiredView_EnterButtonPixmap_Hover(),
                                  resources->CardUnlockCodeRequiredView_EnterButtonPixmap_Pressed(),
                                  resources->CardUnlockCodeRequiredView_EnterButtonPixmap_Disabled());
        ui->PasswordLineEdit->setValidator(GUI::SimCodeRules::createUnlockCodeValidator(ui->PasswordLineEdit));
    }
    // Without undo, a code removed by ClearPassword cannot be brought back into the field.
    ui->PasswordLineEdit->setUndoRedoEnabled(false);
    ui->ErrorTooltip->setBorders(8, 1, 1, 1);
    QPixmap const& tooltip = resources->ErrorTooltip();
    // The tooltip is a button, so that a click can close it; one picture for all four states keeps
    // it from changing under the mouse.
    ui->ErrorTooltip->setImage(tooltip, tooltip, tooltip, tooltip);
    ui->AdditionalTextLabel->clear();
    // Nothing typed yet: Enter waits for a complete code.
    ui->EnterButton->setEnabled(false);
    updateLocalization();
    // The adapters are tied to this widget's controls, so they are made anew with the widget,
    // while the timer below is kept for the unit's life.
    OnClick(ui->EnterButton, Delegate<void()>(this, &SimCodeEntryViewUnit::EnterButton_Clicked));
    OnClick(ui->ErrorTooltip, Delegate<void()>(this, &SimCodeEntryViewUnit::ErrorTooltip_Clicked));
    new TextChangedSignalAdapterDelegate(
        ui->PasswordLineEdit,
        Delegate<void(QString const&)>(this, &SimCodeEntryViewUnit::PasswordLineEdit_TextChanged));
    new ReturnPressedSignalAdapterDelegate(ui->PasswordLineEdit,
                                           Delegate<void()>(this, &SimCodeEntryViewUnit::EnterButton_Clicked));
    if (waitTimerId_ == 0 && GuiInvoker() != nullptr)
        waitTimerId_ = GuiInvoker()->CreateTimer();
}

void SimCodeEntryViewUnit::PasswordLineEdit_TextChanged(QString const& text)
{
    // Completeness lives in the button's enabled state, which EnterButton_Clicked then checks for
    // both ways of sending.
    bool const complete =
        code_ == CODE_Pin ? GUI::SimCodeRules::isCompletePin(text) : GUI::SimCodeRules::isCompleteUnlockCode(text);
    Form()->EnterButton->setEnabled(complete);
}

void SimCodeEntryViewUnit::EnterButton_Clicked()
{
    // The Return key gets here even when the button is disabled. This test stops an incomplete
    // code, and a second sending while the first still waits for its answer.
    Ui_CodeEntryForm* ui = Form();
    if (ui == nullptr || !ui->EnterButton->isEnabled())
        return;
    // Locking and starting the timer come before Execute. Should the refusal arrive during that
    // call, ClearPassword finds a running timer to stop and a locked field to unlock; in the other
    // order the entry would be locked after its answer had come.
    ui->EnterButton->setEnabled(false);
    ui->PasswordLineEdit->setEnabled(false);
    if (waitTimerId_ != 0)
    {
        // With no override the limit is 60000 ms, one minute; an override of 50 makes it 50 ms.
        int const limit = testAnswerWaitLimit_ > 0 ? testAnswerWaitLimit_ : AnswerWaitLimit;
        GuiInvoker()->StartTimer(waitTimerId_, Delegate<void()>(this, &SimCodeEntryViewUnit::AnswerWaitExpired), limit,
                                 false);
    }
    Executable::Execute(code_ == CODE_Pin ? "App.Actions.EnterDevicePassword" : "App.Actions.EnterDeviceCardUnlockCode",
                        ui->PasswordLineEdit->text());
}

// No tooltip here: a missing answer does not mean the code was wrong. The user just gets an empty,
// unlocked field.
void SimCodeEntryViewUnit::AnswerWaitExpired()
{
    ClearPassword();
}

void SimCodeEntryViewUnit::StopWaiting()
{
    if (waitTimerId_ != 0 && GuiInvoker() != nullptr)
        GuiInvoker()->StopTimer(waitTimerId_);
}

void SimCodeEntryViewUnit::CodeFailed()
{
    if (!IsWidgetCreated())
        return;
    Ui_CodeEntryForm* ui = Form();
    // The unit whose form is the one in use shows the tooltip. If the property is true, the unit
    // made with forDetailedForm false skips this block but still clears its entry below. A missing
    // property counts as false.
    if (AppProperty("IsMainFormDetailed").toBool() == forDetailedForm_)
    {
        Localization::VltLocalizationManager* texts = Texts();
        QString const text = code_ == CODE_Pin ? texts->PasswordRequiredView_WrongPasswordText.GetData()->value
                                               : texts->CardUnlockCodeRequiredView_WrongCodeText.GetData()->value;
        QColor const colour(VltResourceManager::GetInstance()->ErrorTooltipColor());
        ui->ErrorTooltip->setText(text, colour, colour, colour, colour);
        // The width follows the text, which differs by language and code; the height stays as the
        // form set it.
        ui->ErrorTooltip->resize(ui->ErrorTooltip->minimumSizeHint().width(), ui->ErrorTooltip->height());
        ui->ErrorTooltip->setVisible(true);
    }
    ClearPassword();
}

void SimCodeEntryViewUnit::ClearPassword()
{
    if (!IsWidgetCreated())
        return;
    // Stop first, or an old wait could wipe a newer entry: a code refused after 5 s would still
    // have its timer run out at 60 s, while the user may be typing the next one.
    StopWaiting();
    Ui_CodeEntryForm* ui = Form();
    ui->PasswordLineEdit->clear();
    // Enabled before the focus call, since Qt gives no focus to a disabled widget. The visibility
    // test keeps a hidden view from asking for the focus.
    ui->PasswordLineEdit->setEnabled(true);
    if (ui->PasswordLineEdit->isVisible())
        ui->PasswordLineEdit->setFocus(Qt::OtherFocusReason);
    // Set outright, because clearing a field that is already empty sends no text change to do it.
    ui->EnterButton->setEnabled(false);
}

void SimCodeEntryViewUnit::ErrorTooltip_Clicked()
{
    Form()->ErrorTooltip->hide();
}

void SimCodeEntryViewUnit::OnActivated()
{
    ViewUnit::OnActivated();
    // Returning here for a view already current also keeps the lock and timer of a code still
    // waiting for its answer.
    if (!IsWidgetCreated() || current_)
        return;
    current_ = true;
    ClearPassword();
    // A refusal shown on an earlier visit does not belong to the new one.
    Form()->ErrorTooltip->hide();
}

void SimCodeEntryViewUnit::OnDeactivated()
{
    // isHidden() tells that the widget itself was hidden. isVisible() would also be false when
    // just its parent window is hidden, and a half-typed code would then be lost on return.
    ViewUnit::OnDeactivated();
    // The window hides the widget only when another view takes its place.
    if (IsWidgetCreated() && GetWidget()->isHidden())
        current_ = false;
}

void SimCodeEntryViewUnit::updateLocalization()
{
    if (!IsWidgetCreated())
        return;
    Ui_CodeEntryForm* ui = Form();
    Localization::VltLocalizationManager* texts = Texts();
    VltResourceManager* resources = VltResourceManager::GetInstance();
    if (code_ == CODE_Pin)
    {
        ui->InformationalLabel->setText(texts->PasswordRequiredView_InformationalLabelText.GetData()->value);
        ui->EnterButton->setText(texts->PasswordRequiredView_EnterButtonText.GetData()->value,
                                 resources->PasswordRequiredView_EnterButtonTextColor_Normal(),
                                 resources->PasswordRequiredView_EnterButtonTextColor_Hover(),
                                 resources->PasswordRequiredView_EnterButtonTextColor_Pressed(),
                                 resources->PasswordRequiredView_EnterButtonTextColor_Disabled());
    }
    else
    {
        ui->InformationalLabel->setText(texts->CardUnlockCodeRequiredView_InformationalLabelText.GetData()->value);
        ui->EnterButton->setText(texts->CardUnlockCodeRequiredView_EnterButtonText.GetData()->value,
                                 resources->CardUnlockCodeRequiredView_EnterButtonTextColor_Normal(),
                                 resources->CardUnlockCodeRequiredView_EnterButtonTextColor_Hover(),
                                 resources->CardUnlockCodeRequiredView_EnterButtonTextColor_Pressed(),
                                 resources->CardUnlockCodeRequiredView_EnterButtonTextColor_Disabled());
    }
    // The tooltip's text is set in CodeFailed alone, so after a language change it would still be
    // in the old language; it is hidden instead.
    ui->ErrorTooltip->hide();
    // The tries line is built from a count, so it is made again from the property's current value.
    TriesRemained_Changed(QString(), AppProperty(code_ == CODE_Pin ? "PinTriesRemained" : "CardUnlockTriesRemained").toInt());
}

void SimCodeEntryViewUnit::TriesRemained_Changed(QString const&, int tries)
{
    if (!IsWidgetCreated())
        return;
    Localization::VltLocalizationManager* texts = Texts();
    QString line;
    // Below 0 the device gave no count: no line rather than a wrong one.
    if (tries >= 0)
        line = Localization::PluralText(code_ == CODE_Pin
                                            ? texts->PasswordRequiredView_AdditionalTextLabelFormat.GetData()->value
                                            : texts->CardUnlockCodeRequiredView_AdditionalTextLabelFormat.GetData()->value,
                                        tries);
    // Also set when empty, so that an earlier count disappears: after 3, a value of -1 clears the
    // line, while 0 still gets a text.
    Form()->AdditionalTextLabel->setText(line);
}

} // namespace Views
} // namespace MainWindow
} // namespace GuiUnits
} // namespace Zorv
