/*
 * Drives the agent and troubleshooter pipes of a running service with raw peers that send
 * hand-built frames, then compares the frames that come back, the service's log and its settings.
 * In most tests a peer connects, sends a handshake, reads the pushed state up to the answer and
 * only then makes calls. A call that pushes state puts the push ahead of its own answer on the
 * asking connection, so frames are read in that order. The service handles frames apart from the
 * test, so service state is compared after an awaited frame, the end of a connection or a change
 * in the list of agents.
 */
#include "tests/Service/AgentPipeFixture.h"

#include "Basis/Network/Messages/IncomingSmsMessages.h"
#include "Basis/System/RuntimePaths.h"
#include "ModemLink/Network/MessageManager.h"
#include "tests/support/ForkedChild.h"
#include "tests/support/WireBytes.h"

#include <QFile>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using namespace Zorv;
using namespace Zorv::Testing;

TEST_F(AgentPipeTest, AWrongBuildTagIsNamedAndClosedWithNothingSent)
{
    RawPipePeer agent(AgentProxy::PIPE_NAME, RawPipePeer::Connecting);
    agent.SendFrame(AgentPipeHandshake("Master-1_1_other"));
    ASSERT_TRUE(agent.WaitForEnd());
    // The connection has already ended, so no frame can still be on its way and a wait of zero is
    // enough to show that none was sent.
    EXPECT_TRUE(agent.WaitForFrame(0).isEmpty());
    EXPECT_TRUE(log_.ReadAll().contains("has version Master-1_1_other but Service's version is Master-173_6606_auto_VLT"));
}

TEST_F(AgentPipeTest, CallsBeforeTheHandshakeCloseTheConnectionAndChangeNothing)
{
    // The call sends the opposite of the current value, so that a call carried out by mistake
    // shows whichever way the setting stood at the start.
    bool const led = ServiceSettings::IsLedTurnedOn();
    RawPipePeer agent(AgentProxy::PIPE_NAME, RawPipePeer::Connecting);
    agent.SendFrame(AgentPipeCall(RemoteInvoker::OneWayCall, "SetLedTurnedOn", !led));
    ASSERT_TRUE(agent.WaitForEnd());
    EXPECT_EQ(ServiceSettings::IsLedTurnedOn(), led);
    EXPECT_TRUE(log_.ReadAll().contains("WARN  AgentProxy: SetLedTurnedOn before the handshake from uid"));
}

TEST_F(AgentPipeTest, TheHandshakePushesTheWholeStateInOrderBeforeItsAnswer)
{
    // Stored before the peer connects, so that the pushed message list has one entry to find at
    // frames[17].
    ServiceFacade::GetMessageManager()->AddMessage(QSharedPointer<Network::Messages::IncomingSimpleSmsMessage>::create());
    RawPipePeer agent(AgentProxy::PIPE_NAME, RawPipePeer::Connecting);
    agent.SendFrame(AgentPipeHandshake());
    QList<AgentPipeFrame> frames;
    EXPECT_EQ(AgentPipeNamesUntilAnswer(agent, &frames),
              (QStringList{"SetDeviceName", "SetDeviceCapabilities", "SetSettings", "SetInstallationIds",
                           "SetDeviceInfoMain", "SetDeviceInfoWifi", "SetDeviceInfoFixed", "SetBalance",
                           "SetConnectedTime", "SetWifiConnectedTime", "SetFixedConnectedTime",
                           "SetNetworkStatisticsMain", "SetNetworkStatisticsWifi", "SetNetworkStatisticsFixed",
                           "SetTimeToStartConnecting", "SetWifiState", "SetFixedState", "UpdateNetworkMessages",
                           "NotifyNetworkProfileListUpdated", "NotifyNetworkProfileActivated", "SetState",
                           "SetSupportedDevicePaths", "SetLastCheckUpdateAvailable"}));
    // This stops the test on a wrong count, since the indexes used below reach 20. Frames match
    // the names above by position and leave the answer out: 1 is SetDeviceCapabilities, 17 is
    // UpdateNetworkMessages and 20 is SetState.
    ASSERT_EQ(frames.size(), 23);
    // The null device's answers; the stored message travels in the list.
    EXPECT_EQ(frames[1].arguments, WireBytes().Bool(false).Bool(false).Bool(false).Bool(true).Bool(true).Bool(true).Get());
    // Only the leading four-byte count of the list is compared; the message that follows it is
    // not.
    EXPECT_EQ(frames[17].arguments.left(4), WireBytes().U32(1).Get());
    EXPECT_EQ(frames[20].arguments, WireBytes().I32(0).Get());
    // The kernel's word on the peer replaces what it claims.
    EXPECT_TRUE(log_.ReadAll().contains("SID = " + QString::number(::getuid())));
    EXPECT_FALSE(log_.ReadAll().contains("S-1-claimed"));
}

