#include "Basis/Network/Messages/OutgoingSmsMessages.h"
#include "Basis/Network/Messages/UssdMessages.h"
#include "ModemLink/Network/Private/EmulatedDevice.h"
#include "ModemLink/Network/Private/EmulatedValues.h"
#include "tests/ModemLink/Network/Private/EmulatedDeviceFixture.h"
#include "tests/support/CaseName.h"

#include <gtest/gtest.h>

using namespace Zorv::Network;
using Zorv::Network::Private::EmulatedValues::SendingReferences;
using Zorv::Testing::CaseName;
using Zorv::Testing::EmulatedDeviceFixture;
using Zorv::Testing::Set;

namespace EmulatedMessagesTestHelpers {

QString const Address = "+79001234567";

QSharedPointer<Message> Sms(QString const& content, bool reportRequired)
{
    QSharedPointer<Messages::OutgoingSmsMessage> const sms(new Messages::OutgoingSmsMessage);
    sms->SetAddress(Address);
    sms->SetContent(content);
    sms->SetStatusReportRequired(reportRequired);
    return sms;
}

QSharedPointer<Message> Ussd(QString const& content, QString const& chatId)
{
    QSharedPointer<Messages::OutgoingUssdMessage> const request(new Messages::OutgoingUssdMessage);
    request->SetContent(content);
    request->SetChatId(chatId);
    return request;
}

QSharedPointer<Message> Cancel(QString const& chatId)
{
    QSharedPointer<Messages::CancelUssdMessage> const cancel(new Messages::CancelUssdMessage);
    cancel->SetChatId(chatId);
    return cancel;
}

QString Log(QString const& line)
{
    return "MessagesLog \"" + line + "\"";
}

QString SmsLog(QString const& what, int reference)
{
    return Log(what + ": address = " + Address + ", messageReference = " + QString::number(reference));
}

// A SIM that asks for its PIN: the device works, nothing scans.
QStringList WithDevice(QStringList const& values)
{
    return QStringList{Set("Supports3gpp", "true"), Set("HardwareOff", "false")} + values +
           QStringList{Set("DeviceAvailable", "true")};
}

class EmulatedSmsDurationTest : public EmulatedDeviceFixture, public testing::WithParamInterface<char const*>
{
};

} // namespace EmulatedMessagesTestHelpers

using namespace EmulatedMessagesTestHelpers;

TEST(EmulatedSendingReferencesTest, CountFromOneAndWrapAfter65535)
{
    SendingReferences references;
    EXPECT_EQ(1, references.Next());
    for (int i = 2; i < 65535; ++i)
        references.Next();
    EXPECT_EQ(65535, references.Next());
    EXPECT_EQ(0, references.Next());
    references.Reset();
    EXPECT_EQ(1, references.Next());
}

TEST_P(EmulatedSmsDurationTest, ThreePartsGetTheirReferencesAndReportsInOrder)
{
    QString const seconds = GetParam();
    Run(WithDevice({Set("SmsSendingDuration", seconds), Set("SmsDeliveringDuration", seconds)}));
    ASSERT_TRUE(WaitForEvents({"PasswordRequired"}));
    device->SendMessage(Sms(QString(400, 'a'), true));
    EXPECT_EQ(WaitForEventsStartingWith("sent ", 3), (QStringList{"sent 1", "sent 2", "sent 3"}));
    QString const report = "report %1 1 " + Address;
    EXPECT_EQ(WaitForEventsStartingWith("report ", 3),
              (QStringList{report.arg(1), report.arg(2), report.arg(3)}));
    EXPECT_EQ(emulator->WaitForLines("MessagesRawLog \"Sending SMS: PDU = ", 3).size(), 3);
    EXPECT_TRUE(emulator->WaitForLine(Log("Sending SMS: address = " + Address + ", content = ")));
    EXPECT_TRUE(emulator->WaitForLine(SmsLog("Succeeded SMS sending", 3)));
    EXPECT_TRUE(emulator->WaitForLine(SmsLog("Delivered SMS", 3)));
}

INSTANTIATE_TEST_SUITE_P(Durations, EmulatedSmsDurationTest, testing::Values("0", "1"),
                         [](testing::TestParamInfo<char const*> const& info) {
                             return std::string("Seconds") + info.param;
                         });

