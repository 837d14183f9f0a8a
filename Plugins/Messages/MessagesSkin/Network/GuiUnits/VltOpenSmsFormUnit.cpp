/*
 * Creates and fills the windows that show a single SMS, each addressed by its key. A caller runs
 * the Create action, passes the returned key to the setters for address, content, time and
 * direction, and then to Show. The setters are independent of each other and can come in any
 * order, also while the window is visible. Clicks, hiding and closing go to a wrapper that
 * InitItem attaches to the window.
 */
#include "Plugins/Messages/MessagesSkin/Network/GuiUnits/VltOpenSmsFormUnit.h"

#include "Plugins/Messages/MessagesSkin/Network/GUI/VltOpenSmsForm.h"
#include "Plugins/Messages/MessagesSkin/Network/GuiUnits/MessagesFormDressing.h"
#include "Plugins/Messages/MessagesSkin/Network/GuiUnits/Private/OpenSmsFormWrapper.h"
#include "Widgetry/GUI/Label.h"
#include "Widgetry/GUI/SmartButton.h"
#include "Widgetry/GuiUnits/GuiAcceleratorUnit.h"
#include "Widgetry/GuiUnits/GuiActionUnit.h"
#include "Widgetry/GuiUnits/GuiUnitsTreeNode.h"
#include "Widgetry/GuiUnits/SignalAdapterDelegates.h"

#include <QLineEdit>
#include <QPlainTextEdit>