TEST_F(AgentPipeTest, SettingsAndStoreChangesReachEveryAgentAndRequestsAreAnsweredBare)
{
    std::unique_ptr<RawPipePeer> const firstAgent = AgentPipeAdmitted();
    std::unique_ptr<RawPipePeer> const secondAgent = AgentPipeAdmitted();
    RawPipePeer& first = *firstAgent;
    RawPipePeer& second = *secondAgent;

    first.SendFrame(AgentPipeCall(RemoteInvoker::Request, "SetLedTurnedOn", false));
    // The second flag is written as false and not read from ServiceSettings, because the service
    // may not have handled the call yet when this line runs. The other three are not touched by
    // the call, so their current values are the expected ones.
    QByteArray const settings = WireBytes()
                                    .Bool(ServiceSettings::IsAutoConnect())
                                    .Bool(false)
                                    .Bool(ServiceSettings::IsSilentUpdate())
                                    .Bool(ServiceSettings::IsPreferWifi())
                                    .Get();
    for (RawPipePeer* agent : {&first, &second})
    {
        AgentPipeFrame const frame = AgentPipeParse(agent->WaitForFrame());
        EXPECT_EQ(frame.name, "SetSettings");
        EXPECT_EQ(frame.arguments, settings);
    }
    // The asking agent gets the push first and the bare answer after it. The other agent gets no
    // answer: the next frame read from it below is already the one for RestartService.
    AgentPipeFrame const answer = AgentPipeParse(first.WaitForFrame());
    EXPECT_EQ(answer.kind, RemoteInvoker::Response);
    EXPECT_EQ(answer.name, "SetLedTurnedOn");
    EXPECT_TRUE(answer.arguments.isEmpty());
    EXPECT_FALSE(ServiceSettings::IsLedTurnedOn());

    RecordProgramStarts();
    for (QString const call : {"RestartService", "StopService", "DisableConflictingServices"})
    {
        // Each answer is awaited before the next request is sent, which fixes the order of the
        // program starts compared below. Nothing is pushed to the first agent meanwhile, as its
        // next frame has to be ProcessNetworkMessageAdded.
        second.SendFrame(AgentPipeCall(RemoteInvoker::Request, call));
        EXPECT_EQ(AgentPipeParse(second.WaitForFrame()).name, call);
    }
    EXPECT_EQ(TakeProgramStarts(), (QStringList{"/restart", "/stop", "/disable_conflicting_services"}));

    auto sms = QSharedPointer<Network::Messages::IncomingSimpleSmsMessage>::create();
    sms->SetContent("hello");
    // The message comes in by the device manager, as a received one does, and not by AddMessage,
    // so this covers both the storing and the push to the agents.
    ServiceFacade::GetDeviceManager()->MessageReceived(Network::DEVICE_KIND_ComPort, sms);
    EXPECT_EQ(ServiceFacade::GetMessageManager()->GetMessages().size(), 1);
    for (RawPipePeer* agent : {&first, &second})
        EXPECT_EQ(AgentPipeParse(agent->WaitForFrame()).name, "ProcessNetworkMessageAdded");

    // A one-way call has no answer, so the next frame on both connections is the update itself;
    // the agent that made the change is told of it too.
    second.SendFrame(AgentPipeCall(RemoteInvoker::OneWayCall, "UpdateNetworkMessageUnread", sms->GetMessageId(), false));
    for (RawPipePeer* agent : {&first, &second})
        EXPECT_EQ(AgentPipeParse(agent->WaitForFrame()).name, "ProcessNetworkMessageUpdated");
}

