// The kit-bound device reading the modem's messages by kind, deleting the
// complete ones, and handing outgoing SMS to the kit.
#include "tests/ModemLink/Network/Private/VadApi/VadApiFixture.h"

#include "Basis/Network/Messages/IncomingSmsMessages.h"
#include "Basis/Network/Messages/OutgoingSmsMessages.h"

#include <functional>

using namespace Zorv;
using namespace Zorv::Network;
using namespace Zorv::Testing;

namespace {

// The storage number the notices carry. The device passes it back to the kit when it reads and
// deletes, which is why the expected calls start with 3.
constexpr unsigned long SimStorage = 3;
constexpr unsigned long NewMessageKind = 0;
constexpr unsigned long StatusReportKind = 1;

// Keeps the received message objects next to the text events of the base fixture, so that a test
// can check fields the text leaves out, such as the time stamps.
class VadApiSmsTest : public VadApiLinkFixture
{
public:
    VadApiSmsTest()
    {
        // This handler is added to the one the base constructor registered, so both see each
        // message. The lock is needed because the event may arrive on a thread other than the
        // test's.
        manager.MessageReceived.Add([this](DEVICE_KIND, MessagePointer message) {
            System::CriticalSectionLock guard(receivedLock);
            received << message;
        });
    }

    // Calls the callback the device gave the kit, so the device must be started first. The lambda
    // copies its values and does not depend on this frame.
    void RaiseNewSms(unsigned long kind, unsigned long index)
    {
        ZtNewSmsCallback const callback = kit.newSmsCallback;
        FakeVadKit::RunOnKitThread([=] { callback(SimStorage, kind, index); });
    }

    // The address is written with spaces and dashes on purpose: the kit is expected to get it as
    // +79001234567. The report flag is on by default, and a test that wants none switches it off.
    static QSharedPointer<Messages::OutgoingSmsMessage> Outgoing(QString const& id, QString const& text)
    {
        QSharedPointer<Messages::OutgoingSmsMessage> message(new Messages::OutgoingSmsMessage);
        message->SetMessageId(id);
        message->SetAddress("+7 900 123-45-67");
        message->SetContent(text);
        message->SetStatusReportRequired(true);
        message->SetLabel("Mum");
        return message;
    }

