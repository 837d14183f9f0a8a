// The controller as data connector: the modem's own session and the PDP context.
#include "tests/ModemLink/Network/Private/Facilities/AtCommandControllerFixture.h"

using namespace Zorv::Network::Private::Facilities;
using namespace Zorv::Testing;

namespace {

// A controller whose connector events are recorded too.
class SessionTest : public AtControllerTest
{
protected:
    explicit SessionTest(QString const& family) : AtControllerTest(family) {}

    void SetUp() override
    {
        AtControllerTest::SetUp();
        // The lambdas capture this pointer and the name by value, because the loop's pair is gone
        // by the time an event is raised.
        ControllerEvents* events = &events_;
        // make_pair turns the names into plain pointers; as arrays of different lengths they would
        // give the pairs different types, and the list could not be formed.
        for (auto const& event : {std::make_pair(&controller_->Connected, "Connected"),
                                  std::make_pair(&controller_->Disconnected, "Disconnected"),
                                  std::make_pair(&controller_->ConnectionFailed, "ConnectionFailed"),
                                  std::make_pair(&controller_->DisconnectionFailed, "DisconnectionFailed")})
        {
            char const* name = event.second;
            event.first->Add([events, name]() { events->Record(name); });
        }
    }

    void Do(QString const& line) { ASSERT_TRUE(modem_.Do(line)); }