TEST_F(AgentPipeTest, WithNoModemARemovedMessageOfItsMemoryStaysWaitingForIt)
{
    auto sms = QSharedPointer<Network::Messages::IncomingSimpleSmsMessage>::create();
    sms->SetDeviceId("356938035643809 89701010050000000001 250011234567890");
    Network::MessageManager* messages = ServiceFacade::GetMessageManager();
    messages->AddMessage(sms);
    messages->RemoveMessage(sms->GetMessageId());
    EXPECT_TRUE(messages->GetMessages().isEmpty());
    ServiceFacade::GetDeviceManager()->DeviceMessageCacheInitialized(Network::DEVICE_KIND_Null, {});
    QString const log = log_.ReadAll();
    // The removed message is gone from the visible list but still counted as deleted. A count of 1
    // in both lines shows that it was still held when the second was written: the null device
    // refused to delete it and the empty cache report did not discard it.
    EXPECT_EQ(log.count("MainService::MessageManager_DeletedMessagesCacheUpdated(message count = 1)"), 2) << qPrintable(log);
    EXPECT_EQ(log.count("ERROR NullDevice::DeleteMessageFromCache called for the device that does not support it"), 2);
}

TEST_F(AgentPipeTest, ShortArgumentsCloseOnlyThatConnection)
{
    std::unique_ptr<RawPipePeer> const admitted = AgentPipeAdmitted();
    RawPipePeer& agent = *admitted;
    QByteArray payload = AgentPipeCall(RemoteInvoker::OneWayCall, "UpdateNetworkMessageUnread");
    // The length is given because the bytes include zeros: without it append would stop at the
    // first zero and add one byte. Three bytes are too few for the message id and flag that this
    // call takes.
    payload.append("\x01\x00\x00", 3);
    agent.SendFrame(payload);
    ASSERT_TRUE(agent.WaitForEnd());
    EXPECT_TRUE(log_.ReadAll().contains("ERROR AgentProxy: Cannot deserialize callback for UpdateNetworkMessageUnread"));

    // A new peer still gets the full handshake, which shows that the bad frame ended one
    // connection and not the pipe.
    RawPipePeer next(AgentProxy::PIPE_NAME, RawPipePeer::Connecting);
    next.SendFrame(AgentPipeHandshake());
    EXPECT_EQ(AgentPipeNamesUntilAnswer(next).value(0), "SetDeviceName");
}

