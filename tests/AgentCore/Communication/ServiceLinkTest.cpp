/*
 * Checks the link byte for byte, with a raw pipe peer inside the test playing the service.
 * Outgoing calls are read as frames from service_ and compared with frames built by hand; incoming
 * calls are sent as raw frames, run on the GUI thread and seen through the App properties and
 * changes_. ConnectToService comes first in tests that need a link, and it takes the handshake
 * frame off the pipe, so the next frame read is the test's own. Reading a property before RunUntil
 * or Push has let the GUI thread work would miss calls still queued.
 */
#include "AgentCore/AgentApplicationActions.h"
#include "Basis/Communication/ProtocolMessage.h"
#include "Basis/System/Environment.h"
#include "tests/AgentCore/Communication/ServiceLinkFixture.h"

#include <QMap>
#include <QSet>
#include <QThread>

using namespace Zorv;
using namespace Zorv::Testing;
using Communication::ProtocolMessage;

namespace {

// Adds builders for the two kinds of expected frames, so that a test names a call and its
// arguments and leaves the header to them.
class ServiceLinkTest : public ServiceLinkFixture
{
protected:
    // The expected frame of a request the agent sends.
    static QByteArray Request(int id, QString const& name, QByteArray const& arguments)
    {
        // The two numbers after the channel name tell a request from a one-way call: 1 and the
        // request's id here, 0 and 0 in Call.
        return WireBytes().Str(RemoteInvoker::ChannelName).I32(1).I32(id).Str(name).Raw(arguments).Get();
    }

