/*
 * Feeds the store a list of messages read from a device and checks which of them it files. The
 * store is first given a held SMS, a deleted one and half of a two-part SMS, and the list then
 * mixes repeats of these with new messages. The events, the contents and the remaining cache
 * together show what became of each item.
 */
#include "ModemLink/Network/MessageManager.h"

#include "tests/ModemLink/Network/MessageStoreFixtures.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

using namespace Zorv::Network;
using namespace Zorv::Network::Messages;
using namespace Zorv::Testing;

// Sorted, so that the comparison does not depend on the order in which the store returns its
// messages.
QStringList Contents(MessageManager const& store)
{
    QStringList contents;
    for (MessagePtr const& message : store.GetMessages())
        contents << message->GetContent();
    contents.sort();
    return contents;
}

TEST(MessageManagerDeviceCacheTest, FilesOnlyWhatIsNeitherHeldNorDeleted)
{
    QString const path = StorePath();
    MessageManager store;
    store.Load(path);
    auto const held = IncomingSms("D1", "900", 1, "held", 10);
    held->SetLabel("mine");
    store.AddMessage(held);
    auto const deleted = IncomingSms("D1", "900", 2, "deleted", 20);
    store.AddMessage(deleted);
    store.AddMessage(IncomingPart("D1", "900", 7, 2, 1, "P1", 30));
    StoreEvents events(store);
    store.RemoveMessage(deleted->GetMessageId());
    // Clears the names raised by the removal, so that the next check sees the device list alone.
    events.TakeNames();

    auto const sent = QSharedPointer<OutgoingSmsMessage>::create();
    sent->SetContent("outgoing, skipped");
    MessageManager::MessageList const device = {
        IncomingSms("D1", "900", 1, "held", 10),            // held: dropped
        IncomingSms("D1", "900", 2, "deleted", 20),         // in the cache: dropped
        IncomingSms("D1", "900", 3, "new", 40),             // filed once
        IncomingSms("D1", "900", 3, "new", 40),
        IncomingSms("D1", "+7900", 1, "other form", 10),    // addresses compared exactly
        IncomingSms("D1", "900", 1, "later", 11),           // another time stamp
        IncomingPart("D1", "900", 7, 2, 1, "P1", 30),       // part already held
        IncomingPart("D1", "900", 7, 2, 2, "P2", 31),       // completes the held entry
        IncomingPart("D1", "900", 7, 2, 2, "P2", 31),       // now part of a whole SMS
        IncomingPart("D1", "900", 8, 2, 9, "nowhere", 32),  // points at no part
        sent,
    };
    store.ProcessDeviceMessageCacheInitialized(device);
    // The three additions are "new", "other form" and "later", and the update is the part that
    // completes "P1P2". The cache event comes once, after all of them.
    EXPECT_EQ(events.TakeNames(), (QStringList{"Added", "Added", "Added", "Updated", "Cache"}));
    EXPECT_EQ(Contents(store), (QStringList{"P1P2", "held", "later", "new", "other form"}));
    ASSERT_EQ(events.LastCache().size(), 1);
    EXPECT_EQ(events.LastCache()[0]->GetMessageId(), deleted->GetMessageId());
    for (MessagePtr const& message : store.GetMessages())
    {
        if (message->GetMessageId() == held->GetMessageId())
        {
            // The label exists only on the held message, so finding it proves that the device's
            // copy did not replace the entry.
            EXPECT_EQ(message->GetLabel(), "mine");
        }
    }

    // The device reports the deletion: the cache entry goes and the store is saved.
    store.ProcessMessageDeletedFromDeviceCache(deleted);
    // Nothing here calls Save, so the file can only come from the deletion report.
    EXPECT_TRUE(QFile::exists(path));
    store.ProcessDeviceMessageCacheInitialized({});
    EXPECT_EQ(events.TakeNames(), QStringList{"Cache"});
    EXPECT_TRUE(events.LastCache().isEmpty());
}

} // namespace
