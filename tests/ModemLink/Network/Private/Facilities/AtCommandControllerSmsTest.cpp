/*
 * Checks how the controller reads, caches, announces and deletes the messages stored in the
 * scripted modem. A test fills the store and sets faults, opens the device, and then compares the
 * events with the commands the modem received and the messages it still holds. The first complete
 * check raises SmsReceived for unread messages and a single DeviceSmsCacheInitialized for the read
 * ones; later checks raise SmsReceived for a message the cache does not hold, even if its status
 * is read. Store settings come before Open, because the first check follows it unasked.
 */
#include "tests/ModemLink/Network/Private/Facilities/AtControllerMessagingFixture.h"

#include "Basis/Network/Messages/IncomingSmsMessages.h"
#include "tests/support/CaseName.h"

using namespace Zorv::Network;
using namespace Zorv::Network::Messages;
using namespace Zorv::Network::Private::Facilities;
using namespace Zorv::Testing;
using namespace Zorv::Testing::StoredPdus;
using Zorv::System::DateTime;

namespace {

// What the codec decodes from the PDUs of StoredPdus::Part and PairPart.
DateTime const SmsCheckPartTime(false, 2024, 2, 12, 6, 34, 2);
QString const SmsCheckSender = "+491701234567";

QString Received(QString const& pdu)
{
    return "SmsReceived(" + pdu + ")";
}

// The PDUs are joined in the order given, so a comparison with this text also checks the order in
// which the controller lists them.
QString Initialized(QStringList const& pdus)
{
    return "DeviceSmsCacheInitialized(" + pdus.join(' ') + ")";
}

// Read messages sent at the minutes, first to last.
QStringList Delivered(int first, int last)
{
    // Both ends are included: Delivered(30, 32) gives three messages, and equal arguments give
    // one.
    QStringList pdus;
    for (int minute = first; minute <= last; ++minute)
        pdus << Deliver(minute);
    return pdus;
}

// The generic modem with locations from 0 unless a test says otherwise.
class SmsCheckTest : public AtMessagingTest
{
protected:
    // The status is passed on as text, so a test can store one that is no number. Messages take
    // locations in the order of the list, which the tests rely on when they name a location in a
    // fault or an expected deletion.
    void Store(QString const& status, QStringList const& pdus)
    {
        for (QString const& pdu : pdus)
            ASSERT_NE(modem_.Control("sms add " + status + " " + pdu).last(), "ERROR");
    }

    // The initializing event comes after the SmsReceived events of the same check, so once it is
    // there the unread messages have been announced too. Deletions may still follow, which is why
    // tests wait for a poll before they look at the store.
    void OpenAndAwaitFirstCheck(QStringList const& readPdus)
    {
        ASSERT_TRUE(Open(AT_DEVICE_MODEL_Unknown));
        ASSERT_TRUE(events_.Await(Initialized(readPdus)));
    }

    // The list ends with a line OK, which is not a message.
    int StoredCount() { return modem_.Control("sms list").size() - 1; }

