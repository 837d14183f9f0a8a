// The kit-bound device's USSD queue: one request at a time handed to the kit,
// answers by chat, the hold after a failure and the limit on a silent kit.
#include "tests/ModemLink/Network/Private/VadApi/VadApiFixture.h"

#include "Basis/Network/Messages/UssdMessages.h"

using namespace Zorv;
using namespace Zorv::Network;
using namespace Zorv::Testing;

namespace {

// The coding schemes of a plain text and of the XML kit's UCS-2 hexadecimal answers.
constexpr unsigned long PlainCoding = 15;
constexpr unsigned long Ucs2HexCoding = 72;

class VadApiUssdTest : public VadApiLinkFixture
{
public:
    // The two ids serve different events: the message id names the started event, while answers
    // and failures carry the chat id.
    void Request(QString const& id, QString const& text, QString const& chatId)
    {
        QSharedPointer<Messages::OutgoingUssdMessage> message(new Messages::OutgoingUssdMessage);
        message->SetMessageId(id);
        message->SetContent(text);
        message->SetChatId(chatId);
        device->SendMessage(message);
    }

    // The id "x" is not expected in any event, since a cancel raises none.
    void Cancel(QString const& chatId)
    {
        QSharedPointer<Messages::CancelUssdMessage> message(new Messages::CancelUssdMessage);
        message->SetMessageId("x");
        message->SetChatId(chatId);
        device->SendMessage(message);
    }

    // The kit's notice from its own thread; the data's length is the buffer's unless given.
    void Notice(unsigned long code, QByteArray const& data, unsigned long dcs = PlainCoding, int length = -1)
    {
        ZtUssdEventCallback const callback = kit.ussdCallback;
        // A length given by the test may count padding or an embedded NUL, but must not exceed the
        // bytes in the buffer.
        unsigned long const dataLength = length < 0 ? static_cast<unsigned long>(data.size()) : length;
        // The lambda refers to locals and parameters of this call, so it has to finish before
        // Notice returns.
        FakeVadKit::RunOnKitThread([&] { callback(code, dataLength, data.constData(), dcs); });
    }