TEST_F(EmulatedDeviceFixture, SmsOutcomesFollowTheConfiguration)
{
    Run(WithDevice({Set("SmsSendingDuration", "0"), Set("SmsDeliveringDuration", "0"),
                    Set("SmsSendingSucceeds", "false")}));
    ASSERT_TRUE(WaitForEvents({"PasswordRequired"}));
    QSharedPointer<Message> const failing = Sms("one", true);
    device->SendMessage(failing);
    ASSERT_TRUE(WaitForEvents({"not sent " + failing->GetMessageId() + " 50"}));
    EXPECT_TRUE(emulator->WaitForLine(SmsLog("Failed SMS sending", 1)));
    // The failure used up a reference; a report that fails says nothing.
    device->ConfigureSmsSendingSucceeds(true);
    device->ConfigureSmsDeliveringSucceeds(false);
    device->SendMessage(Sms("two", true));
    device->SendMessage(Sms("three", false));
    // Sent in turn on the worker: the second report has been dropped by now.
    ASSERT_TRUE(WaitForEvents({"sent 2", "sent 3"}));
    device->ConfigureSmsDeliveringSucceeds(true);
    device->SendMessage(Sms("four", true));
    ASSERT_TRUE(WaitForEvents({"sent 4"}));
    EXPECT_EQ(WaitForEventsStartingWith("report ", 1), QStringList{"report 4 1 " + Address});
    EXPECT_TRUE(emulator->WaitForLine(SmsLog("Delivered SMS", 4)));
    EXPECT_EQ(emulator->GetLines("MessagesLog \"Delivered SMS:").size(), 1);
}

TEST_F(EmulatedDeviceFixture, SmsReferencesStartAgainAfterAClose)
{
    Run(WithDevice({Set("SmsSendingDuration", "0")}));
    ASSERT_TRUE(WaitForEvents({"PasswordRequired"}));
    device->SendMessage(Sms("one", false));
    ASSERT_TRUE(WaitForEvents({"sent 1"}));
    device->ConfigureDeviceAvailable(false);
    device->ConfigureDeviceAvailable(true);
    ASSERT_TRUE(WaitForEvents({"Absent", "PasswordRequired"}));
    device->SendMessage(Sms("two", false));
    ASSERT_TRUE(WaitForEvents({"sent 1"}));
}

TEST_F(EmulatedDeviceFixture, UssdDefaultAnswerFinishesTheChat)
{
    Run(WithDevice({Set("UssdSendingDuration", "0"), Set("IncomingUssdAnswer", R"("ignored")")}));
    ASSERT_TRUE(WaitForEvents({"PasswordRequired"}));
    device->SendMessage(Ussd("*100#", "chat-1"));
    ASSERT_TRUE(WaitForEvents({"ussd 6 |chat-1"}));
    EXPECT_TRUE(emulator->WaitForLine(Log("Sending USSD: content = *100#")));
    EXPECT_TRUE(emulator->WaitForLine(Log("Received USSD: content = ")));
    EXPECT_TRUE(emulator->WaitForLine(Log("Finished USSD chat")));
    EXPECT_TRUE(emulator->GetLines(Log("Succeeded USSD sending")).isEmpty());
}

TEST_F(EmulatedDeviceFixture, UssdChatWaitingForTheUserRefusesAnother)
{
    Run(WithDevice({Set("UssdSendingDuration", "0"), Set("UssdSendingResult", "1"),
                    Set("IncomingUssdAnswer", R"("1. Balance")")}));
    ASSERT_TRUE(WaitForEvents({"PasswordRequired"}));
    device->SendMessage(Ussd("*100#", "chat-1"));
    ASSERT_TRUE(WaitForEvents({"ussd 1 1. Balance|chat-1"}));
    device->SendMessage(Ussd("*102#", "chat-2"));
    ASSERT_TRUE(WaitForEvents({"not sent chat-2 0"}));
    device->SendMessage(Ussd("1", "chat-1"));
    ASSERT_TRUE(WaitForEvents({"ussd 1 1. Balance|chat-1"}));
    EXPECT_TRUE(emulator->WaitForLine(Log("Succeeded USSD sending")));
    EXPECT_TRUE(emulator->WaitForLine(Log("Failed USSD sending")));
    EXPECT_TRUE(emulator->GetLines(Log("Finished USSD chat")).isEmpty());
}

TEST_F(EmulatedDeviceFixture, UssdMatchingCancelDropsTheAnswer)
{
    Run(WithDevice({Set("UssdSendingDuration", "600")}));
    ASSERT_TRUE(WaitForEvents({"PasswordRequired"}));
    device->SendMessage(Ussd("*100#", "chat-1"));
    device->SendMessage(Cancel("chat-2"));
    device->SendMessage(Cancel("chat-1"));
    ASSERT_TRUE(emulator->WaitForLine(Log("Canceling USSD")));
    // No chat is open, so the injected answer goes to nobody.
    emulator->Send(R"({"send": "UssdReceived"})");
    EXPECT_EQ(WaitForEventsStartingWith("ussd ", 1), QStringList{"ussd 6 |"});
    EXPECT_EQ(emulator->GetLines(Log("Canceling USSD")).size(), 1);
}

