/*
 * Checks that USSD traffic is stored as chats: requests, answers and cancels that share a chat id
 * change one entry, whose content grows with the texts and whose reply flag tells if an answer is
 * expected from the user. Request and Answer build the messages, and the fixture opens a first
 * chat before each test. The event names show which messages changed a chat and which were
 * ignored.
 */
#include "ModemLink/Network/MessageManager.h"

#include "tests/ModemLink/Network/MessageStoreFixtures.h"

#include <gtest/gtest.h>

namespace {

using namespace Zorv::Network;
using namespace Zorv::Network::Messages;
using namespace Zorv::Testing;

// Without a chat id the message keeps the one it was created with and so opens a new chat; with
// one it continues that chat.
QSharedPointer<OutgoingUssdMessage> Request(QString const& text, QString const& chatId = QString())
{
    auto request = QSharedPointer<OutgoingUssdMessage>::create();
    request->SetDeviceId("D1");
    request->SetContent(text);
    request->SetTimeStamp(At(1));
    request->SetSendingStatus(MESSAGE_SENDING_STATUS_Sending);
    request->SetLabel("balance");
    if (!chatId.isEmpty())
        request->SetChatId(chatId);
    return request;
}

// Comes from device D2 while requests come from D1, so a test can tell that the chat took over the
// device of the answer.
QSharedPointer<IncomingUssdMessage> Answer(QString const& chatId, QString const& text, USSD_STATUS status)
{
    auto answer = QSharedPointer<IncomingUssdMessage>::create();
    answer->SetDeviceId("D2");
    answer->SetChatId(chatId);
    answer->SetContent(text);
    answer->SetUssdStatus(status);
    answer->SetTimeStamp(At(2));
    return answer;
}

bool ReplyRequired(MessagePtr const& chat)
{
    return chat->GetProperty<bool>("isReplyRequired");
}

// A store with one chat opened by the request "*100#".
class MessageManagerUssdTest : public testing::Test
{
protected:
    MessageManagerUssdTest()
    {
        auto const request = Request("*100#");
        chatId = request->GetChatId();
        store.AddMessage(request);
    }

    MessageManager store;
    // Declared after store and built before the constructor body runs, so it is subscribed in time
    // to record the Added event of the first request.
    StoreEvents events{store};
    QString chatId;
};

TEST_F(MessageManagerUssdTest, OneChatPerExchange)
{
    MessagePtr chat = events.Last();
    EXPECT_EQ(chat->GetKind(), MESSAGE_KIND_ChatUssd);
    EXPECT_EQ(chat->GetMessageId(), chatId);
    EXPECT_EQ(chat->GetAddress(), "*100#");
    EXPECT_EQ(chat->GetContent(), "*100#");
    EXPECT_TRUE(ReplyRequired(chat));
    EXPECT_FALSE(chat->IsUnread());
    EXPECT_EQ(chat->GetLabel(), "balance");

    store.AddMessage(Answer(chatId, "Menu: 1 or 2", USSD_STATUS_ActionRequired));
    EXPECT_TRUE(ReplyRequired(events.Last()));
    // A reply leaves the flag set; what clears it in these tests is an answer that asks for no
    // action, or a cancel.
    store.AddMessage(Request("1", chatId));
    EXPECT_TRUE(ReplyRequired(events.Last()));
    store.AddMessage(Answer(chatId, "Balance 10", USSD_STATUS_NoActionRequired));
    chat = events.Last();
    EXPECT_EQ(chat->GetContent(), "*100#\n\nMenu: 1 or 2\n\n1\n\nBalance 10");
    EXPECT_FALSE(ReplyRequired(chat));
    EXPECT_TRUE(chat->IsUnread());
    EXPECT_EQ(chat->GetDeviceId(), "D2");
    EXPECT_EQ(chat->GetSendingStatus(), MESSAGE_SENDING_STATUS_New);
    EXPECT_EQ(events.TakeNames(), (QStringList{"Added", "Updated", "Updated", "Updated"}));

    // A second exchange is a chat of its own; only chats are stored.
    store.AddMessage(Request("*102#"));
    EXPECT_EQ(events.TakeNames(), QStringList{"Added"});
    QVector<MessagePtr> const messages = store.GetMessages();
    ASSERT_EQ(messages.size(), 2);
    for (MessagePtr const& message : messages)
        EXPECT_EQ(message->GetKind(), MESSAGE_KIND_ChatUssd);
}

TEST_F(MessageManagerUssdTest, CancelAndEmptyAnswers)
{
    auto cancel = QSharedPointer<CancelUssdMessage>::create();
    cancel->SetChatId(chatId);
    store.AddMessage(cancel);
    EXPECT_FALSE(ReplyRequired(events.Last()));
    store.AddMessage(QSharedPointer<CancelUssdMessage>::create()); // names no stored chat

    // An empty answer gets a text made from its status, and the store writes it into the caller's
    // own object as well as into the chat.
    auto const terminated = Answer(chatId, QString(), USSD_STATUS_TerminatedByNetwork);
    store.AddMessage(terminated);
    EXPECT_EQ(terminated->GetContent(), "Network: Terminated By Network");
    // Status 9 has no such text, so the chat gains a separator and nothing after it.
    store.AddMessage(Answer(chatId, QString(), static_cast<USSD_STATUS>(9)));
    EXPECT_EQ(events.Last()->GetContent(), "*100#\n\nNetwork: Terminated By Network\n\n");
    // An empty answer to an unknown chat opens none: the names below hold one Added and four
    // Updated, for the first cancel, the two answers and the failure.
    store.AddMessage(Answer("no such chat", QString(), USSD_STATUS_NoActionRequired));

    store.ProcessMessageSendingFailed(chatId, 1);
    EXPECT_EQ(events.Last()->GetSendingStatus(), MESSAGE_SENDING_STATUS_Failed);
    EXPECT_TRUE(events.Last()->GetContent().endsWith("\n\n\n\nNetwork: Sending failed"));
    EXPECT_EQ(events.TakeNames(), (QStringList{"Added", "Updated", "Updated", "Updated", "Updated"}));

    // An answer that names no chat opens one, unread and without an address.
    store.AddMessage(Answer("network-initiated", "Hello", USSD_STATUS_NoActionRequired));
    EXPECT_EQ(events.TakeNames(), QStringList{"Added"});
    EXPECT_EQ(events.Last()->GetMessageId(), "network-initiated");
    EXPECT_TRUE(events.Last()->GetAddress().isEmpty());
    EXPECT_TRUE(events.Last()->IsUnread());
}

} // namespace