TEST_F(AgentPipeTest, TheConsoleComesFromLogindAndOutlivesAStaleConnectionOfItsSession)
{
    // The test keeps its own pointer to the sessions it installs, so that it can change their
    // active flag later while the service is using them.
    auto sessions = std::make_shared<AgentPipeSessions>();
    Communication::LoginSessions::Replace(sessions);
    {
        std::unique_ptr<RawPipePeer> const stale = AgentPipeAdmitted();
        EXPECT_EQ(AgentProxy::GetActiveSessionId(), 7u);

        RawPipePeer fresh(AgentProxy::PIPE_NAME, RawPipePeer::Connecting);
        fresh.SendFrame(AgentPipeHandshake());
        // The push goes to the connection that asked, though an older one of its session is listed.
        EXPECT_EQ(AgentPipeNamesUntilAnswer(fresh).value(0), "SetDeviceName");
    }
    // Both peers were closed by the end of the block above, but the service learns of it in its
    // own time; without this wait the session could still be found active.
    ASSERT_TRUE(AgentPipeListedBecomes(0));
    EXPECT_EQ(AgentProxy::GetActiveSessionId(), System::Environment::INVALID_SESSION_ID);

    std::unique_ptr<RawPipePeer> const firstAgent = AgentPipeAdmitted();
    RawPipePeer& first = *firstAgent;
    // The returned peer is not kept, so it is destroyed at the end of this statement: an agent
    // that is admitted and leaves at once.
    AgentPipeAdmitted();
    // The end of one agent of the session leaves the session active for the other.
    ASSERT_TRUE(AgentPipeListedBecomes(1));
    EXPECT_EQ(AgentProxy::GetActiveSessionId(), 7u);
    first.SendFrame(AgentPipeCall(RemoteInvoker::Request, "ProcessAgentSessionDeactivated"));
    // The names are not needed here; reading up to the answer makes sure that the call has been
    // handled before the active session is compared.
    AgentPipeNamesUntilAnswer(first);
    EXPECT_EQ(AgentProxy::GetActiveSessionId(), System::Environment::INVALID_SESSION_ID);

    // A session logind does not show active on its seat cannot make itself active.
    sessions->active = false;
    first.SendFrame(AgentPipeCall(RemoteInvoker::Request, "ProcessAgentSessionActivated"));
    AgentPipeNamesUntilAnswer(first);
    EXPECT_EQ(AgentProxy::GetActiveSessionId(), System::Environment::INVALID_SESSION_ID);
}

// Malformed SIM codes are refused where the calls arrive, whatever the device:
// the asking agent hears the call's failure and the log never shows the code.
TEST_F(AgentPipeTest, MalformedSimCodesAreRefusedWithTheCallsFailureAndWellFormedOnesPass)
{
    QString const longPin(5000, '7');
    // The rows sit on both sides of the limits: passwords of 4 and 8 digits pass and 3 digits do
    // not, the first code of a reset passes with 8 digits and not with 7, and a card unlock code
    // passes with 32 hexadecimal digits and not with 33. The row with a line break begins with
    // four good digits, so a check of the beginning alone would let it through. The Arabic-Indic
    // digits are digits to Unicode but are refused as well.
    struct SimCodeCall
    {
        QString name;
        QByteArray arguments;
        // When true, exactly one frame must come before the answer, named after the call:
        // EnterDevicePassword gives ProcessEnterDevicePasswordFailed. When false, nothing may come
        // before the answer.
        bool refused;
    } const cases[] = {
        {"EnterDevicePassword", WireBytes().Str("1234"), false},
        {"EnterDevicePassword", WireBytes().Str("12345678"), false},
        {"EnterDevicePassword", WireBytes().Str(longPin), true},
        {"EnterDevicePassword", WireBytes().Str("123"), true},
        {"EnterDevicePassword", WireBytes().Str("1234\r\nAT+CFUN=0"), true},
        {"EnterDevicePassword", WireBytes().Str(QString::fromUtf8("\u0661\u0662\u0663\u0664")), true},
        {"ResetDevicePassword", WireBytes().Str("12345678").Str("1234"), false},
        {"ResetDevicePassword", WireBytes().Str("1234567").Str("1234"), true},
        {"ResetDevicePassword", WireBytes().Str("12345678").Str("12"), true},
        {"ChangeDevicePassword", WireBytes().Str("1234").Str("87654321"), false},
        {"ChangeDevicePassword", WireBytes().Str("1234").Str("8765\"4321"), true},
        {"EnableDevicePassword", WireBytes().Str("0000"), false},
        {"EnableDevicePassword", WireBytes().Str(""), true},
        {"DisableDevicePassword", WireBytes().Str("0000"), false},
        {"DisableDevicePassword", WireBytes().Str("00 00"), true},
        {"EnterDeviceCardUnlockCode", WireBytes().Str("0123456789abcdef0123456789ABCDEF"), false},
        {"EnterDeviceCardUnlockCode", WireBytes().Str("0123456789abcdef0123456789ABCDEF0"), true},
        {"EnterDeviceCardUnlockCode", WireBytes().Str("12g4"), true},
    };
    std::unique_ptr<RawPipePeer> const agent = AgentPipeAdmitted();
    int refusals = 0;
    for (SimCodeCall const& call : cases)
    {
        // Counted from the table, so that added rows keep the log check below right; the rows as
        // they stand give 11.
        refusals += call.refused ? 1 : 0;
        // The arguments are the last part of a call's payload, so bytes built beforehand can be
        // appended to a call made without any.
        agent->SendFrame(AgentPipeCall(RemoteInvoker::Request, call.name) + call.arguments);
        QStringList const pushed = AgentPipeNamesUntilAnswer(*agent);
        EXPECT_EQ(pushed, call.refused ? QStringList{"Process" + call.name + "Failed"} : QStringList())
            << qPrintable(call.name + " " + call.arguments.toHex());
    }
    QString const log = log_.ReadAll();
    EXPECT_EQ(log.count(QRegExp("WARN  AgentProxy: \\w+ refused to uid \\d+: a code is not in its form \\(\\*\\*\\*\\)")), refusals)
        << qPrintable(log);
    // Sixteen of the long code's digits: the start's lines hold the build's own
    // certificate fingerprints, whose hex may hold a shorter run of sevens.
    EXPECT_FALSE(log.contains(longPin.left(16))) << qPrintable(log);
    // This text occurs in one refused row alone, so finding it would mean that the refused code
    // had been written to the log.
    EXPECT_FALSE(log.contains("CFUN")) << qPrintable(log);
}

