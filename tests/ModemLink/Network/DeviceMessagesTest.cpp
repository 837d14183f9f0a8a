/*
 * Drives a fake device through its public message calls and checks the events and raw calls that
 * follow. The event handlers write "started:" and "failed:" entries into the same list as the
 * fake's raw calls, so one list comparison proves both what happened and in which order. Outgoing
 * tests go from SendMessage to the raw call or the failure, and incoming tests push raw USSD text
 * or a PDU in and look at the message that comes out. The fixture leaves the device ready and able
 * to send, and a test that needs a refusal changes that before it sends.
 */
#include "Basis/Network/Messages/OutgoingSmsMessages.h"
#include "Basis/Network/Messages/UssdMessages.h"
#include "tests/support/FakeDevice.h"
#include "tests/support/CaseName.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

using namespace Zorv::Network;
using namespace Zorv::Network::Messages;
using Zorv::Testing::CaseName;
using Zorv::Testing::FakeDevice;
using Zorv::Testing::LogCapture;

namespace {

// A device that is not started: its events arrive at once, in order with its raw calls.
class DeviceMessagesTest : public testing::Test
{
protected:
    // The device is given the manager's address, so the manager must be declared first: members
    // are built in declaration order and destroyed in reverse.
    DeviceMessagesTest() : manager(DeviceManager::SignalThresholdsDelegate()), device(&manager, DEVICE_KIND_ComPort)
    {
        // These settings let a send reach the raw call. RefusalCase takes them away in turn, so
        // weakening one here would make the sending tests fail for the wrong reason.
        device.supports3gpp = true;
        device.recordRaw = true;
        device.SetDeviceState(DEVICE_STATE_Ready);
        DeviceInfo info;
        info.supportedNetworkTechnologies = NETWORK_TECHNOLOGY_3g;
        info.imsi = "250011234567890";
        device.SetDeviceInfo(info);
        // The message is kept for checks on its fields, while its id goes into rawCalls to fix its
        // place among the raw calls.
        device.MessageSendingStarted.Add([this](DEVICE_KIND, Device::MessagePointer message) {
            started << message;
            device.rawCalls << "started:" + message->GetMessageId();
        });
        // The failure event carries an id and not the message. For an SMS it is the message id,
        // for a USSD request the chat id.
        device.MessageSendingFailed.Add(
            [this](DEVICE_KIND, QString id, int) { device.rawCalls << "failed:" + id; });
        device.MessageReceived.Add([this](DEVICE_KIND, Device::MessagePointer message) { received << message; });
    }

    // The reference and the label are set on purpose, so that a test can see what the device does
    // with values the caller supplied: ShortSmsIsSentWholeInOnePdu expects the label to be gone
    // from the message that is sent.
    static QSharedPointer<Message> Sms(QString const& text)
    {
        QSharedPointer<OutgoingSmsMessage> sms(new OutgoingSmsMessage);
        sms->SetAddress("+79001234567");
        sms->SetContent(text);
        sms->SetStatusReportRequired(true);
        sms->SetMessageReference(999);
        sms->SetLabel("label");
        return sms;
    }