    // A message as the store assembled it from stored parts, some of them missing.
    QSharedPointer<Message> Parts(QList<int> const& present, int count, unsigned short reference, QString const& id)
    {
        QSharedPointer<Message> message;
        // Part numbers are given from 1, as in the PDUs, while the setters below count from 0.
        // With {1, 2} of 2 the message is whole; with {1, 3} of 3 it is incomplete, and index 1
        // stays unset.
        if (present.size() == count)
        {
            auto whole = QSharedPointer<IncomingSimpleSmsMessage>::create();
            whole->SetPartsCount(static_cast<unsigned char>(count));
            for (int number : present)
                whole->SetPartTimeStamp(static_cast<unsigned char>(number - 1), SmsCheckPartTime);
            message = whole;
        }
        else
        {
            auto incomplete = QSharedPointer<IncomingIncompleteSmsMessage>::create();
            incomplete->SetPartsCount(static_cast<unsigned char>(count));
            for (int number : present)
            {
                // The text itself plays no role in a deletion; setting it marks which parts are
                // there.
                incomplete->SetPart(static_cast<unsigned char>(number - 1), "text");
                incomplete->SetPartTimeStamp(static_cast<unsigned char>(number - 1), SmsCheckPartTime);
            }
            message = incomplete;
        }
        // Sender and time stamp are the same for each message built here. What tells the stored
        // messages apart is the reference, 167 for Part and 258 for PairPart, together with the
        // part numbers.
        message.staticCast<SmsMessage>()->SetMessageReference(reference);
        message->SetAddress(SmsCheckSender);
        message->SetTimeStamp(SmsCheckPartTime);
        message->SetMessageId(id);
        return message;
    }
};

struct SmsCheckCase
{
    char const* name;
    int capacity;
    QStringList read;
    QStringList unread;
    // The complete list in the order raised, so an extra, missing or repeated event fails the
    // case.
    QStringList events;
    // Stored read messages first, then the unread ones, from location 0.
    QList<int> deletedLocations;
};

class SmsFirstCheckTest : public SmsCheckTest, public testing::WithParamInterface<SmsCheckCase>
{
};

TEST_P(SmsFirstCheckTest, HandsOnEachMessageOnceAndKeepsTheSimFromFillingUp)
{
    SmsCheckCase const& check = GetParam();
    // Locations from 0 let the expected deletions be written as plain indexes into the read
    // messages followed by the unread ones.
    ASSERT_TRUE(modem_.Do("set sms.first 0"));
    ASSERT_TRUE(modem_.Do(QString("set sms.capacity %1").arg(check.capacity)));
    Store("1", check.read);
    Store("0", check.unread);
    OpenAndAwaitFirstCheck(check.read);
    // The events are complete before the keep limit has been applied; this wait gives the
    // deletions time to reach the modem.
    AwaitPoll();
    EXPECT_EQ(events_.Get(), check.events);
    QStringList remaining;
    // Works out the locations that should survive. For twelve messages with 0 and 1 deleted that
    // is 2 to 11, ten in number.
    for (int index = 0; index < check.read.size() + check.unread.size(); ++index)
    {
        if (!check.deletedLocations.contains(index))
            remaining << QString::number(index);
    }
    QStringList stored;
    // Each line begins with the location, followed by status and PDU; the closing OK is cut off by
    // the count.
    for (QString const& line : modem_.Control("sms list").mid(0, StoredCount()))
        stored << line.section(' ', 0, 0);
    EXPECT_EQ(stored, remaining);
    // Nothing new: one storage query a check.
    AwaitPoll();
    EXPECT_TRUE(Sent("^AT\\+CMG[RD]").isEmpty()) << modem_.GetJournal().join('\n').toStdString();
    EXPECT_FALSE(log_.ReadAll().contains("the read SMS count is different"));
}

// The expected events run by age and part number, not by location: minute 41 is stored before 40
// but announced after it, and part 2 before part 1. The deletions show the keep limit: ten of
// twelve messages stay in a store for 30, seven of eight in a store for 10, and the oldest go
// first.
INSTANTIATE_TEST_SUITE_P(
    Storage, SmsFirstCheckTest,
    testing::Values(
        SmsCheckCase{"ThreeReadTwoUnread", 20, Delivered(30, 32), {Deliver(41), Deliver(40)},
                     {Received(Deliver(40)), Received(Deliver(41)), Initialized(Delivered(30, 32))}, {}},
        SmsCheckCase{"TwelveOfThirtyLoseTheTwoOldest", 30, Delivered(10, 21), {},
                     {Initialized(Delivered(10, 21))}, {0, 1}},
        SmsCheckCase{"CapacityTenKeepsSeven", 10, {Deliver(5)}, Delivered(20, 26),
                     QStringList{Received(Deliver(20)), Received(Deliver(21)), Received(Deliver(22)),
                                 Received(Deliver(23)), Received(Deliver(24)), Received(Deliver(25)),
                                 Received(Deliver(26)), Initialized({Deliver(5)})},
                     {0}},
        SmsCheckCase{"TwoPartsOfOneMessage", 20, {}, {Part(2), Part(1)},
                     {Received(Part(1)), Received(Part(2)), Initialized({})}, {}}),
    CaseName());

// The read status decides between the two kinds of event in the first check only. A message that
// turns up later is announced as received, even when something else has already read it.
TEST_F(SmsCheckTest, LaterChecksHandOnNewMessagesAndEmptyTheCache)
{
    ASSERT_TRUE(modem_.Do("set sms.first 0"));
    Store("1", {Deliver(30)});
    OpenAndAwaitFirstCheck({Deliver(30)});
    // Stored and already read elsewhere between two checks.
    Store("1", {Deliver(31)});
    ASSERT_TRUE(events_.Await(Received(Deliver(31))));
    ASSERT_TRUE(modem_.Do("sms clear"));
    // A check has to see the empty store before the same PDU is stored again. Without this wait
    // the message could vanish and return between two checks, and the cache would take it for the
    // old one.
    AwaitPoll();
    // The cache is empty: the same message stored again is new.
    Store("1", {Deliver(30)});
    ASSERT_TRUE(events_.Await(Received(Deliver(30))));
    EXPECT_EQ(events_.Get(), (QStringList{Initialized({Deliver(30)}), Received(Deliver(31)), Received(Deliver(30))}));
}

TEST_F(SmsCheckTest, MessageInTheHighestLocationOfAModemCountingFromOne)
{
    ASSERT_TRUE(modem_.Do("set sms.capacity 13"));
    // The location is given explicitly to put the message in the last place. With locations 1 to
    // 13, a walk over 0 to 12 would stop one short and never find it.
    ASSERT_EQ(modem_.Control("sms add 1 " + Deliver(30) + " 13").first(), "13");
    Store("0", {Deliver(31)});
    OpenAndAwaitFirstCheck({Deliver(30)});
    EXPECT_EQ(events_.Get(), (QStringList{Received(Deliver(31)), Initialized({Deliver(30)})}));
    AwaitPoll();
    EXPECT_TRUE(Sent("^AT\\+CMGR").isEmpty());
    EXPECT_FALSE(log_.ReadAll().contains("the read SMS count is different"));
}

struct KeptAsideCase
{
    char const* name;
    QString pdu;
    char const* log;
};

class SmsKeptAsideTest : public SmsCheckTest, public testing::WithParamInterface<KeptAsideCase>
{
};

// Counted, logged without its content, never handed on, never deleted.
TEST_P(SmsKeptAsideTest, PduGivingNoIncomingMessageStaysOnTheSim)
{
    ASSERT_TRUE(modem_.Do("set sms.first 0"));
    ASSERT_TRUE(modem_.Do("set sms.capacity 4"));
    // Stored first, so it takes location 0, ahead of the two messages that can be announced. If it
    // counted as the oldest, the keep limit would reach it first.
    Store("3", {GetParam().pdu});
    Store("1", {Deliver(30)});
    Store("0", {Deliver(31)});
    OpenAndAwaitFirstCheck({Deliver(30)});
    // Two more polls give later checks the opportunity to read, announce or delete the message
    // after all.
    AwaitPoll();
    AwaitPoll();
    EXPECT_EQ(events_.Get(), (QStringList{Received(Deliver(31)), Initialized({Deliver(30)})}));
    EXPECT_TRUE(Sent("^AT\\+CMGR").isEmpty());
    // The keep limit of 1 deletes the older incoming message only.
    EXPECT_EQ(modem_.Control("sms list").first(), "0 3 " + GetParam().pdu);
    // Three were stored and one was deleted. The limit of 1 covers the incoming messages, so the
    // one kept aside remains in addition to the newer of them.
    EXPECT_EQ(StoredCount(), 2);
    QString const log = log_.ReadAll();
    EXPECT_TRUE(log.contains(GetParam().log)) << log.toStdString();
    EXPECT_TRUE(log.contains(QString("AtCommandController: SMS at location 0 is no incoming message (%1 characters), "
                                     "left on the SIM")
                                 .arg(GetParam().pdu.size())));
    EXPECT_FALSE(log.contains("the read SMS count is different"));
}

INSTANTIATE_TEST_SUITE_P(Storage, SmsKeptAsideTest,
                         testing::Values(KeptAsideCase{"SentMessage", Submit(), "left on the SIM"},
                                         KeptAsideCase{"Undecodable", Truncated(), "truncated"}),
                         CaseName());

// An unknown status counts as unread, because the other choice would put the message into the
// initial cache list without announcing it as new.
TEST_F(SmsCheckTest, UnreadableStatusIsHandedOnAsNew)
{
    ASSERT_TRUE(modem_.Do("set sms.first 0"));
    Store("x", {Deliver(30)});
    ASSERT_TRUE(Open(AT_DEVICE_MODEL_Unknown));
    // The list of read messages is empty, yet the event still comes: it marks the end of the first
    // check, not the presence of messages.
    ASSERT_TRUE(events_.Await(Initialized({})));
    EXPECT_EQ(events_.Get(), (QStringList{Received(Deliver(30)), Initialized({})}));
    EXPECT_TRUE(log_.ReadAll().contains("WARN  AtCommandController: SMS status is not a number, taken as unread: x,,"));
}

// Here the modem puts the PDU at the end of the +CMGR line instead of on a line of its own. Both
// messages must still be found, and the count must agree with the storage figures.
TEST_F(SmsCheckTest, APduOnTheHeaderLineIsRead)
{
    ASSERT_TRUE(modem_.Do("set sms.first 0"));
    ASSERT_TRUE(modem_.Do("set sms.pdu-on-header 1"));
    Store("1", {Deliver(30)});
    Store("0", {Deliver(31)});
    OpenAndAwaitFirstCheck({Deliver(30)});
    AwaitPoll();
    EXPECT_EQ(events_.Get(), (QStringList{Received(Deliver(31)), Initialized({Deliver(30)})}));
    EXPECT_FALSE(log_.ReadAll().contains("the read SMS count is different"));
}

TEST_F(SmsCheckTest, FailedReadLeavesTheCheckToTheNextPoll)
{
    ASSERT_TRUE(modem_.Do("set sms.first 0"));
    Store("1", {Deliver(30)});
    // Set before the device is opened, or the first check could read the message before the fault
    // applies.
    ASSERT_TRUE(modem_.Do("fault AT+CMGR=0 cms 500"));
    ASSERT_TRUE(Open(AT_DEVICE_MODEL_Unknown));
    AwaitPoll();
    // The modem reports one message and none could be read, so the check is not complete.
    // Announcing an empty cache now would make the message look new later, when it is in fact an
    // old, read one.
    EXPECT_TRUE(events_.Get().isEmpty());
    EXPECT_TRUE(log_.ReadAll().contains("WARN  AtCommandController: the read SMS count is different from what +CPMS "
                                        "repots: 0, 1"));
    ASSERT_TRUE(modem_.Do("clear-faults"));
    // The first check that succeeds still counts as the first: the message arrives in the initial
    // list and not as received.
    ASSERT_TRUE(events_.Await(Initialized({Deliver(30)})));
}

// A storage as large as a count goes, whose reads all fail: the check walks
// 1,000 locations, and the poll goes on.
TEST_F(SmsCheckTest, HugeStorageWalkEndsAfterAThousandLocations)
{
    // The largest signed 32-bit value. A walk bounded by the capacity alone would take practically
    // forever, and an upper bound computed as capacity plus one would overflow.
    ASSERT_TRUE(modem_.Do("set sms.capacity 2147483647"));
    Store("1", {Deliver(30)});
    ASSERT_TRUE(modem_.Do("fault AT+CMGR=* error"));
    ASSERT_TRUE(Open(AT_DEVICE_MODEL_Unknown));
    // The registration query comes after the SMS check in the poll, so seeing it shows that the
    // walk has ended. The long wait leaves room for a thousand failing reads.
    ASSERT_TRUE(modem_.Await("^AT\\+CGREG\\?$", 100000));
    QStringList const journal = modem_.GetJournal();
    int const check = journal.indexOf("AT+CPMS?");
    // Takes the lines between the first storage query and the first registration query, so reads
    // of a later check are not counted.
    QStringList const reads = journal.mid(check, journal.indexOf("AT+CGREG?") - check).filter("AT+CMGR=");
    EXPECT_EQ(reads.size(), 1000);
    // A thousand reads with 999 as the last one mean that the walk began at 0.
    EXPECT_EQ(reads.value(999), "AT+CMGR=999");
}

// Silent reads cost their time-out each: a close ends the walk between two.
TEST_F(SmsCheckTest, CloseInterruptsTheWalk)
{
    ASSERT_TRUE(modem_.Do("set sms.capacity 2147483647"));
    Store("1", {Deliver(30)});
    ASSERT_TRUE(modem_.Do("fault AT+CMGR=* silence"));
    ASSERT_TRUE(Open(AT_DEVICE_MODEL_Unknown));
    // The second read is under way, so the close arrives in the middle of the walk and not before
    // it.
    ASSERT_TRUE(modem_.Await("^AT\\+CMGR=1$"));
    controller_->CloseDevice(true);
    EXPECT_EQ(controller_->GetOperationState(), AT_DEVICE_OPERATION_STATE_Closed);
    // Locations 0 and 1 have been asked for by now; one more read may slip out before the close
    // takes effect.
    EXPECT_LE(Sent("^AT\\+CMGR=").size(), 3);
    // At most the read under way when the close came.
    EXPECT_LE(log_.ReadAll().count(QRegularExpression("AT\\+CMGR=\\d+: writing to COM port failed")), 1);
}

TEST_F(SmsCheckTest, KeepLimitDeletionThatFailsIsTriedAgain)
{
    ASSERT_TRUE(modem_.Do("set sms.first 0"));
    ASSERT_TRUE(modem_.Do("set sms.capacity 10"));
    // Eight messages in a store for ten is one above the seven that are kept, so the oldest, at
    // location 0, is due for deletion.
    Store("1", Delivered(30, 37));
    ASSERT_TRUE(modem_.Do("fault AT+CMGD=* error"));
    OpenAndAwaitFirstCheck(Delivered(30, 37));
    // Removes the reads and the first deletion attempt from the journal; what it shows from here
    // on belongs to later checks.
    ASSERT_TRUE(modem_.Do("journal-clear"));
    // Tried at every check, nothing read again.
    ASSERT_TRUE(modem_.Await("^AT\\+CMGD=0$"));
    AwaitPoll();
    ASSERT_TRUE(modem_.Await("^AT\\+CMGD=0$"));
    EXPECT_TRUE(Sent("^AT\\+CMGR").isEmpty());
    QStringList deletions = Sent("^AT\\+CMGD=");
    // How many attempts fit into the wait depends on timing. What matters is that no other
    // location is tried in place of the one that fails.
    deletions.removeDuplicates();
    EXPECT_EQ(deletions, QStringList{"AT+CMGD=0"});
    EXPECT_TRUE(log_.ReadAll().contains("WARN  AtCommandController: SMS at location 0 was not deleted, kept in the cache"));
    ASSERT_TRUE(modem_.Do("clear-faults"));
    AwaitPoll();
    AwaitPoll();
    // With the fault gone the pending deletion succeeds, and eight become seven. The keep limit
    // raises no event of its own, as the next line confirms.
    EXPECT_EQ(StoredCount(), 7);
    EXPECT_EQ(events_.Get(), QStringList{Initialized(Delivered(30, 37))});
}

TEST_F(SmsCheckTest, UserDeletionRemovesTheStoredPartsInPartOrder)
{
    ASSERT_TRUE(modem_.Do("set sms.first 0"));
    // The stored order is mixed on purpose. The locations are 0 for PairPart(2), 1 for Part(3), 2
    // for PairPart(1), 3 for Part(2) and 4 for Part(1), so deletion by part cannot be mistaken for
    // deletion by location.
    Store("1", {PairPart(2), Part(3), PairPart(1), Part(2), Part(1)});
    OpenAndAwaitFirstCheck({Part(1), Part(2), Part(3), PairPart(1), PairPart(2)});
    ASSERT_TRUE(modem_.Do("journal-clear"));
    controller_->DeleteMessageFromCache(Parts({1, 2}, 2, 258, "pair"));
    ASSERT_TRUE(events_.Await("MessageDeletedFromCache(pair)"));
    // Part 1 lies at location 2 and part 2 at location 0, hence the falling numbers.
    EXPECT_EQ(Sent("^AT\\+CMGD="), (QStringList{"AT+CMGD=2", "AT+CMGD=0"}));
    // Parts 1 and 3 of an incomplete message of three.
    ASSERT_TRUE(modem_.Do("journal-clear"));
    controller_->DeleteMessageFromCache(Parts({1, 3}, 3, 167, "incomplete"));
    ASSERT_TRUE(events_.Await("MessageDeletedFromCache(incomplete)"));
    EXPECT_EQ(Sent("^AT\\+CMGD="), (QStringList{"AT+CMGD=4", "AT+CMGD=1"}));
    // Nothing of it cached any more: nothing to send, the event all the same.
    ASSERT_TRUE(modem_.Do("journal-clear"));
    controller_->DeleteMessageFromCache(Parts({1, 2}, 2, 258, "again"));
    ASSERT_TRUE(events_.Await("MessageDeletedFromCache(again)"));
    AwaitPoll();
    EXPECT_TRUE(Sent("^AT\\+CMG[RD]").isEmpty());
    // Part 2 of the longer message was not among the parts asked for, so it stays at location 3,
    // where it was stored.
    EXPECT_EQ(modem_.Control("sms list"), (QStringList{"3 1 " + Part(2), "OK"}));
}

TEST_F(SmsCheckTest, UserDeletionThatFailsRaisesNothingAndCanBeAskedAgain)
{
    ASSERT_TRUE(modem_.Do("set sms.first 0"));
    Store("1", {Part(1), Part(2)});
    OpenAndAwaitFirstCheck({Part(1), Part(2)});
    // Only the second part fails. The first, at location 0, is deleted, which leaves the message
    // half removed.
    ASSERT_TRUE(modem_.Do("fault AT+CMGD=1 error"));
    controller_->DeleteMessageFromCache(Parts({1, 2}, 2, 167, "first"));
    ASSERT_TRUE(modem_.Await("^AT\\+CMGD=1$"));
    AwaitPoll();
    AwaitPoll();
    // The event would tell the user that the message is gone, so it must not come while a part is
    // still stored.
    EXPECT_EQ(events_.Get(), QStringList{Initialized({Part(1), Part(2)})});
    ASSERT_TRUE(modem_.Do("clear-faults"));
    ASSERT_TRUE(modem_.Do("journal-clear"));
    controller_->DeleteMessageFromCache(Parts({1, 2}, 2, 167, "again"));
    ASSERT_TRUE(events_.Await("MessageDeletedFromCache(again)"));
    // The part already deleted has left the cache, so the repeated request sends the remaining
    // deletion alone.
    EXPECT_EQ(Sent("^AT\\+CMGD="), QStringList{"AT+CMGD=1"});
    EXPECT_EQ(StoredCount(), 0);
}

TEST_F(SmsCheckTest, DeletionOutsideReadyIsDropped)
{
    controller_->DeleteMessageFromCache(Parts({1, 2}, 2, 167, "early"));
    // With the SIM waiting for its PIN the device opens but does not become ready, the second
    // state in which a deletion must be dropped.
    ASSERT_TRUE(modem_.Do("set sim pin"));
    ASSERT_TRUE(Open(AT_DEVICE_MODEL_Unknown));
    controller_->DeleteMessageFromCache(Parts({1, 2}, 2, 167, "locked"));
    ASSERT_TRUE(modem_.Do("journal-clear"));
    // The repeated PIN query shows that the controller is still cycling. After two rounds, a
    // deletion that had been queued and not dropped would have reached the modem.
    ASSERT_TRUE(modem_.Await("^AT\\+CPIN\\?$"));
    ASSERT_TRUE(modem_.Do("journal-clear"));
    ASSERT_TRUE(modem_.Await("^AT\\+CPIN\\?$"));
    EXPECT_TRUE(events_.Get().filter("MessageDeletedFromCache").isEmpty());
    EXPECT_TRUE(Sent("^AT\\+CMGD").isEmpty());
}

// The next poll an hour away: what comes before it came through the +CMTI the
// fake modem sends once the controller asked for it.
class SmsIndicationTest : public SmsCheckTest
{
protected:
    void SetUp() override
    {
        SmsCheckTest::SetUp();
        // Comes after the base SetUp and before a test opens the device. The second figure is in
        // milliseconds: 3600 * 1000 is one hour.
        AtTimeBase::Default = AtTimeBase(50, 3600 * 1000);
    }
};

TEST_F(SmsIndicationTest, AnnouncedMessageIsReadWithoutWaitingForThePoll)
{
    ASSERT_TRUE(modem_.Do("set sms.first 0"));
    ASSERT_TRUE(Open(AT_DEVICE_MODEL_Unknown));
    ASSERT_TRUE(modem_.Do("journal-clear"));
    Store("0", {Deliver(40)});
    ASSERT_TRUE(events_.Await(Received(Deliver(40))));
    // The signal query belongs to the regular poll, so its absence shows that the announcement
    // alone caused the read.
    EXPECT_TRUE(Sent("^AT\\+CSQ$").isEmpty()) << "a poll ran";
    EXPECT_EQ(Sent("^AT\\+CPMS\\?$").size(), 1);
}

TEST_F(SmsIndicationTest, FloodOfAnnouncementsSharesOneCheck)
{
    int const floodLines = 200;
    ASSERT_TRUE(modem_.Do("set sms.first 0"));
    ASSERT_TRUE(Open(AT_DEVICE_MODEL_Unknown));
    ASSERT_TRUE(modem_.Do("journal-clear"));
    Store("0", {Deliver(40)});
    QStringList flood;
    for (int i = 0; i < floodLines; ++i)
        flood << "+CMTI: \"SM\",0";
    // The USSD line is handled after every announcement before it: by then each
    // check they asked for has been queued.
    ASSERT_TRUE(modem_.Do("send " + flood.join(" | ") + " | +CUSD: 0,\"Hi\",15"));
    ASSERT_TRUE(events_.Await("UssdReceived(Hi,0,15,)"));
    // This request queues up behind the checks, so once its command is seen no check of the burst
    // is outstanding and the counts below are final.
    controller_->RetrieveNetworkList();
    ASSERT_TRUE(modem_.Await("^AT\\+COPS=\\?$"));
    // A second check finds the message in the cache and does not announce it again.
    EXPECT_EQ(events_.Get().filter("SmsReceived").size(), 1);
    // One check for the burst; a second when the pty hands the burst over in two reads.
    EXPECT_LE(Sent("^AT\\+CPMS\\?$").size(), 2) << modem_.GetJournal().join('\n').toStdString();
}

} // namespace