TEST_F(EmulatedDeviceFixture, UssdInjectedWhileARequestWaitsAnswersIt)
{
    Run(WithDevice({Set("UssdSendingDuration", "600"), Set("UssdSendingResult", "0"),
                    Set("IncomingUssdAnswer", R"("Balance 10")")}));
    ASSERT_TRUE(WaitForEvents({"PasswordRequired"}));
    device->SendMessage(Ussd("*100#", "chat-1"));
    ASSERT_TRUE(emulator->WaitForLine(Log("Sending USSD: content = *100#")));
    emulator->Send(R"({"send": "UssdReceived"})");
    ASSERT_TRUE(WaitForEvents({"ussd 0 Balance 10|chat-1"}));
    EXPECT_TRUE(emulator->WaitForLine(Log("Succeeded USSD sending")));
}

namespace EmulatedMessagesTestHelpers {

struct UssdEncodingCase
{
    std::string name;
    int encoding;
    QString answer;
    QString content;
    QString rawLine;
};

void PrintTo(UssdEncodingCase const& c, std::ostream* os)
{
    *os << c.name;
}

class EmulatedUssdEncodingTest : public EmulatedDeviceFixture, public testing::WithParamInterface<UssdEncodingCase>
{
};

} // namespace EmulatedMessagesTestHelpers

TEST_P(EmulatedUssdEncodingTest, AnswerIsDecodedByItsScheme)
{
    UssdEncodingCase const& c = GetParam();
    Run(WithDevice({Set("UssdSendingDuration", "0"), Set("UssdSendingResult", "0"),
                    Set("IncomingUssdAnswerEncoding", QString::number(c.encoding)),
                    Set("IncomingUssdAnswer", "\"" + c.answer + "\"")}));
    ASSERT_TRUE(WaitForEvents({"PasswordRequired"}));
    device->SendMessage(Ussd("*100#", "chat-1"));
    ASSERT_TRUE(WaitForEvents({"ussd 0 " + c.content + "|chat-1"}));
    EXPECT_TRUE(emulator->WaitForLine(Log("Finished USSD chat")));
    QStringList const raw = emulator->GetLines("MessagesRawLog");
    EXPECT_EQ(raw, c.rawLine.isEmpty() ? QStringList() : QStringList{"MessagesRawLog \"" + c.rawLine + "\""});
}

INSTANTIATE_TEST_SUITE_P(
    Schemes, EmulatedUssdEncodingTest,
    testing::Values(UssdEncodingCase{"PlainTextKeepsItsBlanks", 15, "Balance  10", "Balance  10", ""},
                    UssdEncodingCase{"Ucs2WithoutBlanks", 0x48, "04 1F 04 40 04 38", QString::fromUtf8("При"),
                                     "Received USSD: content = 041F04400438"},
                    // The codec logs its error; the chat ends as usual.
                    UssdEncodingCase{"CompressedIsUnreadable", 0x60, "0102", "????",
                                     "Received USSD: content = 0102"}),
    CaseName());

TEST_F(EmulatedDeviceFixture, InjectedSmsAsTextAndAsPdu)
{
    Run(WithDevice({}));
    ASSERT_TRUE(WaitForEvents({"PasswordRequired"}));
    emulator->Send(R"({"send": "SmsReceived", "args": ["+79001234567", "Hello"]})");
    ASSERT_TRUE(WaitForEvents({"sms +79001234567 Hello"}));
    EXPECT_TRUE(emulator->WaitForLine(Log("Received SMS: address = +79001234567, content = Hello")));
    // Unreadable: nothing raised, the link stays.
    emulator->Send(R"({"send": "RawSmsPduReceived", "args": ["0691947100zz"]})");
    emulator->Send(R"({"send": "RawSmsPduReceived", "args": ["069194710000 00040C9194711032\n5476000042202101432061\t0DC8329BFD6681EE6F399B1C02"]})");
    QString const cleaned = "06919471000000040C919471103254760000422021014320610DC8329BFD6681EE6F399B1C02";
    EXPECT_TRUE(emulator->WaitForLine("MessagesRawLog \"Received SMS: PDU = " + cleaned + "\""));
    EXPECT_EQ(WaitForEventsStartingWith("sms ", 1), QStringList{"sms +491701234567 Hello, world!"});
    EXPECT_TRUE(emulator->GetLines("# disconnected").isEmpty());
}