    // Returns once the event has been raised, and forgets the ones before.
    void Expect(QString const& event)
    {
        ASSERT_TRUE(events_.Await(event)) << event.toStdString();
        events_.Clear();
    }
};

class RmnetSessionTest : public SessionTest
{
protected:
    RmnetSessionTest() : SessionTest("velanta-zjtmarlo") {}
};

TEST_F(RmnetSessionTest, SwitchedByCommandReportedUnsolicited)
{
    Do("set qrmnet 1");
    ASSERT_TRUE(Open(AT_DEVICE_MODEL_ZjtMarlo));
    // Read with the static data, no event.
    EXPECT_TRUE(controller_->IsConnected());
    // True means only that the command was taken on. Whether the session really went down is told
    // later by an event.
    EXPECT_TRUE(controller_->Disconnect());
    Expect("Disconnected");
    EXPECT_FALSE(controller_->IsConnected());
    EXPECT_TRUE(controller_->Connect());
    Expect("Connected");
    EXPECT_TRUE(controller_->IsConnected());

    // Any case; an error line repeats the current state's event.
    Do("send *QRMNET: disconnected");
    Expect("Disconnected");
    // The session is already down, so the event that is repeated is Disconnected.
    Do("send *QRMNET: ERROR 7");
    Expect("Disconnected");
    Do("send *QRMNET: SUSPENDED");
    Expect("Disconnected");
    QString const log = log_.ReadAll();
    EXPECT_TRUE(log.contains("QRMNET reports an error: ERROR 7"));
    EXPECT_TRUE(log.contains("unknown unsolicited QRMNET value: SUSPENDED"));

    // Connect still returns true, as the modem's refusal becomes known only afterwards and is
    // reported as ConnectionFailed.
    Do("fault AT*QRMNET=1 error");
    EXPECT_TRUE(controller_->Connect());
    Expect("ConnectionFailed");
    // The session is down already, yet the command is still sent, and a numbered error is reported
    // just like the plain one above.
    Do("fault AT*QRMNET=0 cme 3");
    EXPECT_TRUE(controller_->Disconnect());
    Expect("DisconnectionFailed");
    EXPECT_FALSE(controller_->IsConnected());
    EXPECT_TRUE(controller_->GetAdapterId().isEmpty());
}

TEST_F(RmnetSessionTest, ForcedDropWaitsForItsCommand)
{
    // Neither 0 nor 1: the status is logged and the session counts as not connected.
    Do("set qrmnet 2");
    ASSERT_TRUE(Open(AT_DEVICE_MODEL_ZjtMarlo));
    EXPECT_FALSE(controller_->IsConnected());
    EXPECT_TRUE(log_.ReadAll().contains("*QRMNET? returned an unknown status: 2"));
    // Leaves only what the next call sends in the journal.
    Do("journal-clear");
    controller_->ForceDisconnectZjtMarlo();
    // Nothing waits in between, so the call may return only once the modem has received the
    // command.
    EXPECT_TRUE(modem_.GetJournal().contains("AT*QRMNET=0"));
}

class EcmSessionTest : public SessionTest
{
protected:
    EcmSessionTest() : SessionTest("alcatel-lte-onetouch") {}
};

TEST_F(EcmSessionTest, OpenedWithTheLastApnAndNoticedByThePoll)
{
    // Kept before the modem is ready, sent to it only once it is.
    controller_->SetPdpContextParameters("IP", "first.apn");
    ASSERT_TRUE(Open(AT_DEVICE_MODEL_AlcatelLteOneTouch));
    EXPECT_TRUE(modem_.GetJournal().filter("CGDCONT").isEmpty());
    controller_->SetPdpContextParameters("IP", "internet.velanta");
    // Refused whole: not sent, not kept.
    controller_->SetPdpContextParameters("IP", "bad\",\"apn");
    EXPECT_TRUE(log_.ReadAll().contains("PDP context refused"));
    EXPECT_TRUE(controller_->Connect());
    Expect("Connected");
    QStringList const journal = modem_.GetJournal();
    // The list must hold exactly one entry: "first.apn" was replaced before a connection needed
    // it, and the refused name left no trace.
    EXPECT_EQ(journal.filter("CGDCONT"), QStringList{"AT+CGDCONT=1,\"IP\",\"internet.velanta\""});
    // The session command carries the same name as the context, which shows that the refused one
    // did not replace the kept one.
    EXPECT_TRUE(journal.contains("AT+ECM=0,1,\"internet.velanta\",0,0,\"\",\"\""));
    EXPECT_TRUE(controller_->IsConnected());

    // The same state read again raises nothing.
    AwaitPoll();
    EXPECT_TRUE(events_.Get().isEmpty());
    EXPECT_TRUE(controller_->Disconnect());
    Expect("Disconnected");
    EXPECT_TRUE(modem_.GetJournal().contains("AT+ECM=0,0"));
}

TEST_F(EcmSessionTest, UnreadableStateCountsAsDownAndRefusalsAreReported)
{
    Do("set ecm 1");
    ASSERT_TRUE(Open(AT_DEVICE_MODEL_AlcatelLteOneTouch));
    // A session found already up is announced by an event on this family, whereas the QRMNET one
    // above is taken over silently.
    Expect("Connected");
    // "1,0" begins with a valid 1 but is not a plain number, so it counts as down and is logged.
    Do("set ecm 1,0");
    Expect("Disconnected");
    EXPECT_TRUE(log_.ReadAll().contains("+ECM=0,? returned an unknown value: 1,0"));
    // Brings the session up again, because a state that stays the same raises nothing and the next
    // Disconnected would never come.
    Do("set ecm 1");
    Expect("Connected");
    Do("set ecm 2");
    Expect("Disconnected");
    EXPECT_TRUE(log_.ReadAll().contains("+ECM=0,? returned an unknown status: 2"));
    // The star covers the rest of the command, so the refusal does not depend on the APN it
    // carries.
    Do("fault AT+ECM=0,1,* error");
    EXPECT_TRUE(controller_->Connect());
    Expect("ConnectionFailed");
}

class OtherSessionTest : public SessionTest
{
protected:
    OtherSessionTest() : SessionTest("generic") {}
};

TEST_F(OtherSessionTest, FamiliesWithoutASessionRefuse)
{
    // Not ready yet: refused without a word.
    EXPECT_FALSE(controller_->Connect());
    EXPECT_FALSE(log_.ReadAll().contains("non-supported device"));
    ASSERT_TRUE(Open(AT_DEVICE_MODEL_Unknown));
    EXPECT_FALSE(controller_->Connect());
    EXPECT_FALSE(controller_->Disconnect());
    QString const log = log_.ReadAll();
    EXPECT_TRUE(log.contains("Connect() function was called for non-supported device"));
    EXPECT_TRUE(log.contains("Disconnect() function was called for non-supported device"));
    // Values other than 0 show whether a failing call leaves its output alone: received must still
    // be 5.
    unsigned int received = 5;
    unsigned int sent = 6;
    EXPECT_FALSE(controller_->TryGetConnectionStatistics(received, sent));
    EXPECT_EQ(received, 5u);
    // Stricter than a check for empty: the id must be a null string.
    EXPECT_TRUE(controller_->GetAdapterId().isNull());
    Do("journal-clear");
    controller_->ForceDisconnectZjtMarlo();
    controller_->SetDialParams("*99#", "user", "secret");
    // A whole poll gives a command or event raised by the two calls above time to show up before
    // their absence is checked.
    AwaitPoll();
    EXPECT_TRUE(modem_.GetJournal().filter("QRMNET").isEmpty());
    EXPECT_TRUE(events_.Get().isEmpty());
}

} // namespace
