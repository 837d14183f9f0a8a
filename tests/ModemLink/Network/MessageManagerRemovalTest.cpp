/*
 * Checks what leaves the message store and what its listeners are told: removal by id, the cache
 * of deleted messages, changes to stored messages and the eviction from a full store. StoreEvents
 * is attached after the messages are filed, so the recorded names belong to the step under test.
 * The capacity is static, so the test that lowers it also puts it back.
 */
#include "ModemLink/Network/MessageManager.h"

#include "tests/ModemLink/Network/MessageStoreFixtures.h"
#include "Basis/Network/Messages/IncomingCustomMessage.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace Zorv::Network;
using namespace Zorv::Network::Messages;
using namespace Zorv::Testing;

TEST(MessageManagerRemovalTest, RemovedMessagesAndTheCache)
{
    struct
    {
        char const* name;
        std::function<MessagePtr(MessageManager&)> file;
        QStringList events;
        QString removedContent;
        // Null means that no cache is expected, while an empty string means a cached message
        // without text; the isNull check below depends on this difference.
        QString cachedContent;
    } const cases[] = {
        {"device SMS", [](MessageManager& store) {
             auto sms = IncomingSms("D1", "900", 1, "secret");
             store.AddMessage(sms);
             return sms;
         }, {"Removed", "Cache"}, "", ""},
        {"SMS of no device", [](MessageManager& store) {
             auto sms = IncomingSms("", "900", 1, "kept");
             store.AddMessage(sms);
             return sms;
         }, {"Removed"}, "kept", QString()},
        {"device SMS in assembly", [](MessageManager& store) {
             store.AddMessage(IncomingPart("D1", "900", 3, 3, 1, "one"));
             store.AddMessage(IncomingPart("D1", "900", 3, 3, 3, "three"));
             // The id to remove is that of the entry the store assembled, not that of a part.
             // Parts 1 and 3 of 3 came, so the content has a gap mark in the middle, and after
             // removal an X stands for each received text.
             return store.GetMessages()[0];
         }, {"Removed", "Cache"}, "X???X", "X???X"},
        {"outgoing SMS", [](MessageManager& store) {
             auto sms = QSharedPointer<OutgoingSmsMessage>::create();
             sms->SetDeviceId("D1");
             sms->SetContent("sent");
             store.AddMessage(sms);
             return sms;
         }, {"Removed"}, "sent", QString()},
    };
    for (auto const& item : cases)
    {
        SCOPED_TRACE(item.name);
        MessageManager store;
        MessagePtr const filed = item.file(store);
        StoreEvents events(store);
        // An unknown id must raise nothing, or the names taken below would hold more than the
        // events of the case.
        store.RemoveMessage("not stored");
        store.RemoveMessage(filed->GetMessageId());
        EXPECT_EQ(events.TakeNames(), item.events);
        EXPECT_EQ(events.Last()->GetContent(), item.removedContent);
        EXPECT_TRUE(store.GetMessages().isEmpty());
        MessageManager::MessageList const cache = events.LastCache();
        ASSERT_EQ(cache.size(), item.cachedContent.isNull() ? 0 : 1);
        if (!cache.isEmpty())
        {
            EXPECT_EQ(cache[0]->GetContent(), item.cachedContent);
        }
    }
}

TEST(MessageManagerRemovalTest, PartAfterRemovalOpensANewEntry)
{
    MessageManager store;
    store.AddMessage(IncomingPart("D1", "900", 3, 2, 1, "one"));
    QString const removedId = store.GetMessages()[0]->GetMessageId();
    store.RemoveMessage(removedId);
    // Same device, number and reference as the removed entry, but the text of part 1 is not
    // brought back: it shows as a gap before part 2.
    store.AddMessage(IncomingPart("D1", "900", 3, 2, 2, "two"));
    ASSERT_EQ(store.GetMessages().size(), 1);
    EXPECT_NE(store.GetMessages()[0]->GetMessageId(), removedId);
    EXPECT_EQ(store.GetMessages()[0]->GetContent(), "???two");
}