    System::CriticalSection receivedLock;
    QList<MessagePointer> received;
};

struct NewSmsCase
{
    char const* name;
    unsigned long kind;
    sms_info record;
    // Runs after the record is stored and before the calls are cleared, so it can prepare a
    // failure of the read that follows.
    std::function<void(FakeVadKit&)> script;
    QStringList events;
    // True when the device is to delete the message from the store after reading it; false when
    // the record must still be there.
    bool isDeleted;
};

// Builds a report whose status travels as the first character of the text. The reference 0x10077
// is wider than 16 bits; its low 16 bits are 0x77, hence the "ref 119" in the expected events.
sms_info StatusReportRecord(wchar_t status)
{
    sms_info record = SmsRecord(QString(), "+79001234567");
    record.text[0] = status;
    record.reference = 0x10077;
    return record;
}

TEST_F(VadApiSmsTest, ANewMessageNoticeReadsTheMessageRaisesItByKindAndDeletesItWhenComplete)
{
    auto const none = [](FakeVadKit&) {};
    // Deletion follows the part counts: 3 of 3 and 0 of 0 are deleted, while 2 of 3 stays and its
    // text ends in question marks for what is missing. A failing read raises nothing and deletes
    // nothing. The backslashes between the question marks keep the compiler from reading a
    // trigraph.
    NewSmsCase const cases[] = {
        {"status report, delivered", StatusReportKind, StatusReportRecord(0), none,
         {"received IncomingSmsStatusReport +79001234567 '' ref 119 status 0"}, true},
        {"status report, failed", StatusReportKind, StatusReportRecord(70), none,
         {"received IncomingSmsStatusReport +79001234567 '' ref 119 status 70"}, true},
        {"status report, status beyond an octet", StatusReportKind, StatusReportRecord(0x1234), none,
         {"received IncomingSmsStatusReport +79001234567 '' ref 119 status 255"}, true},
        {"single part", NewMessageKind, SmsRecord("Hello", "+79001234567"), none,
         {"received IncomingSimpleSms +79001234567 'Hello'"}, true},
        {"3 of 3", NewMessageKind, SmsRecord("Hello world", "+79001234567", 3, 3), none,
         {"received IncomingIncompleteSms +79001234567 'Hello world' 3/3 ref 12"}, true},
        {"2 of 3", NewMessageKind, SmsRecord("Hello", "+79001234567", 2, 3), none,
         {"received IncomingIncompleteSms +79001234567 'Hello?\?\?' 2/3 ref 12"}, false},
        {"0 of 0", NewMessageKind, SmsRecord("Hi", "900", 0, 0), none,
         {"received IncomingIncompleteSms 900 'Hi' 0/0 ref 12"}, true},
        {"text beyond the basic plane", NewMessageKind, SmsRecord(QString::fromUtf8("Привет \xF0\x9F\x98\x80"), "900"),
         none, {QString::fromUtf8("received IncomingSimpleSms 900 'Привет \xF0\x9F\x98\x80'")}, true},
        {"a failing read", NewMessageKind, SmsRecord("Hello", "900"),
         [](FakeVadKit& k) { k.Queue("ZT_GetSMS_Http", UNI_ERROR_BK_FAIL); }, {}, false},
    };
    StartWithModem();
    for (NewSmsCase const& c : cases)
    {
        SCOPED_TRACE(c.name);
        // One device serves all the cases, and an incomplete or unread message stays in slot 12,
        // so the store is emptied before the next record goes in.
        kit.storedSms.clear();
        kit.StoreSms(12, c.record);
        c.script(kit);
        kit.ClearCalls();
        RaiseNewSms(c.kind, 12);
        // Taking the events waits for the device's worker, so this must come before the checks of
        // the calls and of the store.
        EXPECT_EQ(TakeEvents().join("\n").toStdString(), c.events.join("\n").toStdString());
        EXPECT_EQ(kit.Calls().first(), "ZT_GetSMS_Http 3 12");
        EXPECT_EQ(kit.Calls().contains("ZT_DeleteSMS 3 12 0"), c.isDeleted);
        EXPECT_EQ(kit.storedSms.count(12), c.isDeleted ? 0u : 1u);
    }
    EXPECT_TRUE(log.ReadAll().contains("VadApiDevice::NewSmsRoutine(storageType = 3, SmsType = 0, index = 12)"));
    // 4660 is the 0x1234 of the third case: a status that does not fit an octet is read as 255 and
    // leaves a warning.
    EXPECT_TRUE(log.ReadAll().contains("WARN  VadApiDevice: status report with status 4660 read as 255"));
}

TEST_F(VadApiSmsTest, AMessageCarriesItsTimeStampAndTheDeviceId)
{
    StartWithModem();
    kit.StoreSms(4, SmsRecord("Hello", "900"));
    RaiseNewSms(NewMessageKind, 4);
    TakeEvents();
    // The handler fills the list under the same lock. TakeEvents has already let the worker
    // finish, so the message is there by now.
    System::CriticalSectionLock guard(receivedLock);
    ASSERT_EQ(received.size(), 1);
    // The cast checks nothing at run time; it holds because a record stored without part counts is
    // raised as a simple SMS.
    auto const message = received.first().staticCast<Messages::IncomingSimpleSmsMessage>();
    System::DateTime const stamp(true, 2026, 12, 18, 9, 30, 5);
    EXPECT_EQ(message->GetTimeStamp().GetSeconds(), stamp.GetSeconds());
    EXPECT_EQ(message->GetPartsCount(), 1);
    EXPECT_EQ(message->GetPartTimeStamp(0).GetSeconds(), stamp.GetSeconds());
    // Checked apart from the comparison below, which two empty ids would also pass.
    EXPECT_FALSE(message->GetDeviceId().isEmpty());
    EXPECT_EQ(message->GetDeviceId(), device->GetDeviceInfo().GetDeviceId());
}

TEST_F(VadApiSmsTest, AfterThePinCheckTheConfiguredStoreIsReadThroughItsIndexList)
{
    kit.smsSettings.newMessageStore = 1;
    kit.StoreSms(7, SmsRecord("first", "900"));
    kit.StoreSms(9, SmsRecord("second", "900", 1, 2));
    // Start is used instead of StartWithModem because the latter makes the first pass itself and
    // drops its events, and that pass is the one under test.
    Start();
    kit.ClearCalls();
    device->Poll();
    QStringList events = TakeEvents();
    EXPECT_EQ(events.filter("received").join("\n"), (QStringList{"received IncomingSimpleSms 900 'first'",
                                                      "received IncomingIncompleteSms 900 'second?\?\?' 1/2 ref 9"})
                                                         .join("\n"));
    // The filter is case-sensitive, so ZT_GetSmsStorebility is not in this list and is counted
    // separately below. Message 7 is deleted before 9 is read; 9 is part 1 of 2, so no deletion is
    // expected for it here.
    QStringList const sms = kit.Calls().filter("SMS");
    EXPECT_EQ(sms.mid(0, 5), (QStringList{"ZT_GetSMSConfig", "ZT_GetSMSIndexList 1 255", "ZT_GetSMS_Http 1 7",
                                          "ZT_DeleteSMS 1 7 0", "ZT_GetSMS_Http 1 9"}));
    EXPECT_EQ(kit.CountOf("ZT_GetSmsStorebility 1"), 1);
    EXPECT_TRUE(log.ReadAll().contains("VadApiDevice::Invoker_ReadSmsConfig()"));
    EXPECT_TRUE(log.ReadAll().contains("VadApiDevice::Invoker_CheckNewSms()"));

    // Later passes read nothing by themselves.
    kit.ClearCalls();
    device->Poll();
    EXPECT_EQ(kit.CountOf("ZT_GetSMSIndexList"), 0);
}

TEST_F(VadApiSmsTest, AStoreOfThreeHundredMessagesIsReadToTheListsRoomAndTheRestWaits)
{
    // Indexes 0 to 299 are stored. One list call has room for 255 of them, so 0 to 254 are read
    // and deleted, and the 45 from 255 to 299 stay.
    for (unsigned long index = 0; index < 300; ++index)
        kit.StoreSms(index, SmsRecord(QString("message %1").arg(index), "900"));
    Start();
    device->Poll();
    EXPECT_EQ(TakeEvents().filter("received").size(), 255);
    EXPECT_EQ(kit.Calls().filter("ZT_GetSMSIndexList"), QStringList{"ZT_GetSMSIndexList 3 255"});
    EXPECT_EQ(kit.storedSms.size(), 45u);
    EXPECT_EQ(kit.storedSms.begin()->first, 255u);
}

struct SmsCheckCase
{
    char const* name;
    std::function<void(FakeVadKit&)> script;
    int listCalls;
    // The log line the failure must leave, or null when the case expects none in particular.
    char const* line;
};

class VadApiSmsCheckTest : public VadApiSmsTest, public testing::WithParamInterface<SmsCheckCase>
{
};

TEST_P(VadApiSmsCheckTest, AFailureEndsTheCheckOfStoredMessages)
{
    // Stored before the script runs, since the empty-store script removes it again. In the other
    // cases a message is waiting, so the absence of reads comes from the failure.
    kit.StoreSms(1, SmsRecord("kept", "900"));
    GetParam().script(kit);
    Start();
    device->Poll();
    TakeEvents();
    EXPECT_EQ(kit.CountOf("ZT_InitSmsService"), 1);
    EXPECT_EQ(kit.CountOf("ZT_GetSMS_Http"), 0);
    EXPECT_EQ(kit.CountOf("ZT_GetSMSIndexList"), GetParam().listCalls);
    if (GetParam().line != nullptr)
    {
        EXPECT_TRUE(log.ReadAll().contains(GetParam().line));
    }
}

// The cases follow the order of the check: configuration, state of the store, index list. A
// failure in the first two, or an empty store, ends it before the list is asked for; a refused
// list counts as one call.
INSTANTIATE_TEST_SUITE_P(
    Failures, VadApiSmsCheckTest,
    testing::Values(
        SmsCheckCase{"empty store", [](FakeVadKit& k) { k.storedSms.clear(); }, 0, nullptr},
        SmsCheckCase{"configuration unread",
                     [](FakeVadKit& k) { k.SetResult("ZT_GetSMSConfig", UNI_ERROR_NOT_INITIALIZED); }, 0,
                     "ERROR VadApiDevice: Cannot check new SMSes. Config not read"},
        SmsCheckCase{"store unreadable", [](FakeVadKit& k) { k.SetResult("ZT_GetSmsStorebility", UNI_ERROR_BK_FAIL); },
                     0, "ERROR VadApiDevice: ZT_GetSmsStorebility returned an error: 19 (UNI_ERROR_BK_FAIL)"},
        SmsCheckCase{"list refused", [](FakeVadKit& k) { k.SetResult("ZT_GetSMSIndexList", UNI_ERROR_BK_FAIL); }, 1,
                     nullptr}),
    [](testing::TestParamInfo<SmsCheckCase> const& info) {
        // GoogleTest accepts only letters, digits and underscores in these names, so "empty store"
        // becomes "empty_store". A new case needs a unique name without other punctuation.
        return QString(info.param.name).replace(' ', '_').toStdString();
    });

TEST_F(VadApiSmsTest, AClassZeroMessageIsRaisedFromTheKitsThreadWithoutTouchingTheModem)
{
    StartWithModem();
    ZtClass0SmsCallback const callback = kit.class0SmsCallback;
    sms_info record = SmsRecord("Flash", "900");
    // The record is handed over by pointer, so there is nothing to read from the modem or delete.
    // The null call that follows is logged but raises no event, hence two log lines and one event.
    FakeVadKit::RunOnKitThread([&] { callback(&record); });
    FakeVadKit::RunOnKitThread([&] { callback(nullptr); });
    EXPECT_EQ(TakeEvents(), QStringList{"received IncomingSimpleSms 900 'Flash'"});
    EXPECT_TRUE(kit.Calls().isEmpty());
    EXPECT_EQ(log.ReadAll().count("VadApiDevice::NewClass0SmsRoutine()"), 2);
}

TEST_F(VadApiSmsTest, SendingRaisesStartedThenTheKitsReferenceOrAFailure)
{
    StartWithModem();
    // 0x1002A is 65578: the reference reaches the event whole, not cut to 16 bits.
    kit.smsReference = 0x1002A;
    device->SendMessage(Outgoing("m1", "Hello"));
    EXPECT_EQ(TakeEvents(), (QStringList{"started m1 parts 1", "sent m1 65578"}));
    EXPECT_EQ(kit.Calls(), (QStringList{"ZT_SetSMSConfig report 1", "ZT_SendSMS_Http 5 'Hello' '+79001234567' 1"}));
    EXPECT_TRUE(log.ReadAll().contains("VadApiDevice::SendMessage(kind = MESSAGE_KIND_OutgoingSms, messageId = m1)"));

    // Two parts by the codec's count, no report asked, the reference left unwritten.
    kit.ClearCalls();
    kit.isSmsReferenceWritten = false;
    // In the GSM 7-bit alphabet one SMS holds 160 characters and a part of a longer one 153, so
    // 200 letters take two parts.
    auto message = Outgoing("m2", QString(200, 'a'));
    message->SetStatusReportRequired(false);
    device->SendMessage(message);
    EXPECT_EQ(TakeEvents(), (QStringList{"started m2 parts 2", "sent m2 0"}));
    EXPECT_EQ(kit.Calls().first(), "ZT_SetSMSConfig report 0");

    // The refusal comes after the started event, and the failure is reported with code 0 instead
    // of the kit's error.
    kit.Queue("ZT_SendSMS_Http", UNI_ERROR_BK_SEND_ERROR);
    device->SendMessage(Outgoing("m3", "Hello"));
    EXPECT_EQ(TakeEvents(), (QStringList{"started m3 parts 1", "not sent m3 0"}));
}

TEST_F(VadApiSmsTest, WithoutTheConfigurationTheSmsIsSentAsItIs)
{
    // Set before the start, because the configuration is read during start-up. The failure costs
    // the report switch, not the message itself.
    kit.SetResult("ZT_GetSMSConfig", UNI_ERROR_NOT_INITIALIZED);
    StartWithModem();
    device->SendMessage(Outgoing("m1", "Hello"));
    EXPECT_EQ(TakeEvents(), (QStringList{"started m1 parts 1", "sent m1 0"}));
    EXPECT_EQ(kit.CountOf("ZT_SetSMSConfig"), 0);
    EXPECT_TRUE(log.ReadAll().contains("ERROR VadApiDevice: Cannot enable/disable delivery report. Config not read"));
    EXPECT_TRUE(log.ReadAll().contains("ERROR VadApiDevice: ZT_GetSMSConfig returned an error: 33"));
}

TEST_F(VadApiSmsTest, AMessageTheDeviceCannotSendFailsAtOnceWithoutAKitCall)
{
    StartWithModem();
    QSharedPointer<Messages::OutgoingPartialSmsMessage> part(new Messages::OutgoingPartialSmsMessage);
    part->SetMessageId("p1");
    device->SendMessage(part);
    // No started event comes first: the kind is refused before the sending begins.
    EXPECT_EQ(TakeEvents(), QStringList{"not sent p1 0"});
    EXPECT_TRUE(log.ReadAll().contains("ERROR VadApiDevice: Unsupported message kind"));

    for (DEVICE_STATE const state : {DEVICE_STATE_Absent, DEVICE_STATE_PermissionDenied})
    {
        device->SetDeviceState(state);
        // Drops the event of the state change, so that the next check sees just the outcome of the
        // sending.
        TakeEvents();
        device->SendMessage(Outgoing("m1", "Hello"));
        EXPECT_EQ(TakeEvents(), QStringList{"not sent m1 0"});
    }
    EXPECT_EQ(kit.CountOf("ZT_SendSMS_Http"), 0);
}

} // namespace