// Connections take their sessions from the list in order; "c1" is active on the seat.
class AgentPipeNamedSessions : public Communication::LoginSessions
{
public:
    // Each lookup uses up one name whatever the pid, so a test must list one name for each lookup
    // it expects, in order. Once the list is empty a peer has no session.
    QByteArray GetSessionName(pid_t) const override
    {
        System::CriticalSectionLock guard(lock_);
        return names.isEmpty() ? QByteArray() : names.takeFirst();
    }
    bool IsActiveOnSeat(QByteArray const& session) const override { return session == "c1"; }

    // Both members are mutable because GetSessionName is const yet takes from the list; the lock
    // keeps lookups made from different threads from taking the same name.
    mutable System::CriticalSection lock_;
    mutable QList<QByteArray> names;
};

// logind does not number "c1"; neither it nor no session stands for session 0 or another's.
TEST_F(AgentPipeTest, SessionsCompareByTheirLogindNamesSoNoSessionNeverTakesAnothersPlace)
{
    auto sessions = std::make_shared<AgentPipeNamedSessions>();
    // Filled before Replace, while nothing else can reach the list and no lock is needed. The
    // peers are admitted one after another, so seat gets "c1", none gets the empty name and other
    // gets "4".
    sessions->names = {"c1", "", "4"};
    Communication::LoginSessions::Replace(sessions);
    std::unique_ptr<RawPipePeer> const seat = AgentPipeAdmitted();
    std::unique_ptr<RawPipePeer> const none = AgentPipeAdmitted();
    std::unique_ptr<RawPipePeer> const other = AgentPipeAdmitted();
    ASSERT_EQ(AgentProxy::CopyInstances().size(), 3);
    QSharedPointer<AgentProxy> const seatProxy = AgentProxy::CopyInstances()[0];
    EXPECT_EQ(AgentProxy::FindActive(), seatProxy);
    // An agent is active here although the session id is the invalid one, because "c1" has no
    // number. An invalid id therefore does not mean that no agent is active; FindActive tells
    // that.
    EXPECT_EQ(AgentProxy::GetActiveSessionId(), System::Environment::INVALID_SESSION_ID);
    for (QSharedPointer<AgentProxy> const& agent : AgentProxy::CopyInstances())
    {
        EXPECT_EQ(agent->IsActive(), agent == seatProxy);
        EXPECT_NE(agent->GetSessionId(), 0u);
    }

    // Deactivations from the sessionless peer and from another session leave the seat's.
    for (RawPipePeer* agent : {none.get(), other.get()})
    {
        agent->SendFrame(AgentPipeCall(RemoteInvoker::Request, "ProcessAgentSessionDeactivated"));
        AgentPipeNamesUntilAnswer(*agent);
    }
    EXPECT_EQ(AgentProxy::FindActive(), seatProxy);
    seat->SendFrame(AgentPipeCall(RemoteInvoker::Request, "ProcessAgentSessionDeactivated"));
    AgentPipeNamesUntilAnswer(*seat);
    EXPECT_TRUE(AgentProxy::FindActive().isNull());
}

