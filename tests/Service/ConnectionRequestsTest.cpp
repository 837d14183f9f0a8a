/*
 * Checks who and what may drive the main link: an agent's requests, the automatic connection
 * setting, an agent at the active console, and the timers that end a countdown or a Connecting
 * without news. An agent's line goes through RunLine to the service, which changes state and asks
 * the modem, and the tests read the results from GetState and Requests. Fake login sessions must
 * be in place before the service starts and are dropped at teardown. The last test runs its client
 * in a forked process under another user and expects nothing to reach the device.
 */
#include "tests/Service/ConnectionControlFixture.h"

#include "Basis/System/RuntimePaths.h"
#include "Service/Communication/LoginSessions.h"
#include "tests/support/ForkedChild.h"

#include <QFile>
#include <QTimer>
#include <iterator>
#include <sys/stat.h>
#include <unistd.h>

namespace ConnectionControlTesting {

namespace {

// A desktop whose one session is active on its seat.
class ConnectionRequestsSessions : public Communication::LoginSessions
{
public:
    // The process id is ignored, so a client run by the test itself counts as sitting at the
    // active console.
    QByteArray GetSessionName(pid_t) const override { return "3"; }
    bool IsActiveOnSeat(QByteArray const& session) const override { return session == "3"; }
};

class ConnectionRequestsTest : public ConnectionControlFixture
{
protected:
    void TearDown() override
    {
        // The fixture is taken down first, so the fake sessions stay in place for as long as it
        // may use them; dropping them afterwards keeps them out of later tests.
        ConnectionControlFixture::TearDown();
        Communication::LoginSessions::Replace(nullptr);
    }