namespace Zorv {
namespace Network {
namespace GuiUnits {

using GUI::VltOpenSmsForm;
using Localization::VltMessagesLocalizationManager;
using Private::OpenSmsFormWrapper;
using System::Delegate;
using namespace Zorv::GuiUnits;
namespace Dressing = MessagesFormDressing;

VltOpenSmsFormUnit::VltOpenSmsFormUnit(QString const& id) : GuiCollectionFactoryUnit(id) {}

// Deletes the windows that still exist; each takes its wrapper along as its child.
VltOpenSmsFormUnit::~VltOpenSmsFormUnit()
{
    for (QString const& key : GetKeys())
        delete FindItem(key);
}

void VltOpenSmsFormUnit::Init()
{
    // The base class goes first, then the actions are added under this unit's own node, which must
    // exist by now. No App property is watched, as nothing in this window depends on the device's
    // states.
    GuiCollectionFactoryUnit::Init();
    using Text = void(QString const&, QString const&);
    GuiUnitsTreeNode& actions = (*GetNode())["Actions"];
    actions.AddChildUnit(new GuiActionUnit("SetAddress", Delegate<Text>(this, &VltOpenSmsFormUnit::SetAddress)));
    actions.AddChildUnit(new GuiActionUnit("SetContent", Delegate<Text>(this, &VltOpenSmsFormUnit::SetContent)));
    actions.AddChildUnit(new GuiActionUnit(
        "SetTimeStamp",
        Delegate<void(QString const&, System::DateTime const&)>(this, &VltOpenSmsFormUnit::SetTimeStamp)));
    actions.AddChildUnit(new GuiActionUnit(
        "SetDirection", Delegate<void(QString const&, int)>(this, &VltOpenSmsFormUnit::SetDirection)));
    actions.AddChildUnit(new GuiActionUnit("Hide", Delegate<void(QString const&)>(this, &VltOpenSmsFormUnit::Hide)));
    actions.AddChildUnit(new GuiActionUnit("Show", Delegate<void(QString const&)>(this, &VltOpenSmsFormUnit::Show)));
    actions.AddChildUnit(new GuiActionUnit("Create", Delegate<QString()>(this, &VltOpenSmsFormUnit::Create)));
}

// The window is left hidden and its fields empty, so that it can be filled before the user sees
// it.
QString VltOpenSmsFormUnit::Create()
{
    return CreateItem();
}

void VltOpenSmsFormUnit::SetAddress(QString const& key, QString const& address)
{
    // With an unknown key, or one whose window is gone, GetItem gives null and the call has no
    // effect; the other setters do the same.
    if (auto* form = GetItem<VltOpenSmsForm>(key))
        form->ui.PhoneNumberEdit->setText(address);
}

void VltOpenSmsFormUnit::SetContent(QString const& key, QString const& text)
{
    // Set as plain text, so tags in a message appear as typed and are not rendered.
    if (auto* form = GetItem<VltOpenSmsForm>(key))
        form->ui.MessageTextEdit->setPlainText(text);
}

void VltOpenSmsFormUnit::SetTimeStamp(QString const& key, System::DateTime const& time)
{
    // Hours and minutes come first, then day, month and year with dots between them. The label
    // keeps the finished string, not the time itself, and a change of language does not rewrite
    // it.
    if (auto* form = GetItem<VltOpenSmsForm>(key))
        form->ui.MessageTimeLabel->setText(time.Format(true, "%H:%M, %d.%m.%Y"));
}

// 0 means outgoing and shows the "To" label, 1 means incoming and shows the "From" label. Another
// value is reported first, even when the key is unknown.
void VltOpenSmsFormUnit::SetDirection(QString const& key, int direction)
{
    if (direction != 0 && direction != 1)
        UNEXPECTED_SWITCH_VALUE(direction);
    auto* form = GetItem<VltOpenSmsForm>(key);
    if (form == nullptr)
        return;
    // Both labels occupy the same rectangle, so at most one may be visible. With 1 the first
    // comparison is false and the second true: "To" disappears and "From" takes its place.
    form->ui.OutgoingMessagePhoneNumberLabel->setVisible(direction == 0);
    form->ui.IncomingMessagePhoneNumberLabel->setVisible(direction == 1);
}

void VltOpenSmsFormUnit::Show(QString const& key)
{
    QWidget* form = GetItem<Zorv::GUI::Form>(key);
    if (form == nullptr)
        return;
    // A window that is already open but covered is brought to the front by the two calls after
    // show().
    form->show();
    form->raise();
    form->activateWindow();
}

// Ends in the wrapper's Form_BeforeClosing, which closes the window, and WA_DeleteOnClose then
// deletes it. To show the message again, a new window has to be created.
void VltOpenSmsFormUnit::Hide(QString const& key)
{
    if (auto* form = qobject_cast<Zorv::GUI::Form*>(FindItem(key)))
        form->hideForm();
}

QObject* VltOpenSmsFormUnit::CreateItemInternal(QString const& key)
{
    return new VltOpenSmsForm(HasNode() ? GetNode()->GetNodePath() : GetId(), key);
}

// Needs the window registered under its key. Everything up to the texts works without a node;
// without one the function stops before the wrapper is made, and the close and minimise buttons
// stay unconnected.
void VltOpenSmsFormUnit::InitItem(QString const& key)
{
    auto* form = GetItem<VltOpenSmsForm>(key);
    if (form == nullptr)
        return;
    Ui_OpenSmsFormClass const& ui = form->ui;
    Dressing::DressFrame(form, ui.CloseButton, ui.MinimizeButton);
    form->setAttribute(Qt::WA_DeleteOnClose);
    ui.PhoneNumberEdit->clear();
    ui.MessageTextEdit->clear();
    // Removes the placeholder from setupUi. UpdateLocalization does not touch this label, so the
    // placeholder would otherwise stay until SetTimeStamp is called.
    ui.MessageTimeLabel->clear();
    // Incoming until told otherwise.
    ui.OutgoingMessagePhoneNumberLabel->hide();
    // Only marks the label as shown; it appears together with the window.
    ui.IncomingMessagePhoneNumberLabel->show();
    UpdateLocalization(key);
    if (ALARM_IF(!HasNode()))
        return;
    AddAccelerators("App", form);
    AddAccelerators(GetNode()->GetNodePath(), form);
    // Attaches itself to the window found under this key, which then owns it.
    auto* wrapper = new OpenSmsFormWrapper(this, key);
    new ClickedSignalAdapterDelegate(ui.CloseButton, Delegate<void()>(wrapper, &OpenSmsFormWrapper::CloseButton_Clicked));
    new ClickedSignalAdapterDelegate(ui.MinimizeButton,
                                     Delegate<void()>(wrapper, &OpenSmsFormWrapper::MinimizeButton_Clicked));
    // Hiding is treated like closing, so that a hidden window is deleted and not kept.
    new BeforeHidingSignalAdapterDelegate(form, Delegate<void()>(wrapper, &OpenSmsFormWrapper::Form_BeforeClosing));
    new BeforeClosingSignalAdapterDelegate(form, Delegate<void()>(wrapper, &OpenSmsFormWrapper::Form_BeforeClosing));
    form->moveToScreenCenter();
}

// Leaves address, message, time and direction as they are, so a filled window can change its
// language.
void VltOpenSmsFormUnit::UpdateLocalization(QString const& key)
{
    auto* form = GetItem<VltOpenSmsForm>(key);
    if (form == nullptr)
        return;
    Ui_OpenSmsFormClass const& ui = form->ui;
    Dressing::LocalizeFrame(form, ui.TitleLabel, ui.TitleLabelBg,
                            Dressing::Text(&VltMessagesLocalizationManager::OpenSmsForm_TitleText), ui.CloseButton,
                            ui.MinimizeButton,
                            Dressing::Text(&VltMessagesLocalizationManager::OpenSmsForm_MinimizeButtonTooltip));
    // Both direction labels get their text, the hidden one too, because SetDirection only switches
    // visibility.
    ui.OutgoingMessagePhoneNumberLabel->setText(
        Dressing::Text(&VltMessagesLocalizationManager::OpenSmsForm_OutgoingMessagePhoneNumberLabelText));
    ui.IncomingMessagePhoneNumberLabel->setText(
        Dressing::Text(&VltMessagesLocalizationManager::OpenSmsForm_IncomingMessagePhoneNumberLabelText));
    ui.MessageTextLabel->setText(Dressing::Text(&VltMessagesLocalizationManager::OpenSmsForm_MessageTextLabel));
}

} // namespace GuiUnits
} // namespace Network
} // namespace Zorv