TEST_F(AgentPipeTest, TroubleshootersAreAnsweredAloneAndOnlyAfterTheirHandshake)
{
    QString const pipe = Communication::TroubleshooterProxy::PIPE_NAME;
    RawPipePeer early(pipe, RawPipePeer::Connecting);
    early.SendFrame(AgentPipeCall(RemoteInvoker::Request, "RequestForContext", QString("Network")));
    ASSERT_TRUE(early.WaitForEnd());
    EXPECT_TRUE(early.WaitForFrame(0).isEmpty());

    RawPipePeer wrong(pipe, RawPipePeer::Connecting);
    wrong.SendFrame(AgentPipeHandshake("Master-1_1_other"));
    ASSERT_TRUE(wrong.WaitForEnd());
    EXPECT_TRUE(log_.ReadAll().contains(
        "ERROR TroubleshooterProxy: Troubleshooter with session id = 4294967295 has version Master-1_1_other"));

    RawPipePeer first(pipe, RawPipePeer::Connecting);
    RawPipePeer second(pipe, RawPipePeer::Connecting);
    for (RawPipePeer* troubleshooter : {&first, &second})
    {
        troubleshooter->SendFrame(AgentPipeHandshake());
        // The very first frame is the answer: unlike an agent, a troubleshooter gets no state
        // pushed at its handshake.
        EXPECT_EQ(AgentPipeParse(troubleshooter->WaitForFrame()).kind, RemoteInvoker::Response);
    }
    first.SendFrame(AgentPipeCall(RemoteInvoker::Request, "RequestForContext", QString("Network")));
    second.SendFrame(AgentPipeCall(RemoteInvoker::Request, "RequestForContext", QString()));
    // No device: the address alone, empty, then the text as it came; the answer follows.
    QByteArray const context = WireBytes().U32(1).Str("QJZ_IP_ADDRESS").Str("").Get();
    AgentPipeFrame const toFirst = AgentPipeParse(first.WaitForFrame());
    EXPECT_EQ(toFirst.name, "ProcessContext");
    EXPECT_EQ(toFirst.arguments, context + WireBytes().Str("Network").Get());
    AgentPipeFrame const toSecond = AgentPipeParse(second.WaitForFrame());
    EXPECT_EQ(toSecond.arguments, context + WireBytes().Str("").Get());
    // After its own context each peer must read its answer next. Had a context gone to both peers,
    // the other's ProcessContext would turn up in one of them instead.
    for (RawPipePeer* troubleshooter : {&first, &second})
        EXPECT_EQ(AgentPipeParse(troubleshooter->WaitForFrame()).kind, RemoteInvoker::Response);
}

