/*
 * Walks the main link's state machine by table: the fixture forces a starting state, a request
 * runs on the service queue, and the outcome is read as agent calls, next state and modem
 * requests. One test crosses forced and automatic connects with the whole range of states; another
 * lists single transitions with their expected calls in order. The last checks a scan that the
 * device itself must carry out, along with the trace it leaves. The modem's requests are cleared
 * after the start is set up and before the cause runs, so that setup does not count as a result.
 */
#include "tests/Service/ConnectionControlFixture.h"

#include <algorithm>
#include <iterator>

namespace ConnectionControlTesting {

namespace {

// One row of the request table: a start, a cause and three expected results. The cause is a
// pointer to a member without arguments, so a request that takes one does not fit here.
struct Transition
{
    char const* name;
    STATE from;
    // The modem's own state, set quietly before the cause.
    DEVICE_STATE modemState;
    void (MainService::*cause)();
    STATE next;
    QStringList agentCalls;
    QStringList modemCalls;
};

// The two connect helpers bind the flag, because Request takes a plain function pointer that has
// no room for an argument.
void ForcedConnect(MainService* service)
{
    service->Invoker_StartConnecting(true);
}

void AutomaticConnect(MainService* service)
{
    service->Invoker_StartConnecting(false);
}

class ConnectionStateMachineTest : public ConnectionControlFixture
{
protected:
    // Runs a request on the service queue; the agent calls it led to.
    QStringList Request(void (*request)(MainService*))
    {
        return CallsOf([this, request] { OnQueue(request); });
    }
};

} // namespace

TEST_F(ConnectionStateMachineTest, ConnectRequestsActOutsideTheEightRefusedStates)
{
    Start();
    AdoptModem(Network::DEVICE_STATE_Ready);
    STATE const refused[] = {Network::STATE_DeviceAbsent,         Network::STATE_Connecting,
                             Network::STATE_Connected,            Network::STATE_SimAbsent,
                             Network::STATE_PasswordRequired,     Network::STATE_PasswordResetRequired,
                             Network::STATE_CardUnlockCodeRequired, Network::STATE_PermissionDenied};
    // Counts through the enum from DeviceAbsent to PermissionDenied, so a state added between the
    // two is tested as one that accepts connects until it is listed as refused.
    for (int value = Network::STATE_DeviceAbsent; value <= Network::STATE_PermissionDenied; ++value)
    {
        STATE const from = static_cast<STATE>(value);
        bool const refuses = std::find(std::begin(refused), std::end(refused), from) != std::end(refused);
        SCOPED_TRACE(Network::STATE_ToString(from).toStdString());
        SetState(from);
        modem_->ClearRequests();
        QStringList const forced = Briefs(Request(&ForcedConnect));
        // The agents get the statistics before the new state, and a refused state stays silent
        // towards both agents and modem.
        EXPECT_EQ(forced, refuses ? QStringList() : QStringList({"SetNetworkStatisticsMain", "SetNetworkStatisticsWifi", "SetNetworkStatisticsFixed", "SetNetworkStatisticsMain", "SetState(4)"}));
        EXPECT_EQ(service_->GetState(), refuses ? from : Network::STATE_Connecting);
        EXPECT_EQ(modem_->Requests(), refuses ? QStringList() : QStringList{"StartConnecting()"});

        // Without relaxation an automatic connect leaves the state to the device's report.
        SetState(from);
        modem_->ClearRequests();
        // In WaitAutoconnect a countdown already leads to a connect, so an automatic request does
        // nothing there, while a forced one goes through.
        bool const automaticActs = !refuses && from != Network::STATE_WaitAutoconnect;
        EXPECT_EQ(Request(&AutomaticConnect), QStringList());
        EXPECT_EQ(service_->GetState(), from);
        EXPECT_EQ(modem_->Requests(), automaticActs ? QStringList{"StartConnecting()"} : QStringList());
    }
}

TEST_F(ConnectionStateMachineTest, RequestsByStateAsATable)
{
    Transition const transitions[] = {
        {"ConnectWhenReadyInReadyToConnect", Network::STATE_ReadyToConnect, Network::DEVICE_STATE_Ready,
         &MainService::Invoker_StartConnectingIfReadyToConnect, Network::STATE_Connecting,
         {"SetNetworkStatisticsMain", "SetNetworkStatisticsWifi", "SetNetworkStatisticsFixed", "SetNetworkStatisticsMain", "SetState(4)"}, {"StartConnecting()"}},
        {"ConnectWhenReadyInScanning", Network::STATE_Scanning, Network::DEVICE_STATE_Ready,
         &MainService::Invoker_StartConnectingIfReadyToConnect, Network::STATE_Scanning, {}, {}},
        {"ConnectWhenReadyInConnectionFail", Network::STATE_ConnectionFail, Network::DEVICE_STATE_Ready,
         &MainService::Invoker_StartConnectingIfReadyToConnect, Network::STATE_ConnectionFail, {}, {}},
        {"DisconnectAcceptedWhileConnected", Network::STATE_Connected, Network::DEVICE_STATE_Connected,
         &MainService::Invoker_StartDisconnecting, Network::STATE_Disconnecting, {"SetState(9)"},
         {"StartDisconnecting"}},
        // The refresh brings the device's real state back.
        {"DisconnectRefusedWhileConnected", Network::STATE_Connected, Network::DEVICE_STATE_Connected,
         &MainService::Invoker_StartDisconnecting, Network::STATE_Connected,
         {"SetState(9)", "SetNetworkStatisticsMain", "SetState(7)", "SetNetworkStatisticsMain", "SetNetworkStatisticsWifi", "SetNetworkStatisticsFixed", "SetNetworkStatisticsMain", "SetNetworkStatisticsWifi", "SetNetworkStatisticsFixed", "SetConnectedTime", "SetNetworkStatisticsMain",
          "SetState(8)"},
         {"StartDisconnecting", "RefreshDeviceState"}},
        {"ScanInNoNetwork", Network::STATE_NoNetwork, Network::DEVICE_STATE_Ready, &MainService::Invoker_StartScanning,
         Network::STATE_Scanning, {"SetNetworkStatisticsMain", "SetState(1)"}, {}},
        // A scan would hide the working link from the agents and the counters.
        {"ScanWhileConnectedIsIgnored", Network::STATE_Connected, Network::DEVICE_STATE_Connected,
         &MainService::Invoker_StartScanning, Network::STATE_Connected, {}, {}},
    };
    Start();
    AdoptModem(Network::DEVICE_STATE_Ready);
    for (Transition const& transition : transitions)
    {
        SCOPED_TRACE(transition.name);
        // The modem obeys a disconnect only in rows whose name starts with "DisconnectAccepted",
        // so renaming such a row changes what it tests. In the refused row the service sends 9,
        // finds its request turned down and asks for a refresh; the device still says Connected,
        // so the whole Connected entry follows, up to 8.
        modem_->disconnects = QString(transition.name).startsWith("DisconnectAccepted");
        SetState(transition.from);
        // Comes after the start state is forced, and without a report, so the service meets the
        // modem's state only if its own request makes it look.
        modem_->SetDeviceState(transition.modemState);
        modem_->ClearRequests();
        auto const cause = transition.cause;
        QStringList const calls = CallsOf([this, cause] { OnQueue(cause); });
        EXPECT_EQ(Briefs(calls), transition.agentCalls);
        EXPECT_EQ(service_->GetState(), transition.next);
        EXPECT_EQ(modem_->Requests(), transition.modemCalls);
    }
}

TEST_F(ConnectionStateMachineTest, AManualScanAsksTheDeviceAndTheTraceFollowsTheEntry)
{
    Start();
    // Must be set before the modem is adopted, because adoption is what starts the scan. With it
    // the device receives StartScanning; the service enters Scanning either way.
    modem_->manualScan = true;
    AdoptModem(Network::DEVICE_STATE_Ready);
    EXPECT_EQ(modem_->Requests(), QStringList{"StartScanning"});
    EXPECT_EQ(service_->GetState(), Network::STATE_Scanning);
    QString const log = log_.ReadAll();
    // The request writes its trace line after the state entry it caused has written its own, so
    // the inner call comes first in the log.
    EXPECT_LT(log.indexOf("MainService::Invoker_GotoScanningState()"), log.indexOf("MainService::Invoker_StartScanning()"));
    EXPECT_TRUE(log.contains(
        "MainService::Invoker_ProcessStateChanged(oldState = STATE_DeviceAbsent, newState = STATE_Scanning)"));
}

} // namespace ConnectionControlTesting