    DeviceManager manager;
    FakeDevice device;
    QList<Device::MessagePointer> started;
    QList<Device::MessagePointer> received;
};

TEST_F(DeviceMessagesTest, ShortSmsIsSentWholeInOnePdu)
{
    QSharedPointer<Message> const sms = Sms("hello");
    device.SendMessage(sms);
    QString const id = sms->GetMessageId();
    // A one-part SMS is announced once and sent under the caller's own message id, with no
    // separate announcement for a part.
    EXPECT_EQ(device.rawCalls, QStringList({"started:" + id, "sms:" + id}));
    auto const sent = device.rawMessages.first().dynamicCast<OutgoingSmsMessage>();
    ASSERT_FALSE(sent.isNull());
    EXPECT_EQ(sent->GetPartsCount(), 1);
    EXPECT_EQ(sent->GetSendingStatus(), MESSAGE_SENDING_STATUS_Sending);
    EXPECT_EQ(sent->GetDeviceId(), device.GetDeviceInfo().GetDeviceId());
    EXPECT_TRUE(sent->IsStatusReportRequired());
    EXPECT_TRUE(sent->GetLabel().isEmpty());
    // The announced object and the sent one are different, and the caller's message still has the
    // status New below. Changing one of them therefore cannot disturb the others.
    EXPECT_NE(started.first().data(), sent.data());
    EXPECT_EQ(sms->GetSendingStatus(), MESSAGE_SENDING_STATUS_New);
}

TEST_F(DeviceMessagesTest, LongSmsIsAnnouncedWholeThenPartByPart)
{
    // In the GSM 7-bit alphabet a single SMS holds 160 characters, so 200 need two parts. That
    // gives three announcements: the whole message first, then each part.
    device.SendMessage(Sms(QString(200, 'a')));
    ASSERT_EQ(started.size(), 3);
    auto const whole = started[0].dynamicCast<OutgoingSmsMessage>();
    ASSERT_FALSE(whole.isNull());
    EXPECT_EQ(whole->GetPartsCount(), 2);
    // For two parts the list grows to five entries: the whole message, then an announcement and a
    // raw send for part 1, and the same pair for part 2. The whole message has no "sms:" entry of
    // its own.
    QStringList expected{"started:" + whole->GetMessageId()};
    for (int i = 1; i < 3; ++i)
    {
        auto const part = started[i].dynamicCast<OutgoingPartialSmsMessage>();
        ASSERT_FALSE(part.isNull());
        EXPECT_EQ(part->GetParentMessageId(), whole->GetMessageId());
        EXPECT_EQ(part->GetMessageReference(), whole->GetMessageReference());
        EXPECT_NE(part->GetMessageId(), whole->GetMessageId());
        // A part is announced without text. What ties it to the message is the parent id and the
        // shared reference.
        EXPECT_TRUE(part->GetContent().isEmpty());
        expected << "started:" + part->GetMessageId() << "sms:" + part->GetMessageId();
    }
    EXPECT_NE(started[1]->GetMessageId(), started[2]->GetMessageId());
    EXPECT_EQ(device.rawCalls, expected);
}

TEST_F(DeviceMessagesTest, SmsTheCodecCannotEncodeEndsAsFailed)
{
    // This makes 8320 characters, more than the codec accepts. The message is already announced
    // when encoding fails, so the failure must follow to close it, and no raw send appears in
    // between.
    QSharedPointer<Message> const sms = Sms(QString(160 * 52, 'a'));
    device.SendMessage(sms);
    QString const id = sms->GetMessageId();
    EXPECT_EQ(device.rawCalls, QStringList({"started:" + id, "failed:" + id}));
    EXPECT_EQ(started.first().dynamicCast<OutgoingSmsMessage>()->GetPartsCount(), 0);
}

struct RefusalCase
{
    std::string name;
    bool supports3gpp;
    DEVICE_STATE state;
    // When false, the fake records no raw send. The device has announced the message by then, so
    // this is the row that expects both events.
    bool recordRaw;
    MESSAGE_KIND kind;
    // Tells whether the refusal comes after MessageSendingStarted. A refusal by state, features or
    // kind comes before it and leaves the failure alone in the list.
    bool announced;
};

class SendingRefusalTest : public DeviceMessagesTest, public testing::WithParamInterface<RefusalCase>
{
};

// A message that cannot be sent is failed, never left as being sent.
TEST_P(SendingRefusalTest, EndsWithTheSendingFailedEvent)
{
    device.supports3gpp = GetParam().supports3gpp;
    device.recordRaw = GetParam().recordRaw;
    device.SetDeviceState(GetParam().state);
    // The partial SMS kind is refused when handed in directly, although the device itself
    // announces such messages when it splits a long SMS.
    QSharedPointer<Message> const message =
        GetParam().kind == MESSAGE_KIND_OutgoingSms ? Sms("hi") : Message::Create(GetParam().kind);
    // A USSD request fails under its chat id, which waits for the reply.
    bool const isUssd = GetParam().kind == MESSAGE_KIND_OutgoingUssd;
    if (isUssd)
        message.staticCast<OutgoingUssdMessage>()->SetChatId("chat-1");
    device.SendMessage(message);
    QString const id = message->GetMessageId();
    QStringList expected;
    if (GetParam().announced)
        expected << "started:" + id;
    expected << "failed:" + (isUssd ? QString("chat-1") : id);
    // Comparing the whole list also proves that the failure is raised just once and that no raw
    // call was recorded.
    EXPECT_EQ(device.rawCalls, expected);
}

// Each row spoils one condition and leaves the others good, except that the kind varies too. The
// last argument supplies the case names, which googletest requires to be unique and made of
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, SendingRefusalTest,
    testing::Values(
        RefusalCase{"No3gppFeatures", false, DEVICE_STATE_Ready, true, MESSAGE_KIND_OutgoingSms, false},
        RefusalCase{"UssdWithout3gppFeatures", false, DEVICE_STATE_Ready, true, MESSAGE_KIND_OutgoingUssd, false},
        RefusalCase{"DeviceAbsent", true, DEVICE_STATE_Absent, true, MESSAGE_KIND_OutgoingSms, false},
        RefusalCase{"UssdDeviceAbsent", true, DEVICE_STATE_Absent, true, MESSAGE_KIND_OutgoingUssd, false},
        RefusalCase{"PermissionDenied", true, DEVICE_STATE_PermissionDenied, true, MESSAGE_KIND_OutgoingUssd, false},
        RefusalCase{"UnsupportedKind", true, DEVICE_STATE_Ready, true, MESSAGE_KIND_OutgoingPartialSms, false},
        RefusalCase{"BaseRawSms", true, DEVICE_STATE_Ready, false, MESSAGE_KIND_OutgoingSms, true}),
    CaseName());

