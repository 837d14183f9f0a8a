/*
 * Creates and runs the windows for writing an SMS, each addressed by its key. Init publishes
 * Create, Show and Hide as actions in the units tree and subscribes to the App properties that
 * decide about sending. A new window is dressed, emptied and given its texts in InitItem, then
 * joined to a wrapper that handles its signals. Property changes travel from the unit to the
 * wrapper of each window, which checks its Send button again.
 */
#include "Plugins/Messages/MessagesSkin/Network/GuiUnits/VltNewSmsFormUnit.h"

#include "AgentSkin/GUI/GrayButtonRow.h"
#include "Plugins/Messages/MessagesSkin/Localization/VltMessagesResourceManager.h"
#include "Plugins/Messages/MessagesSkin/Network/GUI/VltNewSmsForm.h"
#include "Plugins/Messages/MessagesSkin/Network/GuiUnits/MessagesFormDressing.h"
#include "Plugins/Messages/MessagesSkin/Network/GuiUnits/Private/NewSmsFormWrapper.h"
#include "Widgetry/GUI/Button.h"
#include "Widgetry/GUI/Label.h"
#include "Widgetry/GUI/SmartButton.h"
#include "Widgetry/GuiUnits/GuiAcceleratorUnit.h"
#include "Widgetry/GuiUnits/GuiActionUnit.h"
#include "Widgetry/GuiUnits/GuiPropertyChangeUnit.h"
#include "Widgetry/GuiUnits/GuiUnitsTree.h"
#include "Widgetry/GuiUnits/GuiUnitsTreeNode.h"
#include "Widgetry/GuiUnits/SignalAdapterDelegates.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpressionValidator>

