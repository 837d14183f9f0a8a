/*
 * Sends SMS through the controller to the scripted modem of the fixture and compares three traces
 * of each attempt: the event raised, the lines the modem received and the log. The parameterized
 * test covers the attempts that reach the modem with AT+CMGS, ending in a reference, a CMS error
 * or no usable answer. The plain test covers the requests refused beforehand, for which the modem
 * must see neither the command nor a body.
 */
#include "tests/ModemLink/Network/Private/Facilities/AtControllerMessagingFixture.h"

#include "tests/support/CaseName.h"

using namespace Zorv::Network::Private::Facilities;
using namespace Zorv::Testing;

namespace {

// An SMS-SUBMIT of 25 octets with no service-centre address: a TPDU of 24.
QString const SendingPdu = "0001000B919710325476F800000CE8329BFD06DDDF72361904";

struct SendingCase
{
    char const* name;
    // Control commands for the modem, run in order before the device is opened. They need not be
    // faults: the first case sets the reference to report.
    QStringList faults;
    // The result event; the body was written after the prompt; the log line.
    char const* event;
    bool isBodyWritten;
    char const* log;
};

class SmsSendingTest : public AtMessagingTest, public testing::WithParamInterface<SendingCase>
{
};

TEST_P(SmsSendingTest, AnnouncesWritesAndReports)
{
    SendingCase const& sending = GetParam();
    for (QString const& fault : sending.faults)
        ASSERT_TRUE(modem_.Do(fault));
    ASSERT_TRUE(Open(AT_DEVICE_MODEL_Unknown));
    controller_->SendSms(SendingPdu, "m1");
    // A silent modem costs the whole minute of the result's wait.
    ASSERT_TRUE(events_.Await(sending.event, 90));
    // The announced length leaves out the leading 00 octet, which stands for the absent
    // service-centre address: 50 digits are 25 octets, less one is 24.
    EXPECT_EQ(Sent("^AT\\+CMGS"), QStringList{"AT+CMGS=24"});
    // A body without a prompt would be taken as a command line, so a refusal of AT+CMGS must leave
    // no PDU line at all.
    EXPECT_EQ(Sent("^PDU"), sending.isBodyWritten ? QStringList{"PDU " + SendingPdu} : QStringList());
    QString const log = log_.ReadAll();
    EXPECT_TRUE(log.contains(sending.log)) << log.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Replies, SmsSendingTest,
    testing::Values(
        SendingCase{"Sent", {"set sms.reference 17"}, "SmsSendingSucceeded(m1,17)", true,
                    "      AtCommandController: Sent SMS id: 17\n"},
        SendingCase{"RefusedInsteadOfThePrompt", {"fault AT+CMGS=* cms 38"}, "SmsSendingFailed(m1,38)", false,
                    "AtCommandController: SMS sending error code: 38"},
        SendingCase{"RefusedAfterTheBody", {"fault PDU cms 304"}, "SmsSendingFailed(m1,304)", true,
                    "AtCommandController: SMS sending error code: 304"},
        SendingCase{"SilenceAfterTheBody", {"fault PDU silence"}, "SmsSendingFailed(m1,500)", true,
                    "ERROR AtCommandController: Message sending failure, no error message: \n"},
        SendingCase{"OkWithoutAReference", {"fault PDU ok"}, "SmsSendingFailed(m1,500)", true,
                    "ERROR AtCommandController: Message sending failure, no error message: OK\n"},
        // Only the prompt or a CMS error ends the first wait.
        SendingCase{"ErrorToTheCommand", {"fault AT+CMGS=* error"}, "SmsSendingFailed(m1,500)", false,
                    "ERROR AtCommandController: Message sending failure, no error message: \n"}),
    CaseName());

TEST_F(AtMessagingTest, SmsRefusedAtOnceOutsideReadyOrForAPduOfAnotherForm)
{
    controller_->SendSms(SendingPdu, "closed");
    // Read without waiting: the refusal has to be raised by the time SendSms returns.
    EXPECT_EQ(events_.Get(), QStringList{"SmsSendingFailed(closed,0)"});
    ASSERT_TRUE(Open(AT_DEVICE_MODEL_Unknown));
    events_.Clear();
    // The first SMS check may raise its event meanwhile.
    for (QString const& pdu : {QString("00110G"), QString("001"), QString(), QString("0011\x1A" "0011"),
                               QString("0011\r\nAT"), SendingPdu + "\n"})
        controller_->SendSms(pdu, "bad");
    // One refusal for each of the six: a digit that is not hexadecimal, an odd number of digits,
    // no text, an embedded Ctrl-Z, which would end the body early, a line break followed by a
    // command, and a good PDU with a trailing newline. The filter drops the event of the SMS check
    // that may come in between.
    EXPECT_EQ(events_.Get().filter("SmsSending"), QVector<QString>(6, "SmsSendingFailed(bad,0)").toList());
    AwaitPoll();
    EXPECT_TRUE(Sent("^AT\\+CMGS|^PDU").isEmpty());
    EXPECT_TRUE(log_.ReadAll().contains(
        "WARN  AtCommandController: SendSms was called with a PDU that is no hexadecimal text of whole octets"));
}

} // namespace
