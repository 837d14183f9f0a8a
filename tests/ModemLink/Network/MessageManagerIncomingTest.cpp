/*
 * Follows incoming messages through AddMessage, from single SMS parts to the joined message, and
 * checks the events along the way. A part is matched by device, normalised address and reference:
 * the first one opens an entry, and later ones update it under the same id until it turns into a
 * whole SMS. The tests read both the events and the stored list, since subscribers get copies.
 * They also cover parts that are dropped, a hook that edits messages before they are stored, and
 * use of the store from within a subscriber.
 */
#include "ModemLink/Network/MessageManager.h"

#include "tests/ModemLink/Network/MessageStoreFixtures.h"
#include "tests/support/AssertRecorder.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <future>
#include <vector>

namespace {

using namespace Zorv::Network;
using namespace Zorv::Network::Messages;
using namespace Zorv::Testing;

QStringList const Texts = {"First. ", "Second. ", "Third."};

// The content of an entry holding the parts that arrived, "???" for the others.
QString Shown(std::vector<int> const& arrived)
{
    QString content;
    for (int number = 1; number <= 3; ++number)
        content += std::count(arrived.begin(), arrived.end(), number) ? Texts[number - 1] : QString("???");
    return content;
}

TEST(MessageManagerIncomingTest, ThreePartsJoinInEveryOrder)
{
    // The order must start sorted, because next_permutation ends after the last arrangement and
    // would skip those before the start. From here it goes through all six.
    std::vector<int> order = {1, 2, 3};
    do
    {
        SCOPED_TRACE(testing::Message() << order[0] << order[1] << order[2]);
        MessageManager store;
        StoreEvents events(store);
        std::vector<int> arrived;
        QString entryId;
        for (int number : order)
        {
            arrived.push_back(number);
            // The part number also serves as the second of its time stamp, so each time can be
            // traced back to its part.
            store.AddMessage(IncomingPart("D1", "+79012345678", 77, 3, number, Texts[number - 1], number));
            MessagePtr const copy = events.Last();
            if (arrived.size() == 1)
                entryId = copy->GetMessageId();
            EXPECT_EQ(events.TakeNames(), QStringList{arrived.size() == 1 ? "Added" : "Updated"});
            EXPECT_EQ(copy->GetMessageId(), entryId);
            if (arrived.size() < 3)
            {
                EXPECT_EQ(copy->GetKind(), MESSAGE_KIND_IncomingIncompleteSms);
                EXPECT_EQ(copy->GetContent(), Shown(arrived));
            }
        }
        MessagePtr const joined = events.Last();
        EXPECT_EQ(joined->GetKind(), MESSAGE_KIND_IncomingSimpleSms);
        EXPECT_EQ(joined->GetContent(), "First. Second. Third.");
        // The time is that of part 3 in all six orders, so it does not depend on which part came
        // in last.
        EXPECT_EQ(joined->GetTimeStamp(), At(3));
        EXPECT_TRUE(joined->IsUnread());
        // Part time stamps are counted from 0, so index 1 belongs to part 2.
        EXPECT_EQ(qSharedPointerCast<IncomingSimpleSmsMessage>(joined)->GetPartTimeStamp(1), At(2));
        ASSERT_EQ(store.GetMessages().size(), 1);

        // A whole message under the same id replaces the joined one.
        auto whole = IncomingSms("D1", "900", 1, "Whole");
        whole->SetMessageId(entryId);
        store.AddMessage(whole);
        // Replacing a message counts as an addition and not as an update, yet the store still
        // holds one message.
        EXPECT_EQ(events.TakeNames(), QStringList{"Added"});
        ASSERT_EQ(store.GetMessages().size(), 1);
        EXPECT_EQ(store.GetMessages()[0]->GetContent(), "Whole");
    } while (std::next_permutation(order.begin(), order.end()));
}

TEST(MessageManagerIncomingTest, RepeatedPartCountsOnce)
{
    MessageManager store;
    StoreEvents events(store);
    store.AddMessage(IncomingPart("D1", "900", 5, 2, 2, "B"));
    // The repeat still raises an update, but it must not be counted as the second of the two
    // parts, or the SMS would be closed with part 1 missing.
    store.AddMessage(IncomingPart("D1", "900", 5, 2, 2, "B"));
    EXPECT_EQ(events.TakeNames(), (QStringList{"Added", "Updated"}));
    EXPECT_EQ(events.Last()->GetKind(), MESSAGE_KIND_IncomingIncompleteSms);
    EXPECT_EQ(events.Last()->GetContent(), "???B");

    store.AddMessage(IncomingPart("D1", "900", 5, 2, 1, "A"));
    EXPECT_EQ(events.Last()->GetKind(), MESSAGE_KIND_IncomingSimpleSms);
    EXPECT_EQ(events.Last()->GetContent(), "AB");
    EXPECT_EQ(store.GetMessages().size(), 1);
}

TEST(MessageManagerIncomingTest, PartOutsideItsMessageIsDropped)
{
    LogCapture log;
    MessageManager store;
    StoreEvents events(store);
    // A part number must lie between 1 and the count. This one and the next open no entry, which
    // is why the valid part after them raises "Added".
    store.AddMessage(IncomingPart("D1", "900", 5, 2, 3, "C"));
    store.AddMessage(IncomingPart("D1", "900", 5, 2, 0, "Z"));
    store.AddMessage(IncomingPart("D1", "900", 5, 2, 1, "A"));
    store.AddMessage(IncomingPart("D1", "900", 5, 9, 3, "C")); // the entry keeps its count of 2
    EXPECT_EQ(events.TakeNames(), QStringList{"Added"});
    EXPECT_EQ(events.Last()->GetContent(), "A???");
    EXPECT_EQ(log.ReadAll().count("MessageManager: SMS part "), 3);
}

TEST(MessageManagerIncomingTest, KeysMeetOnNormalisedAddressAndDevice)
{
    MessageManager store;
    store.AddMessage(IncomingPart("D1", "+79012345678", 9, 2, 1, "A"));
    // Both spellings of the number lead to the same entry, which goes on showing the address of
    // its first part. The same reference on device D2 stays a separate message.
    store.AddMessage(IncomingPart("D1", "89012345678", 9, 2, 2, "B"));
    store.AddMessage(IncomingPart("D2", "+79012345678", 9, 2, 2, "other device"));
    QVector<MessagePtr> const messages = store.GetMessages();
    ASSERT_EQ(messages.size(), 2);
    QStringList contents;
    for (MessagePtr const& message : messages)
        contents << message->GetContent() + "|" + message->GetAddress();
    contents.sort();
    EXPECT_EQ(contents, (QStringList{"???other device|+79012345678", "AB|+79012345678"}));
}

TEST(MessageManagerIncomingTest, IncompleteReportsFromTheDevice)
{
    MessageManager store;
    StoreEvents events(store);
    auto report = QSharedPointer<IncomingIncompleteSmsMessage>::create();
    report->SetDeviceId("D1");
    report->SetAddress("900");
    report->SetMessageReference(4);
    report->SetPartsCount(3);
    report->SetReadyPartsCount(1);
    report->SetContent("Hel");
    store.AddMessage(report);
    // The device reports progress on the whole message here, and not single parts. The text
    // replaces the earlier one, so "Hel" becomes "Hello", and 3 ready parts out of 3 make the
    // message complete.
    report->SetReadyPartsCount(3);
    report->SetContent("Hello");
    store.AddMessage(report);
    EXPECT_EQ(events.TakeNames(), (QStringList{"Added", "Updated"}));
    EXPECT_EQ(events.Last()->GetKind(), MESSAGE_KIND_IncomingSimpleSms);
    EXPECT_EQ(events.Last()->GetContent(), "Hello");
}

TEST(MessageManagerIncomingTest, AddingHooksAndRefusedKinds)
{
    // Has to exist before the refused message is added, so that the assertion is recorded.
    AssertRecorder asserts;
    MessageManager store;
    StoreEvents events(store);
    int adding = 0;
    // The hook runs before the message is stored, so the label it sets ends up in the message that
    // is announced.
    store.MessageAdding.Add([&adding](MessagePtr message) {
        ++adding;
        message->SetLabel("balance");
    });
    store.AddMessage(IncomingSms("D1", "900", 1, "Hi"));
    EXPECT_EQ(events.Last()->GetLabel(), "balance");
    // The event passes on a copy, so a subscriber that changes it leaves the store as it was.
    events.Last()->SetContent("changed by a subscriber");
    EXPECT_EQ(store.GetMessages()[0]->GetContent(), "Hi");

    store.AddMessage(QSharedPointer<ChatUssdMessage>::create());
    EXPECT_EQ(asserts.GetReports().size(), 1);
    EXPECT_TRUE(asserts.GetReports().value(0).contains("Unexpected message kind: MESSAGE_KIND_ChatUssd"));

    // The hook ran for the refused message as well. The kind is therefore rejected after
    // MessageAdding and before anything is stored or announced.
    EXPECT_EQ(adding, 2);
    EXPECT_EQ(events.TakeNames(), QStringList{"Added"});
    EXPECT_EQ(store.GetMessages().size(), 1);
}

TEST(MessageManagerIncomingTest, EventsComeAfterTheLockIsReleased)
{
    // Another thread can use the store from inside a subscriber: the store lock is free.
    MessageManager store;
    // Stays at -1 if the subscriber is not called or the other thread gets no answer in time, so
    // the last check catches both.
    int seen = -1;
    store.MessageAdded.Add([&store, &seen](MessagePtr) {
        // A second thread is needed, because a call from this one could succeed under a recursive
        // lock and prove nothing.
        auto other = std::async(std::launch::async, [&store] { return store.GetMessages().size(); });
        ASSERT_EQ(other.wait_for(std::chrono::seconds(10)), std::future_status::ready);
        seen = other.get();
    });
    store.AddMessage(IncomingPart("D1", "900", 1, 2, 1, "A"));
    EXPECT_EQ(seen, 1);
}

} // namespace