namespace Zorv {
namespace Network {
namespace GuiUnits {

using GUI::VltNewSmsForm;
using Localization::VltMessagesLocalizationManager;
using Private::NewSmsFormWrapper;
using System::Delegate;
using namespace Zorv::GuiUnits;
namespace Dressing = MessagesFormDressing;

VltNewSmsFormUnit::VltNewSmsFormUnit(QString const& id) : GuiCollectionFactoryUnit(id) {}

// The wrappers keep a plain pointer to this unit, so no window may outlive it. Deleting a window
// takes its wrapper along.
VltNewSmsFormUnit::~VltNewSmsFormUnit()
{
    for (QString const& key : GetKeys())
        delete FindItem(key);
}

void VltNewSmsFormUnit::Init()
{
    GuiCollectionFactoryUnit::Init();
    // The node is used without a test here: the unit must already have its place in the tree when
    // Init runs.
    GuiUnitsTreeNode& actions = (*GetNode())["Actions"];
    actions.AddChildUnit(new GuiActionUnit("Hide", Delegate<void(QString const&)>(this, &VltNewSmsFormUnit::Hide)));
    actions.AddChildUnit(new GuiActionUnit("Show", Delegate<void(QString const&)>(this, &VltNewSmsFormUnit::Show)));
    actions.AddChildUnit(new GuiActionUnit("Create", Delegate<QString()>(this, &VltNewSmsFormUnit::Create)));
    GuiUnitsTreeNode& changes = GuiUnitsTree::Root()["App.Properties.Events.PropertyChanged"];
    // These are the two properties StatesAllowSending reads. If that rule comes to read another
    // one, it needs a watcher here too, or Send would keep an outdated state until the number is
    // edited.
    for (char const* state : {"AppState", "MainState"})
        changes.AddChildUnit(
            new GuiPropertyChangeUnit(this, state, Delegate<void()>(this, &VltNewSmsFormUnit::States_Changed)));
    changes.AddChildUnit(new GuiPropertyChangeUnit(
        this, "NetworkTechnology", Delegate<void()>(this, &VltNewSmsFormUnit::NetworkTechnology_Changed)));
}

QString VltNewSmsFormUnit::Create()
{
    return CreateItem();
}

void VltNewSmsFormUnit::Show(QString const& key)
{
    QWidget* form = GetItem<QWidget>(key);
    if (form == nullptr)
        return;
    // show() alone does not bring a window that is already visible to the front, hence the two
    // calls after it.
    form->show();
    form->raise();
    form->activateWindow();
}

// The window's before-hiding signal leads to Form_BeforeClosing, which closes it; with
// WA_DeleteOnClose that also deletes it.
void VltNewSmsFormUnit::Hide(QString const& key)
{
    if (auto* form = qobject_cast<Zorv::GUI::Form*>(FindItem(key)))
        form->hideForm();
}

void VltNewSmsFormUnit::States_Changed()
{
    ForEachWrapper([](NewSmsFormWrapper* wrapper) { wrapper->States_Changed(); });
}

void VltNewSmsFormUnit::NetworkTechnology_Changed()
{
    ForEachWrapper([](NewSmsFormWrapper* wrapper) { wrapper->NetworkTechnology_Changed(); });
}

// The unit keeps no list of wrappers; it finds each one as a direct child of its window. A window
// without one raises an alarm and is skipped, and the remaining windows are still served.
template <typename Handler>
void VltNewSmsFormUnit::ForEachWrapper(Handler handler)
{
    for (QString const& key : GetKeys())
    {
        QObject* objForm = GetItem<QObject>(key);
        if (ALARM_IF(objForm == NULL))
            continue;
        auto* wrapper = objForm->findChild<NewSmsFormWrapper*>(QString(), Qt::FindDirectChildrenOnly);
        if (ALARM_IF(wrapper == NULL))
            continue;
        handler(wrapper);
    }
}

QObject* VltNewSmsFormUnit::CreateItemInternal(QString const& key)
{
    // A unit without a node has no path, so its plain id stands in.
    return new VltNewSmsForm(HasNode() ? GetNode()->GetNodePath() : GetId(), key);
}

// Finds the window through its key, so it must already be registered under that key. The order
// matters: the looks, fields and texts come first and need no node, the accelerators and the
// wrapper come after the node test.
void VltNewSmsFormUnit::InitItem(QString const& key)
{
    auto* form = GetItem<VltNewSmsForm>(key);
    if (form == nullptr)
        return;
    Ui_NewSmsFormClass const& ui = form->ui;
    Dressing::DressFrame(form, ui.CloseButton, ui.MinimizeButton);
    form->setAttribute(Qt::WA_DeleteOnClose);
    Localization::VltMessagesResourceManager* resources = Localization::VltMessagesResourceManager::GetInstance();
    if (resources != nullptr)
        Dressing::DressSendButton(ui.SendButton, {resources->NewSmsForm_SendButtonPixmap_Normal(),
                                                  resources->NewSmsForm_SendButtonPixmap_Hover(),
                                                  resources->NewSmsForm_SendButtonPixmap_Pressed(),
                                                  resources->NewSmsForm_SendButtonPixmap_Disabled()});
    // Stays off if the function returns at the node test below, since there is then no wrapper to
    // handle a click.
    ui.SendButton->setEnabled(false);
    // Digits, blanks and the signs numbers are written with; no letters.
    static QRegularExpression const number("^(\\s|\\d|\\#|\\*|\\(|\\)|\\+|\\-|\\.|,|/)*$");
    // The form is the validator's parent and deletes it. The pattern also accepts an empty field
    // and signs without digits, so the wrapper still has to look for a digit.
    ui.PhoneNumberEdit->setValidator(new QRegularExpressionValidator(number, form));
    ui.PhoneNumberEdit->clear();
    ui.MessageTextEdit->clear();
    // The window is still hidden; Qt remembers the field and gives it the focus once the window
    // becomes active.
    ui.PhoneNumberEdit->setFocus(Qt::OtherFocusReason);
    UpdateLocalization(key);
    if (ALARM_IF(!HasNode()))
        return;
    AddAccelerators("App", form);
    AddAccelerators(GetNode()->GetNodePath(), form);
    // The constructor looks the window up by the same key and makes itself its child, so it needs
    // no owner here.
    auto* wrapper = new NewSmsFormWrapper(this, key);
    new ClickedSignalAdapterDelegate(ui.CloseButton, Delegate<void()>(wrapper, &NewSmsFormWrapper::CloseButton_Clicked));
    new ClickedSignalAdapterDelegate(ui.MinimizeButton,
                                     Delegate<void()>(wrapper, &NewSmsFormWrapper::MinimizeButton_Clicked));
    new ClickedSignalAdapterDelegate(ui.SendButton, Delegate<void()>(wrapper, &NewSmsFormWrapper::SendButton_Clicked));
    new TextChangedSignalAdapterDelegate(
        ui.PhoneNumberEdit, Delegate<void(QString const&)>(wrapper, &NewSmsFormWrapper::PhoneNumberEdit_TextChanged));
    // Hiding and closing share one handler, so a window hidden by any route is closed and does not
    // linger unseen under its key.
    new BeforeHidingSignalAdapterDelegate(form, Delegate<void()>(wrapper, &NewSmsFormWrapper::Form_BeforeClosing));
    new BeforeClosingSignalAdapterDelegate(form, Delegate<void()>(wrapper, &NewSmsFormWrapper::Form_BeforeClosing));
    // First check against the current states, as no property change may come for a while. The
    // number is still empty, so Send stays disabled until a digit is typed.
    wrapper->States_Changed();
    wrapper->NetworkTechnology_Changed();
    form->moveToScreenCenter();
}

// Sets texts and what depends on their width, but leaves the number and the message alone, so it
// can run again on a window in use.
void VltNewSmsFormUnit::UpdateLocalization(QString const& key)
{
    auto* form = GetItem<VltNewSmsForm>(key);
    if (form == nullptr)
        return;
    Ui_NewSmsFormClass const& ui = form->ui;
    Dressing::LocalizeFrame(form, ui.TitleLabel, ui.TitleLabelBg,
                            Dressing::Text(&VltMessagesLocalizationManager::NewSmsForm_TitleText), ui.CloseButton,
                            ui.MinimizeButton,
                            Dressing::Text(&VltMessagesLocalizationManager::NewSmsForm_MinimizeButtonTooltip));
    // The caption is set together with its colours, so without the resource manager the button
    // keeps its former caption.
    if (Localization::VltMessagesResourceManager* resources = Localization::VltMessagesResourceManager::GetInstance())
        Dressing::SetSendText(ui.SendButton, Dressing::Text(&VltMessagesLocalizationManager::NewSmsForm_SendButtonText),
                              resources->NewSmsForm_SendButtonTextColor_Normal(),
                              resources->NewSmsForm_SendButtonTextColor_Hover(),
                              resources->NewSmsForm_SendButtonTextColor_Pressed(),
                              resources->NewSmsForm_SendButtonTextColor_Disabled());
    // Widened leftwards: its right edge stays under the text's.
    Zorv::GUI::FitGrayButtonRow({ui.SendButton}, Qt::AlignRight);
    // The text must go on before the resize below, because sizeHint() is computed from it.
    ui.DeliveryReportStatusCheckBox->setText(
        Dressing::Text(&VltMessagesLocalizationManager::NewSmsForm_DeliveryReportStatusCheckBoxText));
    // Only as wide as its text, so that a widened Send never lies under it.
    ui.DeliveryReportStatusCheckBox->resize(ui.DeliveryReportStatusCheckBox->sizeHint().width(),
                                            ui.DeliveryReportStatusCheckBox->height());
    ui.PhoneNumberLabel->setText(Dressing::Text(&VltMessagesLocalizationManager::NewSmsForm_PhoneNumberLabelText));
    ui.MessageTextLabel->setText(Dressing::Text(&VltMessagesLocalizationManager::NewSmsForm_MessageTextLabelText));
}

} // namespace GuiUnits
} // namespace Network
} // namespace Zorv