// The child is forked before the service's threads start, then told to go.
class AgentPipeForeignTest : public AgentPipeTest
{
protected:
    // Left empty so that the test body can fork first and then call AgentPipeTest::SetUp itself. A
    // fork copies only the calling thread, so a lock held by another thread at that moment would
    // stay locked in the child for good. A test added to this class has to make that call too.
    void SetUp() override {}
};

TEST_F(AgentPipeForeignTest, AnotherUsersAgentReadsStateButItsWritesAreRefused)
{
    // Each would run the service's own program on its unit: none runs.
    QStringList const serviceJobs{"StopService", "RestartService", "DisableConflictingServices"};
    if (::getuid() != 0)
        GTEST_SKIP() << "needs root to run a client as another user";
    // The child reaches the pipe folder through the test's private root.
    ::chmod(QFile::encodeName(System::RuntimePaths::GetRoot()).constData(), 0755);
    // Called by hand because the fixture's SetUp has not run yet, while the value of led is needed
    // before the fork: the child works on its own copy of memory and does not see later changes in
    // the service.
    ServiceSettings::InitializeSettings();
    bool const led = ServiceSettings::IsLedTurnedOn();
    RecordProgramStarts();
    // A failed expectation in the child would not reach this process's test result, so the child
    // reports by exit code: 10 for the start or the change of user, 11 for the handshake and 12
    // for a wrong answer.
    Testing::ForkedChild nobody([led, &serviceJobs](Testing::ChildChannel& channel) {
        // The child waits for the go because the pipe is not served until SetUp has run in the
        // parent.
        if (channel.Receive(60000) != 'G' || !Testing::DropToNobody())
            return 10;
        RawPipePeer agent(AgentProxy::PIPE_NAME, RawPipePeer::Connecting);
        agent.SendFrame(AgentPipeHandshake());
        // Index 21 is the place of this name in the full handshake push, so reading is open to
        // another user. On a shorter list value gives an empty string, which ends in code 11 and
        // not in an index out of range.
        if (AgentPipeNamesUntilAnswer(agent).value(21) != "SetSupportedDevicePaths")
            return 11;
        QStringList const calls = QStringList{"SetLedTurnedOn", "ProcessAgentSessionDeactivated"} + serviceJobs;
        // All five calls are sent before an answer is read, so the loop below also checks that the
        // answers keep the order of the calls.
        for (QString const& call : calls)
            agent.SendFrame(call == "SetLedTurnedOn" ? AgentPipeCall(RemoteInvoker::Request, call, !led)
                                                     : AgentPipeCall(RemoteInvoker::Request, call));
        for (QString const& call : calls)
        {
            AgentPipeFrame const answer = AgentPipeParse(agent.WaitForFrame());
            // A refused request is still answered, with its own name and no arguments, so the
            // caller does not learn of the refusal from the answer; the parent looks for it in the
            // log.
            if (answer.kind != RemoteInvoker::Response || answer.name != call || !answer.arguments.isEmpty())
                return 12;
        }
        return 0;
    });
    // The order matters: the child already exists, the service starts now, and only then is the
    // child told to connect.
    AgentPipeTest::SetUp();
    nobody.GetChannel().Send('G');
    // An exit code of 0 means that the child has read all five answers, so the service has dealt
    // with the calls before the setting, the log and the program starts are compared.
    EXPECT_EQ(nobody.Wait(60000), 0);
    EXPECT_EQ(ServiceSettings::IsLedTurnedOn(), led);
    EXPECT_TRUE(log_.ReadAll().contains("WARN  AgentProxy: SetLedTurnedOn refused to uid 65534"));
    EXPECT_TRUE(log_.ReadAll().contains("WARN  AgentProxy: ProcessAgentSessionDeactivated refused to uid 65534"));
    // Past the peer's first lines in full, its refusals are counted by kind.
    EXPECT_TRUE(log_.ReadAll().contains("WARN  AgentProxy: " + serviceJobs.first() + " refused to uid 65534"));
    EXPECT_EQ(TakeProgramStarts(), QStringList());
}

} // namespace