TEST(MessageManagerRemovalTest, CacheWithoutSubscriberIsLogged)
{
    // No StoreEvents here, because its cache handler would be the very subscriber whose absence is
    // logged.
    LogCapture log;
    MessageManager store;
    auto sms = IncomingSms("D1", "900", 1, "x");
    store.AddMessage(sms);
    store.RemoveMessage(sms->GetMessageId());
    EXPECT_TRUE(store.GetMessages().isEmpty());
    EXPECT_EQ(log.ReadAll().count("MessageManager: no recepient for the DeletedMessagesCacheUpdated event"), 1);
}

TEST(MessageManagerRemovalTest, UnreadFlagAndUpdates)
{
    MessageManager store;
    auto sms = IncomingSms("D1", "900", 1, "x");
    store.AddMessage(sms);
    StoreEvents events(store);
    // The message is already unread, so setting it again raises no event.
    store.UpdateMessageUnread(sms->GetMessageId(), true);
    store.UpdateMessageUnread("unknown", false);
    EXPECT_TRUE(events.TakeNames().isEmpty());
    store.UpdateMessageUnread(sms->GetMessageId(), false);
    EXPECT_FALSE(events.Last()->IsUnread());

    auto edited = QSharedPointer<IncomingCustomMessage>::create();
    store.UpdateMessage(edited); // not stored: not added
    // With the stored id the update replaces the whole entry, so even its kind changes.
    edited->SetMessageId(sms->GetMessageId());
    edited->SetContent("edited");
    store.UpdateMessage(edited);
    EXPECT_EQ(events.TakeNames(), (QStringList{"Updated", "Updated"}));
    ASSERT_EQ(store.GetMessages().size(), 1);
    EXPECT_EQ(store.GetMessages()[0]->GetKind(), MESSAGE_KIND_IncomingCustom);
}

} // namespace

namespace {

// A full store makes room for a new message: the oldest read one goes, told
// like any removal; with none read, the oldest.
TEST(MessageManagerCapacityTest, AFullStoreLetsItsOldestReadMessageGo)
{
    using namespace Zorv::Network;
    using namespace Zorv::Testing;
    Zorv::Testing::LogCapture log;
    // The value outlives this store and would reach later tests in the same process without the
    // reset at the end. The checks in between are EXPECT, so a failed one still lets the test run
    // on to that reset.
    MessageManager::SetCapacity(3);
    MessageManager store;
    QStringList removed;
    store.MessageRemoved.Add(
        Zorv::System::Delegate<void(MessageManager::MessagePtr)>([&](MessageManager::MessagePtr message) {
            removed << message->GetMessageId();
        }));
    auto const oldestUnread = IncomingSms("D1", "+491", 1, "a", 1);
    // This message has time 5 and is younger than the unread one of time 1, so its leaving first
    // shows that the read state counts before age.
    auto const read = IncomingSms("D1", "+492", 2, "b", 5);
    read->SetUnread(false);
    auto const newer = IncomingSms("D1", "+493", 3, "c", 9);
    oldestUnread->SetUnread(true);
    newer->SetUnread(true);
    for (auto const& sms : {oldestUnread, read, newer})
        store.AddMessage(sms);
    store.AddMessage(IncomingSms("D1", "+494", 4, "d", 10));
    EXPECT_EQ(removed, QStringList{read->GetMessageId()});
    // The messages left, of times 1, 9 and 10, are unread; now age alone decides and the one of
    // time 1 goes.
    store.AddMessage(IncomingSms("D1", "+495", 5, "e", 11));
    EXPECT_EQ(removed, QStringList({read->GetMessageId(), oldestUnread->GetMessageId()}));
    EXPECT_EQ(store.GetMessages().size(), 3);
    EXPECT_TRUE(log.ReadAll().contains("MessageManager: the store holds its 3 messages: the oldest read one goes, messageId = " +
                                       read->GetMessageId()));
    MessageManager::SetCapacity(MessageManager::DEFAULT_CAPACITY);
}

} // namespace
