/*
 * Checks how a stored outgoing SMS moves from sending to sent, delivered or failed while its parts
 * report back one by one. A sending result gives a part its reference number, and a status report
 * later finds the part by device, number and reference. StoreEvents records what the store
 * announces, so the tests prove both the changes of the whole message and the silence between
 * them.
 */
#include "ModemLink/Network/MessageManager.h"

#include "tests/ModemLink/Network/MessageStoreFixtures.h"

#include <gtest/gtest.h>

namespace {

using namespace Zorv::Network;
using namespace Zorv::Network::Messages;
using namespace Zorv::Testing;

// A whole SMS being sent in three parts, each asking for a status report.
struct ThreePartSending
{
    explicit ThreePartSending(MessageManager& store)
    {
        whole = SendingSms("+79012345678", 3);
        store.AddMessage(whole);
        for (int i = 0; i < 3; ++i)
        {
            auto part = QSharedPointer<OutgoingPartialSmsMessage>::create();
            part->SetDeviceId("D1");
            part->SetAddress("+79012345678");
            part->SetParentMessageId(whole->GetMessageId());
            part->SetStatusReportRequired(true);
            store.AddMessage(part);
            partIds << part->GetMessageId();
        }
    }

    QSharedPointer<OutgoingSmsMessage> whole;
    QStringList partIds;
};

TEST(MessageManagerOutgoingTest, ThreePartsSentThenDelivered)
{
    MessageManager store;
    StoreEvents events(store);
    ThreePartSending sending(store);
    // Four messages were filed, yet one event came: the parts are kept for matching and not
    // announced.
    EXPECT_EQ(events.TakeNames(), QStringList{"Added"});

    store.ProcessMessageSendingSucceeded(sending.partIds[0], 10);
    store.ProcessMessageSendingSucceeded(sending.partIds[1], 11);
    EXPECT_TRUE(events.TakeNames().isEmpty());
    // The sum is 65548, which leaves 12 in 16 bits, the reference that the last status report
    // below must match. The whole turns Sent only with this third result.
    store.ProcessMessageSendingSucceeded(sending.partIds[2], 65536 + 12); // cut to 16 bits
    EXPECT_EQ(events.TakeNames(), QStringList{"Updated"});
    EXPECT_EQ(events.Last()->GetSendingStatus(), MESSAGE_SENDING_STATUS_Sent);

    // The same device and number in another form; only codes 0 to 2 deliver.
    store.AddMessage(StatusReport("D1", "89012345678", 10, 32, 100));
    // Reference 10 alone is not enough for a match, as the device differs here; of the five
    // reports filed, three count in the end.
    store.AddMessage(StatusReport("D2", "89012345678", 10, 0, 100));
    store.AddMessage(StatusReport("D1", "89012345678", 10, 0, 100));
    store.AddMessage(StatusReport("D1", "89012345678", 11, 1, 101));
    EXPECT_TRUE(events.TakeNames().isEmpty());
    store.AddMessage(StatusReport("D1", "89012345678", 12, 2, 102));
    EXPECT_EQ(events.TakeNames(), QStringList{"Updated"});
    MessagePtr const delivered = events.Last();
    EXPECT_EQ(delivered->GetSendingStatus(), MESSAGE_SENDING_STATUS_Delivered);
    // The time is that of the last report, and the unread mark comes from the delivery, since
    // SendingSms made the message read.
    EXPECT_EQ(delivered->GetTimeStamp(), At(102));
    EXPECT_TRUE(delivered->IsUnread());
    EXPECT_EQ(store.GetMessages()[0]->GetSendingStatus(), MESSAGE_SENDING_STATUS_Delivered);
    EXPECT_EQ(qSharedPointerCast<OutgoingSmsMessage>(delivered)->GetStatusReportsCount(), 3);
}

TEST(MessageManagerOutgoingTest, FailedPartFailsTheWholeForGood)
{
    MessageManager store;
    StoreEvents events(store);
    store.SetUpdateDeliveredMessageState(false);
    ThreePartSending sending(store);
    events.TakeNames();

    store.ProcessMessageSendingSucceeded(sending.partIds[0], 1);
    // One failed part settles the whole at once: part 0 is already sent and part 2 still open, yet
    // Failed is announced here and nothing below changes it.
    store.ProcessMessageSendingFailed(sending.partIds[1], 500);
    EXPECT_EQ(events.TakeNames(), QStringList{"Updated"});
    EXPECT_EQ(events.Last()->GetSendingStatus(), MESSAGE_SENDING_STATUS_Failed);
    store.ProcessMessageSendingSucceeded(sending.partIds[2], 3);
    store.AddMessage(StatusReport("D1", "+79012345678", 1, 0, 100));
    store.AddMessage(StatusReport("D1", "+79012345678", 3, 0, 100));
    store.ProcessMessageSendingSucceeded("unknown", 4);
    EXPECT_TRUE(events.TakeNames().isEmpty());
    EXPECT_EQ(store.GetMessages()[0]->GetSendingStatus(), MESSAGE_SENDING_STATUS_Failed);
}

TEST(MessageManagerOutgoingTest, SinglePartAndTheFlagOff)
{
    MessageManager store;
    StoreEvents events(store);
    store.SetUpdateDeliveredMessageState(false);
    auto const sms = SendingSms("900", 1);
    store.AddMessage(sms);
    store.ProcessMessageSendingSucceeded(sms->GetMessageId(), 300);
    store.ProcessMessageSendingSucceeded(sms->GetMessageId(), 301); // already sent: nothing
    store.AddMessage(StatusReport("D1", "900", 300, 0, 100));
    // The extra parentheses keep the macro from splitting the list at its commas. The report for
    // 300 still matches, so the second result did not replace the reference with 301.
    EXPECT_EQ(events.TakeNames(), (QStringList{"Added", "Updated", "Updated"}));
    EXPECT_EQ(events.Last()->GetSendingStatus(), MESSAGE_SENDING_STATUS_Delivered);
    // With the flag off, delivery changes the status but leaves the message read and does not take
    // over the report's time.
    EXPECT_FALSE(events.Last()->IsUnread());
    EXPECT_NE(events.Last()->GetTimeStamp(), At(100));
}

} // namespace
