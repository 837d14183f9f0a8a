/*
 * Tests USSD dialogues between the controller and the scripted modem, in which a chat that gets an
 * open reply holds the dialogue until a final status or its own cancel. Requests name their chat,
 * and the event carries the name back; a reply nobody waits for comes with an empty one. SetUp
 * prepares the replies and opens the device, so each test starts with a controller that accepts
 * requests.
 */
#include "tests/ModemLink/Network/Private/Facilities/AtControllerMessagingFixture.h"

#include "ModemLink/Network/Private/Facilities/GsmUtils.h"

using namespace Zorv::Network::Private::Facilities;
using namespace Zorv::Testing;

namespace {

class UssdTest : public AtMessagingTest
{
protected:
    void SetUp() override
    {
        AtMessagingTest::SetUp();
        // The figures are the status and the coding scheme. Status 1 keeps the dialogue open for
        // an answer, and status 0 in the next reply ends it. A code with no reply set up, such as
        // *101#, is answered with status 4 and no text.
        ASSERT_TRUE(modem_.Do("ussd *100# 1 15 " + GsmUtils::Encode7Bit("Hello", 0)));
        ASSERT_TRUE(modem_.Do("ussd 1 0 15 " + GsmUtils::Encode7Bit("Bye", 0)));
        ASSERT_TRUE(Open(AT_DEVICE_MODEL_Unknown));
    }

    // Sends the request and waits for the event that finishes it.
    void Request(QString const& text, QString const& chat, QString const& outcome)
    {
        controller_->SendUssd(text, chat);
        ASSERT_TRUE(events_.Await(outcome));
    }
};

TEST_F(UssdTest, DialogueHeldByItsChat)
{
    Request("*100#", "a", "UssdReceived(Hello,1,15,a)");
    Request("*101#", "b", "UssdSendingFailed(b,0)");
    // The holding chat answers; a final status frees the dialogue.
    Request("1", "a", "UssdReceived(Bye,0,15,a)");
    Request("*101#", "b", "UssdReceived(,4,0,b)");
    // Three commands for four requests: the one from chat b was refused while a held the dialogue
    // and never reached the modem.
    EXPECT_EQ(Sent("^AT\\+CUSD"), (QStringList{"AT+CUSD=1,\"*100#\",15", "AT+CUSD=1,\"1\",15",
                                                "AT+CUSD=1,\"*101#\",15"}));
    QString const log = log_.ReadAll();
    EXPECT_TRUE(log.contains("      encoding = 15, dataEncoded = Hello, status = 1\n"));
    EXPECT_TRUE(log.contains("      encoding = 0, dataEncoded = , status = 4\n"));
}

TEST_F(UssdTest, CancelOnlyByTheHoldingChat)
{
    Request("*100#", "a", "UssdReceived(Hello,1,15,a)");
    controller_->CancelUssd("b");
    EXPECT_TRUE(Sent("^AT\\+CUSD=2").isEmpty());
    controller_->CancelUssd("a");
    EXPECT_EQ(Sent("^AT\\+CUSD=2"), QStringList{"AT+CUSD=2"});
    // Another chat gets through now, which shows that the cancel freed the dialogue.
    Request("*101#", "b", "UssdReceived(,4,0,b)");
    EXPECT_EQ(events_.Get().filter("UssdCanceled"), QStringList{"UssdCanceled(a)"});
}

// The default alphabet for data without a scheme; the comma inside the quotes is text.
TEST_F(UssdTest, RepliesWithOddFieldsKeepTheirText)
{
    // Two fields only: with the coding scheme missing, the event reports 15. The text is no
    // hexadecimal string and is passed on as it stands, also under scheme 72 below.
    ASSERT_TRUE(modem_.Do("set ussd.unknown +CUSD: 0,\"Balance: 10,50 EUR\""));
    Request("*102#", "a", "UssdReceived(Balance: 10,50 EUR,0,15,a)");
    ASSERT_TRUE(modem_.Do("set ussd.unknown +CUSD: 0,\"Balance: 10,50 EUR\",72"));
    Request("*102#", "a", "UssdReceived(Balance: 10,50 EUR,0,72,a)");
    ASSERT_TRUE(modem_.Do("set ussd.unknown +CUSD: 0,\"Balance\",x"));
    // A scheme that is no number makes the whole reply unreadable: status 6, scheme 0, and the
    // text goes to the log. The request still ends, and its chat is told.
    Request("*102#", "a", "UssdReceived(Balance,6,0,a)");
    EXPECT_TRUE(log_.ReadAll().contains("ERROR AtCommandController: ussdData:  0,\"Balance\",x\n"));
}

TEST_F(UssdTest, LateReplyComesWithoutItsChat)
{
    // The last figure delays the reply beyond the controller's wait, so the request fails first
    // and the text follows on its own.
    ASSERT_TRUE(modem_.Do("ussd *103# 0 15 " + GsmUtils::Encode7Bit("Late", 0) + " 6000"));
    Request("*103#", "a", "UssdSendingFailed(a,0)");
    ASSERT_TRUE(events_.Await("UssdReceived(Late,0,15,)"));
    EXPECT_EQ(events_.Get().filter("Ussd"), (QStringList{"UssdSendingFailed(a,0)", "UssdReceived(Late,0,15,)"}));
    EXPECT_TRUE(log_.ReadAll().contains(
        "      AtCommandController: Network-initiated USSD received: +CUSD: 0,\"Late\",15\n"));
}

TEST_F(UssdTest, NetworkInitiatedDialogueLeavesEveryChatFree)
{
    ASSERT_TRUE(modem_.Do("send +CUSD: 1,\"AB\",15"));
    ASSERT_TRUE(events_.Await("UssdReceived(AB,1,15,)"));
    // Status 1 opened a dialogue, but no chat holds it, so the request must not be refused as the
    // one in the dialogue test is.
    Request("*101#", "b", "UssdReceived(,4,0,b)");
}

TEST_F(UssdTest, RefusedAtOnceOutsideReadyOrWithFramingCharacters)
{
    for (QString const& text : {QString("*100#\""), QString("*100#\r\nAT+CFUN=0"), QString("*100#\x1A"),
                                QString("*100#\x1B"), QString("*1") + QChar(0) + "#"})
        controller_->SendUssd(text, "a");
    // The five texts hold a quote, a line break with a command, Ctrl-Z, Escape and a null
    // character. Each could end or break the quoted argument of AT+CUSD. The null is appended as a
    // QChar, since a C string literal would end there.
    EXPECT_EQ(events_.Get().filter("Ussd"), QVector<QString>(5, "UssdSendingFailed(a,0)").toList());
    Request("*#100+#", "b", "UssdReceived(,4,0,b)");
    EXPECT_EQ(Sent("^AT\\+CUSD"), QStringList{"AT+CUSD=1,\"*#100+#\",15"});
    controller_->CloseDevice(true);
    events_.Clear();
    controller_->SendUssd("*100#", "c");
    controller_->CancelUssd("c");
    // Of the two calls on the closed device, the request reports its failure and the cancel stays
    // silent.
    EXPECT_EQ(events_.Get().filter("Ussd"), QStringList{"UssdSendingFailed(c,0)"});
}

} // namespace