TEST_F(DeviceMessagesTest, UssdRequestKeepsLabelAndChatIdAndCancelRaisesNothing)
{
    QSharedPointer<OutgoingUssdMessage> ussd(new OutgoingUssdMessage);
    ussd->SetContent("*100#");
    ussd->SetLabel("balance");
    ussd->SetChatId("dialogue");
    // The request has to go first, as the expected list ends with the cancel. The cancel reaches
    // the raw call with the chat id but adds neither a "started:" nor a "failed:" entry.
    device.SendMessage(ussd);
    QSharedPointer<CancelUssdMessage> cancel(new CancelUssdMessage);
    cancel->SetChatId("dialogue");
    device.SendMessage(cancel);
    EXPECT_EQ(device.rawCalls,
              QStringList({"started:" + ussd->GetMessageId(), "ussd:*100#:dialogue", "cancel:dialogue"}));
    // The label survives here, unlike in the SMS that is sent.
    EXPECT_EQ(started.first()->GetLabel(), "balance");
}

TEST_F(DeviceMessagesTest, BaseUssdSendFailsUnderTheChatId)
{
    device.recordRaw = false;
    QSharedPointer<OutgoingUssdMessage> ussd(new OutgoingUssdMessage);
    ussd->SetContent("*100#");
    // No chat id was set, so the expectation reads it from the message after the send instead of
    // naming a value.
    device.SendMessage(ussd);
    EXPECT_EQ(device.rawCalls, QStringList({"started:" + ussd->GetMessageId(), "failed:" + ussd->GetChatId()}));
}

struct UssdAnswerCase
{
    std::string name;
    USSD_STATUS status;
    // Empty means that the network's text belongs to no known dialogue. The answer must then use
    // its own message id as the chat id.
    QString chatId;
    // The text expected in the message. Every case feeds in "Balance 10", so an empty value here
    // means that the text was dropped because of the status.
    QString content;
};

class UssdAnswerTest : public DeviceMessagesTest, public testing::WithParamInterface<UssdAnswerCase>
{
};