    // Counts the attempts to hand a request over, including those the kit refuses.
    int Sent() const { return kit.CountOf("ZT_USSDSendResponse"); }
};

TEST_F(VadApiUssdTest, RequestsGoToTheKitOneAtATimeAndEachAnswerNamesItsChat)
{
    StartWithModem();
    Request("u1", "*100#", "c1");
    Request("u2", "*102#", "c2");
    EXPECT_EQ(TakeEvents(), (QStringList{"started u1 parts 0", "started u2 parts 0"}));
    // Both requests are reported as started, yet just the first is with the kit: started means
    // accepted into the queue.
    EXPECT_EQ(kit.Calls(), QStringList{"ZT_USSDSendResponse 5 '*100#' 0 1"});

    Notice(0, "Balance 5", PlainCoding);
    EXPECT_EQ(TakeEvents(), QStringList{"received IncomingUssd  'Balance 5' status 0 chat c1"});
    EXPECT_EQ(kit.Calls().last(), "ZT_USSDSendResponse 5 '*102#' 0 1");

    // A dialogue that waits for the user: the next request goes out right after the answer.
    Request("u3", "1", "c3");
    // The four hexadecimal digits 0042 are one UCS-2 character, U+0042, so the answer reads 'B'.
    // It belongs to c2, and u3 goes out as the reply.
    Notice(1, "0042", Ucs2HexCoding);
    EXPECT_EQ(TakeEvents(), (QStringList{"started u3 parts 0", "received IncomingUssd  'B' status 1 chat c2"}));
    EXPECT_EQ(kit.Calls().last(), "ZT_USSDSendResponse 1 '1' 0 1");
    EXPECT_TRUE(log.ReadAll().contains("VadApiDevice::UssdEventRoutine(enableResponse = 1, dataLen = 4, dcs = 72)"));
    // The answers themselves are personal.
    EXPECT_FALSE(log.ReadAll().contains("Balance"));

    // A notice with nothing queued answers no chat.
    Notice(0, "Hi");
    // The first notice used up u3, the last request in the queue. This one finds none and becomes
    // a dialogue under its own message id.
    Notice(0, "Hi");
    EXPECT_EQ(TakeEvents(), (QStringList{"received IncomingUssd  'Hi' status 0 chat c3",
                                         "received IncomingUssd  'Hi' status 0 chat (own)"}));
}

TEST_F(VadApiUssdTest, TheKitsPaddedDataEndsAtItsFirstNul)
{
    StartWithModem();
    QByteArray padded("Balance: 5 EUR");
    // Fills the 14 characters up to 1024 bytes with NULs, so the stated length alone does not tell
    // where the text ends.
    padded.append(QByteArray(1024 - padded.size(), '\0'));
    Notice(0, padded, PlainCoding, 1024);
    // The size is passed to QByteArray because it would otherwise stop at the NUL and lose the
    // bytes that should be ignored by the device, not by the test.
    Notice(0, QByteArray("Bal\0ance", 8), PlainCoding, 8);
    EXPECT_EQ(TakeEvents(), (QStringList{"received IncomingUssd  'Balance: 5 EUR' status 0 chat (own)",
                                         "received IncomingUssd  'Bal' status 0 chat (own)"}));
}

TEST_F(VadApiUssdTest, AFailedExchangeHoldsTheQueueBeforeTheNextRequest)
{
    StartWithModem();
    // Shortens the device's second to a millisecond, so the 3-second hold takes about 3 ms. It
    // comes after the start, which ran with the slow second.
    Device::SetSecondMilliseconds(1);
    Request("u1", "*100#", "c1");
    Request("u2", "*102#", "c2");
    TakeEvents();
    // Kit code 9 is no +CUSD result: "other".
    Notice(9, "");
    ASSERT_TRUE(WaitForEvent("received IncomingUssd  '' status 6 chat c1"));
    ASSERT_TRUE(kit.WaitForCalls("ZT_USSDSendResponse", 2));
    // The send's own line follows its return.
    TakeEvents();
    // The order of the log lines shows that the second request waited: held, resumed, then sent.
    // The last "returned" line is taken because the first request left one too.
    QString const lines = log.ReadAll();
    int const held = lines.indexOf("VadApiDevice: USSD failed. Inserting a 3 seconds delay to the USSD queue");
    int const resumed = lines.indexOf("VadApiDevice: USSD delay finished. Continue processing USSDs");
    ASSERT_GE(held, 0);
    EXPECT_LT(held, resumed);
    EXPECT_LT(resumed, lines.lastIndexOf("ZT_USSDSendResponse returned"));
}

TEST_F(VadApiUssdTest, ARequestWithoutAnAnswerEndsAsANetworkTimeOutAndTheQueueGoesOn)
{
    StartWithModem();
    // The limit of 60 seconds passes in about 60 ms here. No notice is raised, so the status 5
    // answer comes from the device itself.
    Device::SetSecondMilliseconds(1);
    Request("u1", "*100#", "c1");
    Request("u2", "*102#", "c2");
    ASSERT_TRUE(WaitForEvent("received IncomingUssd  '' status 5 chat c1"));
    ASSERT_TRUE(kit.WaitForCalls("ZT_USSDSendResponse", 2));
    EXPECT_EQ(kit.Calls().filter("ZT_USSDSendResponse").last(), "ZT_USSDSendResponse 5 '*102#' 0 1");
    EXPECT_TRUE(log.ReadAll().contains("WARN  VadApiDevice: no USSD answer within 60 s"));
}

TEST_F(VadApiUssdTest, ARefusedHandOverFailsUnderTheChatAndTheNextWaitsForItsTrigger)
{
    StartWithModem();
    Request("u1", "*100#", "c1");
    Request("u2", "*102#", "c2");
    Request("u3", "*103#", "c3");
    TakeEvents();
    // Queued after u1 has gone out, so it meets the next hand-over, that of u2, which the answer
    // to u1 sets off.
    kit.Queue("ZT_USSDSendResponse", UNI_ERROR_BK_SEND_ERROR);
    Notice(0, "ok");
    EXPECT_EQ(TakeEvents(),
              (QStringList{"received IncomingUssd  'ok' status 0 chat c1", "not sent c2 22"}));
    EXPECT_TRUE(
        log.ReadAll().contains("ERROR VadApiDevice: ZT_USSDSendResponse returned an error: 22 (UNI_ERROR_BK_SEND_ERROR)"));
    // u1 and the refused u2 make two. The refusal does not push u3 out; the arrival of u4 does,
    // and u3 still goes before u4.
    EXPECT_EQ(Sent(), 2);
    Request("u4", "*104#", "c4");
    TakeEvents();
    EXPECT_EQ(kit.Calls().last(), "ZT_USSDSendResponse 5 '*103#' 0 1");
}

TEST_F(VadApiUssdTest, ACancelGoesToTheKitAtOnceAndRaisesNothing)
{
    StartWithModem();
    Request("u1", "*100#", "c1");
    TakeEvents();
    Cancel("c1");
    // Placed between the two cancels so that the second one fails. The error goes to the log and
    // raises no event.
    kit.Queue("ZT_USSDCancel", UNI_ERROR_FALSE);
    Cancel("c1");
    EXPECT_TRUE(TakeEvents().isEmpty());
    EXPECT_EQ(kit.CountOf("ZT_USSDCancel"), 2);
    EXPECT_TRUE(log.ReadAll().contains("ERROR VadApiDevice: ZT_USSDCancel returned an error: 1 (UNI_ERROR_FALSE)"));
    // The kit reports the end of the dialogue itself, for the request still queued.
    Notice(2, "");
    // The cancel left u1 in the queue, which is why this notice still finds chat c1.
    EXPECT_EQ(TakeEvents(), QStringList{"received IncomingUssd  '' status 2 chat c1"});
}

TEST_F(VadApiUssdTest, ClosingDropsTheQueueWithoutEvents)
{
    StartWithModem();
    Request("u1", "*100#", "c1");
    Request("u2", "*102#", "c2");
    TakeEvents();
    EXPECT_TRUE(device->TryClose());
    // Neither u1 nor u2 gets a failure event. The late notice below therefore has no request to
    // answer, and u2 is not sent after it.
    EXPECT_EQ(TakeEvents(), (QStringList{"info", "Absent"}));
    Notice(0, "late");
    EXPECT_EQ(TakeEvents(), QStringList{"received IncomingUssd  'late' status 0 chat (own)"});
    EXPECT_EQ(Sent(), 1);
}

TEST_F(VadApiUssdTest, ARequestTheDeviceCannotSendFailsUnderItsChatWithoutAKitCall)
{
    StartWithModem();
    Request("u1", "*100#\r", "c1");
    // The carriage return is found when the request is about to go to the kit, so the started
    // event has already been raised.
    EXPECT_EQ(TakeEvents(), (QStringList{"started u1 parts 0", "not sent c1 0"}));
    EXPECT_TRUE(log.ReadAll().contains("ERROR VadApiDevice: the USSD request holds a framing character; not sent"));
    device->SetDeviceState(DEVICE_STATE_Absent);
    TakeEvents();
    Request("u2", "*100#", "c2");
    Cancel("c2");
    // With the modem absent the request fails without a started event, and the cancel is dropped
    // silently.
    EXPECT_EQ(TakeEvents(), QStringList{"not sent c2 0"});
    EXPECT_TRUE(kit.Calls().isEmpty());
}

} // namespace