    // The agent's request has been handled once its answer is in; then its work runs.
    void AgentRequests(QString const& line)
    {
        // A failed ASSERT in a helper returns from the helper only, so the test goes on to its own
        // checks.
        ASSERT_TRUE(agent_->RunLine("request " + line));
        Settle();
    }
};

// The order matters to the test of another user's agent, which expects the first three calls, and
// no later one, to be logged by name. The first word is the call's name; the arguments after it
// carry a type letter and a colon.
char const* const DeviceCalls[] = {"StartScanning", "StartConnecting", "StartDisconnecting", "TurnOnDevice",
                                   "TurnOffDevice", "TurnOnWifi", "TurnOffWifi", "TurnOnFixed", "TurnOffFixed",
                                   "SetFixedPreferredAdapterId s:eth0", "EnterDevicePassword s:7359",
                                   "ResetDevicePassword s:80114477 s:2468", "ChangeDevicePassword s:7359 s:2468",
                                   "EnableDevicePassword s:7359", "DisableDevicePassword s:7359",
                                   "EnterDeviceCardUnlockCode s:12345678", "SetConnectionModePreference i:3",
                                   "RetrieveNetworkList", "SelectNetwork u:26201", "SetAutoNetworkSelection",
                                   "NotifyPreferredWifiNetworkAccepted s:Lobby s:x s:y s:z"};

} // namespace

TEST_F(ConnectionRequestsTest, TheAgentsCallsDriveTheMainLink)
{
    Start();
    AdoptModem(Network::DEVICE_STATE_Ready);
    AgentRequests("StartConnecting");
    EXPECT_EQ(service_->GetState(), Network::STATE_Connecting);
    AgentRequests("StartDisconnecting");
    EXPECT_EQ(service_->GetState(), Network::STATE_Disconnecting);
    AgentRequests("StartScanning");
    EXPECT_EQ(service_->GetState(), Network::STATE_Scanning);
    AgentRequests("TurnOffDevice");
    EXPECT_EQ(service_->GetState(), Network::STATE_TurningOff);
    // Without this report the link would still be in TurningOff when the request to turn on
    // arrives.
    modem_->Report(Network::DEVICE_STATE_SoftwareOff);
    Settle();
    AgentRequests("TurnOnDevice");
    EXPECT_EQ(service_->GetState(), Network::STATE_TurningOn);
    // StartScanning is absent because this modem has not set manualScan: the scan changes the
    // service's state without a request to the device.
    EXPECT_EQ(modem_->Requests(),
              (QStringList{"StartConnecting()", "StartDisconnecting", "TurnOff", "TurnOn"}));
}

TEST_F(ConnectionRequestsTest, SwitchingAutomaticConnectionOnConnectsWhenReady)
{
    Start();
    AdoptModem(Network::DEVICE_STATE_Ready);
    // Outside ReadyToConnect the setting is stored but starts nothing. In ReadyToConnect only
    // switching it on connects, which is why it is first switched off there.
    SetState(Network::STATE_Scanning);
    AgentRequests("SetAutoConnect b:true");
    EXPECT_EQ(service_->GetState(), Network::STATE_Scanning);
    SetState(Network::STATE_ReadyToConnect);
    AgentRequests("SetAutoConnect b:false");
    EXPECT_EQ(service_->GetState(), Network::STATE_ReadyToConnect);
    AgentRequests("SetAutoConnect b:true");
    EXPECT_EQ(service_->GetState(), Network::STATE_Connecting);
}

TEST_F(ConnectionRequestsTest, AnAgentAtTheConsoleConnectsWhenReadyWithAutomaticConnectionOn)
{
    Communication::LoginSessions::Replace(std::make_shared<ConnectionRequestsSessions>());
    Start();
    AdoptModem(Network::DEVICE_STATE_Ready);
    SetState(Network::STATE_ReadyToConnect);
    // Written directly rather than through an agent's request, so the connect that follows can
    // come only from the console agent joining.
    ServiceSettings::SetAutoConnect(true);
    QString text;
    QTextStream output(&text);
    Testing::FakeAgentClient::Options options;
    options.pipeName = "Velanta_VelantaInternet_Service_Agent_Pipe";
    options.hasConsole = true;
    Testing::FakeAgentClient console(options, output);
    ASSERT_TRUE(console.Connect());
    Settle();
    EXPECT_EQ(service_->GetState(), Network::STATE_Connecting);
    EXPECT_EQ(modem_->Requests().last(), "StartConnecting()");
}

// Mended: the countdown's forced connect would undo the user's disconnect.
TEST_F(ConnectionRequestsTest, ADisconnectStopsTheAutomaticConnectionCountdown)
{
    Start();
    AdoptModem(Network::DEVICE_STATE_Ready);
    // The run without a disconnect is the control: it proves that the countdown would have
    // connected, so the quiet second run means something.
    for (bool const disconnect : {false, true})
    {
        SCOPED_TRACE(disconnect);
        SetState(Network::STATE_Scanning);
        modem_->ClearRequests();
        std::atomic<bool> witnessed{false};
        // Both steps run in one queued job, so even a countdown of zero cannot fire between them;
        // its timer needs the event loop to come round again.
        OnQueue([disconnect, &witnessed](MainService* service) {
            service->Invoker_GotoWaitAutoconnectState(System::TimeSpan(0));
            if (disconnect)
                service->Invoker_StartDisconnecting();
            // Fires after the countdown of no time would have.
            QTimer::singleShot(20, [&witnessed] { witnessed = true; });
        });
        // The flag is set on the service's thread and polled here, for at most about a minute, so
        // a stalled queue ends in failed checks rather than a hang.
        for (int i = 0; i < 60000 && !witnessed; ++i)
            QThread::msleep(1);
        Settle();
        EXPECT_EQ(service_->GetState(), disconnect ? Network::STATE_Disconnecting : Network::STATE_Connecting);
        EXPECT_EQ(modem_->Requests().contains("StartConnecting()"), !disconnect);
    }
}

// Mended: a device that never reports again would hold an unattended link in Connecting.
TEST_F(ConnectionRequestsTest, ConnectingThatNoReportEndsFailsAfterTheLimitAndALaterConnectionCounts)
{
    StartWith(&ConnectionTimings::connectingLimit, 1);
    AdoptModem(Network::DEVICE_STATE_Ready);
    int const mark = AgentMark();
    modem_->Report(Network::DEVICE_STATE_Connecting);
    EXPECT_TRUE(AgentReceives("SetState(5)", mark));
    EXPECT_TRUE(log_.ReadAll().contains("WARN  MainService: no device report ended Connecting within 1 ms"));
    // The late report still counts: it replaces the failure on show as well as the real state, so
    // both end in Connected.
    modem_->Report(Network::DEVICE_STATE_Connected);
    Settle();
    EXPECT_EQ(service_->GetState(), Network::STATE_Connected);
    EXPECT_EQ(service_->GetShownState(), Network::STATE_Connected);
}

TEST_F(ConnectionRequestsTest, AnotherUsersAgentCannotDriveTheDevice)
{
    if (::getuid() != 0)
        GTEST_SKIP() << "needs root to run a client as another user";
    ::chmod(QFile::encodeName(System::RuntimePaths::GetRoot()).constData(), 0755);
    // The child is forked before Start, so it does not inherit a running service, and waits for
    // 'G' before it connects. Exit code 10 means no signal or no change of user, 11 no connection,
    // 12 a line that could not be run; 0 means that every call was sent.
    Testing::ForkedChild nobody([](Testing::ChildChannel& channel) {
        if (channel.Receive(60000) != 'G' || !Testing::DropToNobody())
            return 10;
        QString text;
        QTextStream output(&text);
        Testing::FakeAgentClient::Options options;
        options.pipeName = "Velanta_VelantaInternet_Service_Agent_Pipe";
        Testing::FakeAgentClient stranger(options, output);
        if (!stranger.Connect())
            return 11;
        for (char const* call : DeviceCalls)
        {
            if (!stranger.RunLine(QString("request ") + call))
                return 12;
        }
        return 0;
    });
    Start();
    AdoptModem(Network::DEVICE_STATE_Ready);
    // Cleared before the child is let go, so that a request found later can only stem from its
    // calls or from the service itself.
    modem_->ClearRequests();
    nobody.GetChannel().Send('G');
    EXPECT_EQ(nobody.Wait(60000), 0);
    Settle();
    EXPECT_EQ(modem_->Requests(), QStringList());
    EXPECT_EQ(service_->GetState(), Network::STATE_Scanning);
    // A stranger's lines are written in full the first five times, the two of
    // its handshake among them; the rest are only counted.
    int const inFull = 3;
    for (int i = 0; i < static_cast<int>(std::size(DeviceCalls)); ++i)
        EXPECT_EQ(log_.ReadAll().contains("WARN  AgentProxy: " + QString(DeviceCalls[i]).section(' ', 0, 0) +
                                          " refused to uid 65534"),
                  i < inFull)
            << DeviceCalls[i];
}

} // namespace ConnectionControlTesting