    // A one-way call has the same layout in both directions, so the builder for the service's
    // calls serves for the agent's as well.
    static QByteArray OneWay(QString const& name, QByteArray const& arguments = QByteArray())
    {
        return Call(name, arguments);
    }
};

// The two console queries are plain functions because SetConsoleQuery is given a function pointer.
// Their answer is expected as the last value of the handshake.
bool HandshakeWithConsole()
{
    return true;
}

bool HandshakeWithoutConsole()
{
    return false;
}

TEST_F(ServiceLinkTest, HandshakeIsTheFirstFrameAndRequestsCountOnFromIt)
{
    // Two full connections in one test: this covers both console answers and shows that the second
    // link starts again with id 1.
    for (bool const console : {true, false})
    {
        SCOPED_TRACE(console);
        LogCapture log;
        // Set before connecting, since the answer is already part of the first frame, and taken
        // back right after it so that later connections do not use the test's function.
        ServiceProxy::SetConsoleQuery(console ? &HandshakeWithConsole : &HandshakeWithoutConsole);
        QByteArray const handshake = ConnectToService();
        ServiceProxy::SetConsoleQuery(nullptr);
        EXPECT_EQ(handshake, Request(1, "InitializeConnection",
                                     WireBytes()
                                         .Str("Master-173_6606_auto_VLT")
                                         .U32(System::Environment::GetCurrentSessionId())
                                         .Str(System::Environment::GetUserSid())
                                         .Bool(console)));
        EXPECT_TRUE(log.ReadAll().contains("ServiceProxy: Connected to the service"));

        // A tick while connected makes no second connection and sends nothing.
        ServiceProxy::TryConnect(false);
        // The expected argument bytes come from the same encoder that the agent's types use. The
        // test therefore checks the header, the name and the order of the requests, not how the
        // counters themselves are laid out.
        Statistics::AgentRawStatistics statistics;
        ProtocolMessage encoded;
        encoded << statistics;
        QByteArray const counters(encoded.GetBuffer(), encoded.GetBufferLen());
        EXPECT_TRUE(AgentApplicationActions::UpdateAgentStatistics(statistics));
        EXPECT_TRUE(AgentApplicationActions::UpdateAgentStatistics(statistics));
        // The handshake took id 1, so these are 2 and 3. A frame sent by the extra TryConnect
        // would be read here instead and fail the comparison.
        EXPECT_EQ(service_->WaitForFrame(), Request(2, "UpdateAgentStatistics", counters));
        EXPECT_EQ(service_->WaitForFrame(), Request(3, "UpdateAgentStatistics", counters));
        EXPECT_EQ(log.ReadAll().count("Connected to the service"), 1);
        // Every link counts its requests from 1.
        ServiceProxy::TryDisconnect();
        // The old listener has to go before the next round: ConnectToService constructs its new
        // peer before reset deletes the previous one, and both would use the same pipe name.
        service_.reset();
    }
}

// Nothing listens on the pipe here, so each TryConnect fails. The first failure moves the App from
// initializing to stopped, and the later ones must stay silent.
TEST_F(ServiceLinkTest, NoServiceIsReportedOnceAtStart)
{
    LogCapture log;
    WatchProperties("App.Properties");
    App().SetProperty("AppState", Network::APP_STATE_Initializing);
    // Drops the note of the AppState set just above, which would otherwise head the expected list.
    changes_.clear();
    ServiceProxy::TryConnect(true);
    ServiceProxy::TryConnect(false);
    ServiceProxy::TryConnect(false);
    ASSERT_TRUE(RunUntil([] { return App().GetPropertyVariant("AppState") == 1; }));
    // A last tick's post would come behind this marker.
    ServiceProxy::TryConnect(false);
    // Runs what the last tick may have posted; without it a second report could still be queued
    // and go unseen by the checks below.
    QCoreApplication::processEvents();
    // The order counts: AppState changes first, then the three link states fall to 0.
    EXPECT_EQ(changes_, (QStringList{"AppState=1", "MainState=0", "WifiState=0", "FixedState=0"}));
    EXPECT_EQ(log.ReadAll().count("ServiceProxy::SetServiceStopped()"), 1);
    EXPECT_FALSE(AgentApplicationActions::UpdateAgentStatistics(Statistics::AgentRawStatistics()));
}

// Guards the order between queued calls and the end of the link: closing the pipe must neither
// overtake nor discard calls that arrived before it.
TEST_F(ServiceLinkTest, CallsSentBeforeTheCloseAreHandledInOrderBeforeTheServiceStops)
{
    ConnectToService();
    WatchProperties("App.Properties");
    QList<QByteArray> calls;
    for (int i = 0; i < 200; ++i)
        calls << Call("SetDeviceName", WireBytes().Str("name" + QString::number(i)));
    // The state call closes the batch, so that the running state it sets can be told from the
    // stopped state that follows.
    calls << Call("SetState", WireBytes().I32(Network::STATE_Connected));
    for (QByteArray const& call : calls)
        service_->SendFrame(call);
    // The service goes away while the GUI thread has not run one of them.
    service_.reset();
    // AppState 1 comes from the stop, which is handled last; once it shows, changes_ holds the
    // whole sequence.
    ASSERT_TRUE(RunUntil([] { return App().GetPropertyVariant("AppState") == 1; }));
    QStringList expected;
    for (int i = 0; i < 200; ++i)
        expected << "TrayDeviceName=name" + QString::number(i);
    // The connected state gives AppState 3 and MainState 8, and the stop then takes both back and
    // clears the other two states. The list is compared whole, so a lost, doubled or moved change
    // fails.
    expected << "AppState=3"
             << "MainState=8"
             << "AppState=1"
             << "MainState=0"
             << "WifiState=0"
             << "FixedState=0";
    EXPECT_EQ(changes_, expected);
    {
        // The instance is read under SyncRoot, the proxy's own lock; the inner block releases it
        // before the fixture's destructor disconnects.
        System::CriticalSectionLock guard(ServiceProxy::SyncRoot);
        EXPECT_EQ(ServiceProxy::GetInstance(), nullptr);
    }
}

TEST_F(ServiceLinkTest, DisconnectingLogsOnceAndTheServiceShowsStopped)
{
    LogCapture log;
    ConnectToService();
    ServiceProxy::TryDisconnect();
    // The peer must see the end of the connection itself, apart from what the agent shows for it.
    ASSERT_TRUE(service_->WaitForEnd());
    ASSERT_TRUE(RunUntil([] { return App().GetPropertyVariant("AppState") == 1; }));
    EXPECT_EQ(log.ReadAll().count("ServiceProxy: Disconnected from the service"), 1);
    // A call without a link goes nowhere and says nothing.
    AgentApplicationActions::StartConnecting();
    EXPECT_FALSE(log.ReadAll().contains("StartConnecting"));
}

TEST_F(ServiceLinkTest, ExactlyTheServiceCallsAreRegistered)
{
    QStringList const& names = ServiceProxy::GetIncomingCallNames();
    EXPECT_EQ(names.size(), 53);
    // A set drops duplicates, so an equal size proves that no name is registered twice.
    EXPECT_EQ(QSet<QString>(names.begin(), names.end()).size(), 53);
    EXPECT_EQ(names.first(), "SetDeviceInfoMain");
    EXPECT_EQ(names.last(), "ProcessNetworkListRetrievalCompleted");
}

// A call that cannot run is logged by the invoker and changes nothing; the
// connection stays up for the calls after it.
TEST_F(ServiceLinkTest, UnreadableCallsChangeNothingAndTheLinkStays)
{
    // One call that must fail, the log text expected for it without the common prefix, and the
    // property it would have written. The short text announces a length of 40 and brings a single
    // character. Both times stand exactly on the limit of 259200, which is still refused.
    struct Case
    {
        char const* name;
        QByteArray call;
        char const* logged;
        char const* property;
    } const cases[] = {
        {"unknown name", Call("SetDeviceNames", WireBytes().Str("x")), "Callback for SetDeviceNames not found!!!",
         "TrayDeviceName"},
        {"short text", Call("SetDeviceName", WireBytes().I32(40).U16('a')),
         "Cannot deserialize callback for SetDeviceName", "TrayDeviceName"},
        {"time at the limit", Call("SetConnectedTime", WireBytes().I32(259200)),
         "Cannot deserialize callback for SetConnectedTime", "ConnectedTime"},
        {"balance time at the limit", Call("SetBalance", WireBytes().Str("10").I32(259200)),
         "Cannot deserialize callback for SetBalance", "Balance"},
    };
    ConnectToService();
    WatchProperties("App.Properties");
    for (Case const& c : cases)
    {
        SCOPED_TRACE(c.name);
        LogCapture log;
        changes_.clear();
        // Push adds a SetPhoneNumber call with a new marker and waits until it shows. That wait
        // proves that the bad call has been dealt with and that the link still carries calls.
        Push({c.call});
        EXPECT_TRUE(log.ReadAll().contains("ERROR ServiceProxy: " + QString(c.logged))) << qPrintable(log.ReadAll());
        EXPECT_FALSE(App().HasProperty(c.property));
        // The one change is the marker's PhoneNumber; a second would mean that the bad call had
        // written something.
        EXPECT_EQ(changes_.size(), 1) << qPrintable(changes_.join(";"));
    }
    System::CriticalSectionLock guard(ServiceProxy::SyncRoot);
    EXPECT_NE(ServiceProxy::GetInstance(), nullptr);
}

TEST_F(ServiceLinkTest, ABalanceTimeJustAboveTheLimitIsApplied)
{
    ConnectToService();
    // One second above the limit: 259200 is refused in the test before, 259201 is applied.
    Push({Call("SetBalance", WireBytes().Str("10").I32(259201))});
    EXPECT_EQ(App().GetPropertyVariant("Balance"), "10");
    EXPECT_EQ(App().GetPropertyVariant("BalanceUpdateTime").toDateTime().toSecsSinceEpoch(), 259201);
}

TEST_F(ServiceLinkTest, ActionsSendTheirCallsWithTheirArguments)
{
    ConnectToService();
    auto message = Network::Message::FromVariantMap({{"kind", 0}, {"messageId", "m1"}});
    // A message pointer is encoded together with a null one, and the null one again alone. Cutting
    // the size of the second buffer off the end of the first leaves the bytes of the message
    // itself, which the message calls below are expected to carry.
    ProtocolMessage messageBytes;
    messageBytes << message << QSharedPointer<Network::Message>();
    QByteArray const encodedMessages(messageBytes.GetBuffer(), messageBytes.GetBufferLen());
    ProtocolMessage nullOnly;
    nullOnly << QSharedPointer<Network::Message>();
    QByteArray const encodedNull(nullOnly.GetBuffer(), nullOnly.GetBufferLen());
    QByteArray const encodedMessage = encodedMessages.left(encodedMessages.size() - encodedNull.size());

    // Pairs an action with the one frame it must send. The names on the wire can differ from the
    // action's: UpdateBalance sends RefreshBalance, and both LED actions send SetLedTurnedOn with
    // true or false.
    struct Case
    {
        std::function<void()> action;
        QByteArray expected;
    } const cases[] = {
        {&AgentApplicationActions::StartConnecting, OneWay("StartConnecting")},
        {&AgentApplicationActions::StartDisconnecting, OneWay("StartDisconnecting")},
        {&AgentApplicationActions::StartScanning, OneWay("StartScanning")},
        {&AgentApplicationActions::TurnOnDevice, OneWay("TurnOnDevice")},
        {&AgentApplicationActions::TurnOffDevice, OneWay("TurnOffDevice")},
        {&AgentApplicationActions::TurnOnWifiDevice, OneWay("TurnOnWifi")},
        {&AgentApplicationActions::TurnOffWifiDevice, OneWay("TurnOffWifi")},
        {&AgentApplicationActions::TurnOnFixedDevice, OneWay("TurnOnFixed")},
        {&AgentApplicationActions::TurnOffFixedDevice, OneWay("TurnOffFixed")},
        {&AgentApplicationActions::TurnOnLed, OneWay("SetLedTurnedOn", WireBytes().Bool(true))},
        {&AgentApplicationActions::TurnOffLed, OneWay("SetLedTurnedOn", WireBytes().Bool(false))},
        {[] { AgentApplicationActions::SetAutoConnect(true); }, OneWay("SetAutoConnect", WireBytes().Bool(true))},
        {[] { AgentApplicationActions::SetSilentUpdate(false); }, OneWay("SetSilentUpdate", WireBytes().Bool(false))},
        {[] { AgentApplicationActions::SetPreferWifi(true); }, OneWay("SetPreferWifi", WireBytes().Bool(true))},
        {[] { AgentApplicationActions::SetConnectionModePreference(Network::DEVICE_CONNECTION_MODE_PREFERENCE(3)); },
         OneWay("SetConnectionModePreference", WireBytes().I32(3))},
        {[] { AgentApplicationActions::RemoveNetworkProfile("p1"); },
         OneWay("RemoveNetworkProfile", WireBytes().Str("p1"))},
        {[] { AgentApplicationActions::ActivateNetworkProfile("p2"); },
         OneWay("ActivateNetworkProfile", WireBytes().Str("p2"))},
        {&AgentApplicationActions::UpdateBalance, OneWay("RefreshBalance")},
        {[] { AgentApplicationActions::EnterDevicePassword("1234"); },
         OneWay("EnterDevicePassword", WireBytes().Str("1234"))},
        {[] { AgentApplicationActions::ResetDevicePassword("12345678", "4321"); },
         OneWay("ResetDevicePassword", WireBytes().Str("12345678").Str("4321"))},
        {[] { AgentApplicationActions::ChangeDevicePassword("1111", "2222"); },
         OneWay("ChangeDevicePassword", WireBytes().Str("1111").Str("2222"))},
        {[] { AgentApplicationActions::EnableDevicePassword("1234"); },
         OneWay("EnableDevicePassword", WireBytes().Str("1234"))},
        {[] { AgentApplicationActions::DisableDevicePassword("1234"); },
         OneWay("DisableDevicePassword", WireBytes().Str("1234"))},
        {[] { AgentApplicationActions::EnterDeviceCardUnlockCode("77"); },
         OneWay("EnterDeviceCardUnlockCode", WireBytes().Str("77"))},
        {[] { AgentApplicationActions::NotifyPreferredWifiNetworkAccepted("net", "pw", "prof", "eth0"); },
         OneWay("NotifyPreferredWifiNetworkAccepted", WireBytes().Str("net").Str("pw").Str("prof").Str("eth0"))},
        {[] { AgentApplicationActions::SetFixedPreferredAdapterId("eth1"); },
         OneWay("SetFixedPreferredAdapterId", WireBytes().Str("eth1"))},
        {[message] { AgentApplicationActions::SendNetworkMessage(message); },
         OneWay("SendNetworkMessage", encodedMessage)},
        {[] { AgentApplicationActions::SendNetworkMessage({}); }, OneWay("SendNetworkMessage", encodedNull)},
        {[message] { AgentApplicationActions::AddNetworkMessage(message); },
         OneWay("AddNetworkMessage", encodedMessage)},
        {[] { AgentApplicationActions::RemoveNetworkMessage("m1"); },
         OneWay("RemoveNetworkMessage", WireBytes().Str("m1"))},
        {[] { AgentApplicationActions::UpdateNetworkMessageUnread("m1", true); },
         OneWay("UpdateNetworkMessageUnread", WireBytes().Str("m1").Bool(true))},
        {[message] { AgentApplicationActions::UpdateNetworkMessage(message); },
         OneWay("UpdateNetworkMessage", encodedMessage)},
        {&AgentApplicationActions::RetrieveNetworkList, OneWay("RetrieveNetworkList")},
        {[] { AgentApplicationActions::SelectNetwork(25001u); }, OneWay("SelectNetwork", WireBytes().U32(25001))},
        {&AgentApplicationActions::SetAutoNetworkSelection, OneWay("SetAutoNetworkSelection")},
        {&AgentApplicationActions::RestartService, OneWay("RestartService")},
        {&AgentApplicationActions::StopService, OneWay("StopService")},
        {&AgentApplicationActions::DisableConflictingServices, OneWay("DisableConflictingServices")},
        {&AgentApplicationActions::ProcessUpdateInstallUserConfirmation,
         OneWay("ProcessUpdateInstallUserConfirmation")},
        {&AgentApplicationActions::TryInstallUpdate, OneWay("TryInstallUpdate")},
    };
    // One frame is read per case, so an action that sent two would make the next case fail, with
    // the surplus frame read in its place.
    for (Case const& c : cases)
    {
        // Nothing for a Wi-Fi connection: the next frame is the case's own.
        AgentApplicationActions::ConnectWifi("a", "b", "c");
        c.action();
        QByteArray const frame = service_->WaitForFrame();
        // Compared as hex text so that a mismatch prints readable bytes.
        EXPECT_EQ(frame.toHex().toStdString(), c.expected.toHex().toStdString());
    }
}

// Four threads send at once. Their calls may mix in any way on the pipe, but those of one thread
// must arrive in the order it made them.
TEST_F(ServiceLinkTest, CallsFromSeveralThreadsKeepTheirOrderPerThread)
{
    ConnectToService();
    int const perThread = 100;
    QList<QThread*> threads;
    for (int t = 0; t < 4; ++t)
    {
        // The thread number is captured by value, because the loop variable changes and ends while
        // the threads are still running.
        threads << QThread::create([t, perThread] {
            for (int i = 0; i < perThread; ++i)
                AgentApplicationActions::RemoveNetworkProfile(QString("%1:%2").arg(t).arg(i));
        });
        threads.last()->start();
    }
    // The next number expected from each thread; a thread seen for the first time starts at 0, the
    // value QMap inserts for a new key.
    QMap<int, int> next;
    for (int n = 0; n < 4 * perThread; ++n)
    {
        ProtocolMessage message;
        QByteArray const frame = service_->WaitForFrame();
        message.AppendBuffer(frame.constData(), frame.size());
        QString channel, name, id;
        int kind = 0, callId = 0;
        message >> channel >> kind >> callId >> name >> id;
        // An id such as "2:17" is call 17 of thread 2. It must equal next[2], which then moves on
        // to 18, so a lost or swapped call shows at once.
        int const thread = id.section(':', 0, 0).toInt();
        EXPECT_EQ(id.section(':', 1).toInt(), next[thread]++) << id.toStdString();
    }
    for (QThread* thread : threads)
    {
        // A QThread must have finished before it is deleted.
        thread->wait();
        delete thread;
    }
}

} // namespace