TEST_P(UssdAnswerTest, BecomesAnIncomingUssdMessage)
{
    device.OnRawUssdReceived("Balance 10", GetParam().status, GetParam().chatId);
    ASSERT_EQ(received.size(), 1);
    auto const answer = received.first().dynamicCast<IncomingUssdMessage>();
    ASSERT_FALSE(answer.isNull());
    EXPECT_EQ(answer->GetUssdStatus(), GetParam().status);
    EXPECT_EQ(answer->GetContent(), GetParam().content);
    EXPECT_EQ(answer->GetChatId(), GetParam().chatId.isEmpty() ? answer->GetMessageId() : GetParam().chatId);
    EXPECT_EQ(answer->GetDeviceId(), device.GetDeviceInfo().GetDeviceId());
}

INSTANTIATE_TEST_SUITE_P(Cases, UssdAnswerTest,
                         testing::Values(UssdAnswerCase{"ActionRequired", USSD_STATUS_ActionRequired, "c1",
                                                        "Balance 10"},
                                         UssdAnswerCase{"TerminatedHasNoContent", USSD_STATUS_TerminatedByNetwork,
                                                        "c1", ""},
                                         UssdAnswerCase{"EmptyChatIdOpensDialogue", USSD_STATUS_NoActionRequired,
                                                        "", "Balance 10"}),
                         CaseName());

TEST_F(DeviceMessagesTest, DialogueEndAndUndecodablePdu)
{
    device.OnRawUssdCanceled(QString());
    // "ZZ" is not hexadecimal and cannot be a PDU. It must yield no message, which is why the
    // count below is 1 and the first entry is the end of the dialogue.
    device.OnRawSmsReceived("ZZ");
    ASSERT_EQ(received.size(), 1);
    auto const end = received.first().dynamicCast<CancelUssdMessage>();
    ASSERT_FALSE(end.isNull());
    EXPECT_TRUE(end->GetChatId().isEmpty());
    EXPECT_FALSE(end->IsUnread());
}

TEST_F(DeviceMessagesTest, DeletesFromCacheOnlyMessagesOfThisDevice)
{
    QList<Device::MessagePointer> deleted;
    device.MessageDeletedFromCache.Add([&deleted](DEVICE_KIND, Device::MessagePointer message) { deleted << message; });
    QSharedPointer<Message> own = Sms("a");
    own->SetDeviceId(device.GetDeviceInfo().GetDeviceId());
    QSharedPointer<Message> foreign = Sms("b");
    foreign->SetDeviceId("other");
    device.DeleteMessageFromCache(own);
    device.DeleteMessageFromCache(foreign);
    ASSERT_EQ(deleted.size(), 1);
    // Shared pointers compare by address, so the event must pass on the very object it was given
    // and not a copy.
    EXPECT_EQ(deleted.first(), own);
}

// What the modem hands on holds the sender's number and the text: the log
// has its length only.
TEST_F(DeviceMessagesTest, AReceivedSmsReachesTheLogByLengthOnly)
{
    // The capture has to exist before the PDU arrives, or the line it looks for would be missed.
    LogCapture log;
    QString const pdu = "06919471000000040C919471103254760000422021014320610DC8329BFD6681EE6F399B1C02";
    device.OnRawSmsReceived(pdu);
    ASSERT_EQ(received.size(), 1);
    EXPECT_EQ(received.first()->GetContent(), "Hello, world!");
    QString const logged = log.ReadAll();
    EXPECT_TRUE(logged.contains(QString("FakeDevice::OnRawSmsReceived(pdu of %1 characters)").arg(pdu.size())))
        << qPrintable(logged);
    // Two forms are searched for: digits exactly as they stand in the PDU text, and a run that
    // does not occur there. Logging either the raw PDU or the decoded sender would fail one of the
    // checks.
    EXPECT_FALSE(logged.contains("9471103254")) << qPrintable(logged);
    EXPECT_FALSE(logged.contains("1701234567")) << qPrintable(logged);
}

} // namespace
