// The controller's units, the message list and the unread notices.
#include "Plugins/Messages/MessagesCore/GUI/MessagesController.h"

#include "Basis/Network/Messages/UssdMessages.h"
#include "Basis/System/Logger.h"
#include "Basis/System/VariantConverter.h"
#include "Plugins/Messages/MessagesCore/GUI/MessagesTree.h"
#include "Plugins/Messages/MessagesFrame/Localization/MessagesLocalizationManager.h"
#include "Widgetry/GuiUnits/Executable.h"
#include "Widgetry/Localization/PluralText.h"
#include "Widgetry/GuiUnits/GuiActionUnit.h"
#include "Widgetry/GuiUnits/GuiPropertyChangeUnit.h"
#include "Widgetry/GuiUnits/GuiUnitsTree.h"
#include "Widgetry/GuiUnits/GuiUnitsTreeNode.h"

namespace Zorv {
namespace GUI {

using GuiUnits::Executable;
using GuiUnits::GuiActionUnit;
using GuiUnits::GuiUnitsTree;
using System::Delegate;
using namespace MessagesTree;

namespace {

QString const TabActions = QStringLiteral("App.DetailedForm.Tabs.MessagesTab.Actions.");
QString const TabId = QStringLiteral("MessagesTab");
QString const CompactButtonId = QStringLiteral("SmsButton");

bool IsLabelled(Network::Message const& message)
{
    return !message.GetLabel().isEmpty();
}

// Scripts can fire the events without an argument.
bool RefuseNull(Network::Message const* message, char const* handler)
{
    if (message != nullptr)
        return false;
    LOG_WARN("MessagesController::" << handler << ": no message, ignored");
    return true;
}

} // namespace

MessagesController::MessagesController()
{
    Subscribe();
    AppState_Changed();
}

MessagesController::~MessagesController() = default;

void MessagesController::Subscribe()
{
    using C = MessagesController;
    GuiUnits::GuiUnitsTreeNode& root = GuiUnitsTree::Root();
    QString const id = QStringLiteral("MessagesController");
    auto on = [&](QString const& path, System::DynamicDelegate const& handler) {
        root[path].AddChildUnit(new GuiActionUnit(id, handler));
    };
    root["App.Properties.Events.PropertyChanged"].AddChildUnit(
        new GuiUnits::GuiPropertyChangeUnit(id, "AppState", Delegate<void()>(this, &C::AppState_Changed)));
    on("App.Events.NetworkMessagesUpdated",
       Delegate<void(QVector<MessagePointer> const&)>(this, &C::updateNetworkMessages));
    on("App.Events.NetworkMessageAdded", Delegate<void(MessagePointer)>(this, &C::addNetworkMessage));
    on("App.Events.NetworkMessageUpdated", Delegate<void(MessagePointer)>(this, &C::updateNetworkMessage));
    on("App.Events.NetworkMessageRemoved", Delegate<void(QString const&)>(this, &C::removeNetworkMessage));
    QString const tab = QStringLiteral("App.DetailedForm.Tabs.MessagesTab.");
    on(tab + "Controls.NewSmsButton.Events.Clicked", Delegate<void()>(this, &C::messageTab_newSmsRaised));
    on(tab + "Controls.NewUssdButton.Events.Clicked", Delegate<void()>(this, &C::messageTab_newUssdRaised));
    on(tab + "Events.OpenMessageRaised", Delegate<void(MessagePointer)>(this, &C::messageTab_openMessageRaised));
    on(tab + "Events.RemoveMessageRaised", Delegate<void(QString const&)>(this, &C::messageTab_removeMessageRaised));
    on(tab + "Events.UnreadMessagesCountChanged", Delegate<void(int)>(this, &C::messageTab_unreadMessagesCountChanged));
    on("App.DetailedForm.Controls.TabHeader.Events.Created",
       Delegate<void()>(this, &C::DetailedForm_TabHeader_Created));
    Delegate<void()> const close(this, &C::ussdForm_closeButtonClicked);
    root["App.UssdForm.Actions"].AddChildUnit(new GuiActionUnit("Hide", close));
    root["App.UssdForm.Actions"].AddChildUnit(new GuiActionUnit("Show", Delegate<void()>(this, &C::ussdForm_show)));
    on("App.UssdForm.Events.BeforeHiding", close);
    on("App.UssdForm.Events.BeforeClosing", close);
    on("App.UssdForm.Events.SendRaised", Delegate<void(QString const&)>(this, &C::ussdForm_sendRaised));
    on("App.UssdForm.Controls.CloseButton.Events.Clicked", close);
    on("App.NewSmsForm.Events.SendRaised",
       Delegate<void(QString const&, QString const&, QString const&, bool)>(this, &C::newSmsForm_sendRaised));
}

void MessagesController::AppState_Changed()
{
    if (AppInteger("AppState") != RunningAppState)
        Executable::TryExecute(TabActions + "ClearNetworkMessages");
}

void MessagesController::updateNetworkMessages(QVector<MessagePointer> const& messages)
{
    QVector<MessagePointer> unlabelled;
    unlabelled.reserve(messages.size());
    for (MessagePointer const& message : messages)
    {
        if (!RefuseNull(message.data(), "updateNetworkMessages") && !IsLabelled(*message))
            unlabelled << message;
    }
    Executable::TryExecute(TabActions + "UpdateNetworkMessages", unlabelled);
}

void MessagesController::addNetworkMessage(MessagePointer message)
{
    if (!RefuseNull(message.data(), "addNetworkMessage"))
        RouteMessage(message, "AddNetworkMessage");
}

void MessagesController::updateNetworkMessage(MessagePointer message)
{
    if (!RefuseNull(message.data(), "updateNetworkMessage"))
        RouteMessage(message, "UpdateNetworkMessage");
}

void MessagesController::RouteMessage(MessagePointer const& message, QString const& tabAction)
{
    if (IsLabelled(*message))
        return;
    Executable::TryExecute(TabActions + tabAction, message);
    if (message->GetKind() != Network::MESSAGE_KIND_ChatUssd || message->GetMessageId() != currentUssdChatId_)
        return;
    auto const* chat = dynamic_cast<Network::Messages::ChatUssdMessage const*>(message.data());
    if (chat == nullptr)
        return;
    if (GuiUnits::GuiPropertiesUnit* form = UssdFormProperties())
    {
        form->SetProperty("Content", chat->GetContent());
        form->SetProperty("ReplyRequired", chat->IsReplyRequired());
    }
    Executable::Execute("App.UssdForm.Actions.Show");
    // The read copy that comes back is unread no more, so this does not loop.
    if (chat->IsUnread())
        Executable::Execute("App.Actions.UpdateNetworkMessageUnread", chat->GetMessageId(), false);
}

void MessagesController::removeNetworkMessage(QString const& messageId)
{
    Executable::TryExecute(TabActions + "RemoveNetworkMessage", messageId);
}

void MessagesController::messageTab_removeMessageRaised(QString const& messageId)
{
    GuiUnits::GuiPropertiesUnit const* properties = AppProperties();
    QVector<MessagePointer> const stored =
        properties != nullptr ? properties->GetProperty<QVector<MessagePointer>>("NetworkMessages")
                              : QVector<MessagePointer>();
    for (MessagePointer const& message : stored)
    {
        if (message.isNull() || message->GetMessageId() != messageId)
            continue;
        // Custom messages are the service's own; the user cannot remove them.
        if (message->GetKind() == Network::MESSAGE_KIND_IncomingCustom)
            return;
        break;
    }
    Executable::Execute("App.Actions.RemoveNetworkMessage", messageId);
}

void MessagesController::messageTab_unreadMessagesCountChanged(int count)
{
    unreadMessagesCount_ = count;
    NotifyUreadMessagesCountChanged(count);
    if (GuiUnits::GuiPropertiesUnit* properties = AppProperties())
        properties->SetProperty("UnreadMessagesCount", count);
}

void MessagesController::NotifyUreadMessagesCountChanged(int count)
{
    if (count <= 0)
    {
        Executable::TryExecute("App.DetailedForm.Actions.HideTabNotification", TabId);
        Executable::TryExecute("App.CompactForm.Actions.HideButtonNotification", CompactButtonId);
        return;
    }
    Localization::MessagesLocalizationManager* texts = Localization::MessagesLocalizationManager::GetInstance();
    QString const format = texts != nullptr ? texts->UnreadMessagesFormatTooltipText.GetData()->value : QString();
    QString const text = Localization::PluralText(format, count);
    Executable::TryExecute("App.DetailedForm.Actions.SetTabNotificationText", TabId, text);
    Executable::TryExecute("App.DetailedForm.Actions.ShowTabNotification", TabId);
    Executable::TryExecute("App.CompactForm.Actions.SetButtonNotificationText", CompactButtonId, text);
    Executable::TryExecute("App.CompactForm.Actions.ShowButtonNotification", CompactButtonId);
}

void MessagesController::updateLocalization()
{
    NotifyUreadMessagesCountChanged(unreadMessagesCount_);
}

void MessagesController::DetailedForm_TabHeader_Created() {}

} // namespace GUI
} // namespace Zorv
