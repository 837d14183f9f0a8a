#pragma once

#include "Basis/Network/Message.h"
#include "Widgetry/Localization/Localizable.h"

#include <QSharedPointer>
#include <QString>
#include <QVector>

namespace Zorv {
namespace GUI {

// The messages plug-in's controller: keeps the messages tab in step with the
// service's message store, shows the current USSD dialogue in the USSD form,
// turns the tab's unread count into notices and "UnreadMessagesCount", and
// sends what the user writes. It reaches the skin and the agent by tree paths
// only; its 18 units stay in the tree, which the agent deletes first.
class MessagesController : public Localization::Localizable
{
public:
    using MessagePointer = QSharedPointer<Network::Message>;

    MessagesController();
    ~MessagesController() override;

    // The unread notices again, in the new language.
    void updateLocalization() override;

    // The message list and the unread count.
    void AppState_Changed();
    void updateNetworkMessages(QVector<MessagePointer> const& messages);
    void addNetworkMessage(MessagePointer message);
    void updateNetworkMessage(MessagePointer message);
    void removeNetworkMessage(QString const& messageId);
    void messageTab_removeMessageRaised(QString const& messageId);
    void messageTab_unreadMessagesCountChanged(int count);
    void NotifyUreadMessagesCountChanged(int count);

    // The SMS and USSD forms.
    void messageTab_newSmsRaised();
    void messageTab_newUssdRaised();
    void messageTab_openMessageRaised(MessagePointer message);
    void ussdForm_sendRaised(QString const& text);
    void ussdForm_show();
    void ussdForm_closeButtonClicked();
    void newSmsForm_sendRaised(QString const& formId, QString const& phoneNumber, QString const& text,
                               bool reportWanted);
    void DetailedForm_TabHeader_Created();
    // Sends a cancel of the current dialogue (of none when empty) and forgets it.
    void ClearCurrentUssdChatId();

    QString const& GetCurrentUssdChatId() const { return currentUssdChatId_; }

private:
    void Subscribe();
    // The tab's action with the message; the USSD form when it is the current
    // dialogue's record, which is then marked read.
    void RouteMessage(MessagePointer const& message, QString const& tabAction);

    int unreadMessagesCount_ = 0;
    QString currentUssdChatId_;
};

} // namespace GUI
} // namespace Zorv
