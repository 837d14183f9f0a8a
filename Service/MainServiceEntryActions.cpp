// The work done on entering each connection state, and the timer routines of
// the failure display, the automatic-connection countdown, the signal
// thresholds and the connecting limit.
#include "Service/MainService.h"
#include "Service/MainServiceQueue.h"

#include "Service/Communication/AgentProxy.h"
#include "Service/ConnectionTimings.h"
#include "Service/Facilities/BaseStationStatusManager.h"
#include "Service/Facilities/SignalThresholdManager.h"
#include "Service/ServerConfiguration.h"
#include "Service/Statistics/ServiceStatisticsManager.h"
#include "Service/Update/UpdatesManager.h"

#include <limits>

namespace Zorv {

using Communication::AgentProxy;
using MainServiceDetail::Wire;
using Network::STATE;
using System::CriticalSectionLock;
using System::Delegate;

namespace {

// Failures within the window after which an automatic connection waits.
int const FailuresForRelaxation = 6;
// The same when the device finds the signal good.
int const FailuresForRelaxationOnGoodSignal = 2;

// The product is formed in 64 bits and then clamped to the range of int, so a delay that is
// already past gives 0 and a very long one gives the longest possible timer. With 1000
// milliseconds per second, 90 gives 90000, -5 gives 0, and 3000000 would be 3000000000 but gives
// 2147483647.
int Milliseconds(qint64 seconds, int millisecondsPerSecond)
{
    qint64 const total = seconds * millisecondsPerSecond;
    return static_cast<int>(qBound<qint64>(0, total, std::numeric_limits<int>::max()));
}

} // namespace

// The name is joined to its neighbours by literal concatenation, so it has to be a string literal.
#define LOG_ENTRY(name) LOG_INFO("MainService::" name "()")

// There is no test for the state already being Scanning, so a repeated call clears the address and
// reports again.
void MainService::Invoker_GotoScanningState()
{
    LOG_ENTRY("Invoker_GotoScanningState");
    CriticalSectionLock guard(lock_);
    mainStatistics.ClearIpAddress();
    Invoker_SetState(Network::STATE_Scanning);
    // While a failure is on display the new state is stored but the agents hear nothing of it.
    // Invoker_NotifyConnectionFailTimeoutTimerRoutine sends the shown state once the display time
    // is over.
    if (connectionFailShown_)
        return;
    AgentProxy::NotifyAll("SetNetworkStatisticsMain", Wire(mainStatistics));
    SendShownState();
}

// A call during a running countdown returns early, so repeated requests cannot push the connection
// further into the future.
void MainService::Invoker_GotoWaitAutoconnectState(System::TimeSpan delay)
{
    LOG_ENTRY("Invoker_GotoWaitAutoconnectState");
    CriticalSectionLock guard(lock_);
    if (state_ == Network::STATE_WaitAutoconnect)
        return;
    mainStatistics.ClearIpAddress();
    Invoker_SetState(Network::STATE_WaitAutoconnect);
    // The cancellation has to come before the two steps below, so that it ends an earlier
    // countdown and not the one being started.
    Invoker_CancelWaitAutoconnect();
    // Agents receive the moment of connecting rather than the remaining time. It is computed from
    // the plain delay, while the timer length is scaled by waitAutoconnectSecond. At 1000 both
    // agree, so a delay of 30 seconds starts a timer of 30000 ms; any other value changes the
    // timer alone.
    timeToStartConnecting_ = System::DateTime::Now() + delay;
    invoker_->StartTimer(waitAutoconnectTimerId_,
                         Delegate<void()>(this, &MainService::Invoker_NotifyAutoconnectTimeoutTimerRoutine),
                         Milliseconds(delay.GetTotalSeconds(), ConnectionTimings::Get().waitAutoconnectSecond), false);
    AgentProxy::NotifyAll("SetTimeToStartConnecting", timeToStartConnecting_);
    AgentProxy::NotifyAll("SetNetworkStatisticsMain", Wire(mainStatistics));
    SendShownState();
}

// Entering this state ends a countdown to an automatic connection. Unlike Scanning and NoNetwork,
// this entry does not test connectionFailShown_ before it notifies the agents.
void MainService::Invoker_GotoReadyToConnectState()
{
    LOG_ENTRY("Invoker_GotoReadyToConnectState");
    CriticalSectionLock guard(lock_);
    if (state_ == Network::STATE_ReadyToConnect)
        return;
    mainStatistics.ClearIpAddress();
    Invoker_SetState(Network::STATE_ReadyToConnect);
    Invoker_CancelWaitAutoconnect();
    AgentProxy::NotifyAll("SetNetworkStatisticsMain", Wire(mainStatistics));
    SendShownState();
}

void MainService::Invoker_GotoNoNetworkState()
{
    LOG_ENTRY("Invoker_GotoNoNetworkState");
    CriticalSectionLock guard(lock_);
    if (state_ == Network::STATE_NoNetwork)
        return;
    // Losing the network drops the wait imposed by repeated failures. The list of failures itself
    // stays, so a further failure can bring the wait back.
    relaxationRequired_ = false;
    mainStatistics.ClearIpAddress();
    Invoker_SetState(Network::STATE_NoNetwork);
    Invoker_CancelWaitAutoconnect();
    // As in Scanning, the agents are not told while a failure is on display, but the state, the
    // address and the countdown have already been updated.
    if (connectionFailShown_)
        return;
    AgentProxy::NotifyAll("SetNetworkStatisticsMain", Wire(mainStatistics));
    SendShownState();
}

// Each entry starts the limit timer, also when the state is Connecting already. A timer that fires
// after the state has moved on does no harm to the new state, because its routine checks for
// Connecting first.
void MainService::Invoker_GotoConnectingState()
{
    LOG_ENTRY("Invoker_GotoConnectingState");
    CriticalSectionLock guard(lock_);
    mainStatistics.ClearIpAddress();
    Invoker_SetState(Network::STATE_Connecting);
    Invoker_UpdateNetworkStatistics();
    // A disconnect request belongs to the attempt it was made in and must not carry over to this
    // one.
    disconnectRequested_ = false;
    // A device that never reports again must not hold the link in Connecting.
    invoker_->StartTimer(connectingLimitTimerId_,
                         Delegate<void()>(this, &MainService::Invoker_ConnectingLimitTimerRoutine),
                         ConnectionTimings::Get().connectingLimit, false);
    AgentProxy::NotifyAll("SetNetworkStatisticsMain", Wire(mainStatistics));
    SendShownState();
}

void MainService::Invoker_GotoObtainingIpState()
{
    LOG_ENTRY("Invoker_GotoObtainingIpState");
    Network::Device* const device = GetCurrentMainDevice();
    CriticalSectionLock guard(lock_);
    // Getting as far as an address ends the wait after failures. Since lastFails_ is not emptied,
    // an attempt that fails soon afterwards is still counted together with the earlier ones.
    relaxationRequired_ = false;
    disconnectRequested_ = false;
    device->UpdateNetworkStatisticsNetworkName(mainStatistics);
    mainStatistics.UpdateIpAddress(device->RetrieveIpAddress());
    Invoker_SetState(Network::STATE_ObtainingIp);
    AgentProxy::NotifyAll("SetNetworkStatisticsMain", Wire(mainStatistics));
    SendShownState();
}

// This state is only passed through: the method records the new connection, releases the lock and
// calls Invoker_GotoConnectedState itself, which accepts the call because state_ is
// ConnectionStatusCheck by then.
void MainService::Invoker_GotoConnectionStatusCheckState()
{
    LOG_ENTRY("Invoker_GotoConnectionStatusCheckState");
    Network::Device* const device = GetCurrentMainDevice();
    bool retrieveConnectedTime = false;
    {
        CriticalSectionLock guard(lock_);
        relaxationRequired_ = false;
        device->UpdateNetworkStatisticsNetworkName(mainStatistics);
        QString const address = device->RetrieveIpAddress();
        // Traffic is counted per connection, so the figures of the previous one are removed before
        // the agents see the new state.
        mainStatistics.ClearTraffic();
        mainStatistics.UpdateIpAddress(address);
        // A connection found already up keeps the device's own start time.
        retrieveConnectedTime = state_ != Network::STATE_Connecting && state_ != Network::STATE_ObtainingIp;
        // The test above has to be made before this line replaces state_, or it would be true for
        // every connection. Coming from Connecting it yields false and the start time is the
        // present; coming from Scanning it yields true and the device is asked.
        Invoker_SetState(Network::STATE_ConnectionStatusCheck);
        AgentProxy::NotifyAll("SetNetworkStatisticsMain", Wire(mainStatistics));
        SendShownState();
    }
    if (Statistics::ServiceStatisticsManager* statistics = GetStartedStatistics())
        statistics->UpdateMainDeviceGateway(device->RetrieveDefaultGateway());
    Invoker_UpdateNetworkStatistics();
    Invoker_GotoConnectedState(retrieveConnectedTime, device->GetCurrentConnectionId());
}

// Two kinds of call get through. From ConnectionStatusCheck the connection is new, so the start
// time is set and the threshold timer may be started. From Connected the call is a refresh: it
// keeps the start time and sends the known values again. A call from any other state is logged and
// dropped.
void MainService::Invoker_GotoConnectedState(bool retrieveConnectedTimeFromDevice, unsigned int connectionId)
{
    LOG_INFO("MainService::Invoker_GotoConnectedState(retrieveConnectedTimeFromDevice = "
             << (retrieveConnectedTimeFromDevice ? "True" : "False") << ")");
    Network::Device* const device = GetCurrentMainDevice();
    {
        CriticalSectionLock guard(lock_);
        // The flag is cleared before the checks, so a rejected call clears it too.
        disconnectRequested_ = false;
        if (state_ != Network::STATE_ConnectionStatusCheck && state_ != Network::STATE_Connected)
        {
            LOG_ERROR("MainService: Invoker_GotoConnectedState called from a wrong state");
            return;
        }
        // The device may have moved to another connection since the caller read the ID, and the
        // start time of one must not be given to the other.
        if (connectionId != device->GetCurrentConnectionId())
        {
            LOG_ERROR("MainService: Invoker_GotoConnectedState called for a wrong connection ID: " << connectionId);
            return;
        }
        if (state_ == Network::STATE_ConnectionStatusCheck)
        {
            System::DateTime const now = System::DateTime::Now();
            System::DateTime const connected = retrieveConnectedTimeFromDevice ? device->GetConnectedTime() : now;
            // A device clock that runs ahead would put the start in the future. If the device says
            // 12:05 when it is 12:00 here, 12:00 is stored.
            connectedTime_ = connected > now ? now : connected;
            Invoker_UpdateNetworkStatistics();
            ServiceFacade::GetUpdatesManager()->SetWwanConnected(true);
            if (ServerConfiguration::IsThresholdServerSupported())
                invoker_->StartTimer(downloadSignalThresholdsTimerId_,
                                     Delegate<void()>(this, &MainService::Invoker_DownloadSignalThresholdsTimerRoutine),
                                     ConnectionTimings::Get().signalThresholdsDelay, false);
        }
        ServiceFacade::GetBaseStationStatusManager()->Reset();
        if (state_ != Network::STATE_Connected)
            Invoker_SetState(Network::STATE_Connected);
        AgentProxy::NotifyAll("SetConnectedTime", connectedTime_);
        AgentProxy::NotifyAll("SetNetworkStatisticsMain", Wire(mainStatistics));
        SendShownState();
    }
    {
        // The record of offered networks is emptied before the attempt to notify below, which is
        // made after the lock has been released. The early returns above skip both steps.
        CriticalSectionLock guard(lock_);
        ClearOfferedWifiNetworks();
    }
    TryNotifyPreferredWifiNetwork();
}

void MainService::Invoker_GotoConnectionFailState()
{
    LOG_ENTRY("Invoker_GotoConnectionFailState");
    Network::Device* const device = GetCurrentMainDevice();
    CriticalSectionLock guard(lock_);
    // The list is packed before it is counted, so the thresholds below see only what PackLastFails
    // leaves in it.
    PackLastFails();
    System::DateTime const now = System::DateTime::Now();
    // Two failures with the same timestamp count as one.
    if (lastFails_.isEmpty() || lastFails_.last() != now)
        lastFails_.append(now);
    int const failures = lastFails_.size();
    // Six failures require the wait whatever the signal is, and two are enough when the device
    // calls the signal good. Five failures on a poor signal leave the flag as it was, since
    // neither branch resets it.
    if (failures >= FailuresForRelaxation)
        relaxationRequired_ = true;
    else if (device->IsGoodSignalForRelaxation(mainStatistics.GetSignalLevel(), mainStatistics.signalStrength) &&
             failures >= FailuresForRelaxationOnGoodSignal)
        relaxationRequired_ = true;
    mainStatistics.ClearIpAddress();
    Invoker_SetState(Network::STATE_ConnectionFail);
    // Both cancellations precede the flag and the timer below, so they end an earlier display and
    // not the new one.
    Invoker_CancelConnectionFail();
    Invoker_CancelWaitAutoconnect();
    // From here until the display ends, the Scanning and NoNetwork entries keep quiet towards the
    // agents.
    connectionFailShown_ = true;
    invoker_->StartTimer(connectionFailTimerId_,
                         Delegate<void()>(this, &MainService::Invoker_NotifyConnectionFailTimeoutTimerRoutine),
                         ConnectionTimings::Get().connectionFailDisplay, false);
    AgentProxy::NotifyAll("SetNetworkStatisticsMain", Wire(mainStatistics));
    SendShownState();
}

// Shared entry for states that need no timer. Being switched off clears the relaxation and
// disconnect flags, while the permission, SIM and code states leave them standing. The states that
// ask for a code also fetch the remaining tries.
void MainService::EnterPlainState(STATE state, bool clearsFlags, bool fillsTries)
{
    Network::Device* const device = GetCurrentMainDevice();
    CriticalSectionLock guard(lock_);
    if (clearsFlags)
    {
        relaxationRequired_ = false;
        disconnectRequested_ = false;
    }
    mainStatistics.ClearIpAddress();
    // The tries are filled in before the statistics are sent, so the agents have the count when
    // the state arrives.
    if (fillsTries)
        device->UpdateNetworkStatisticsPasswordsTriesRemained(mainStatistics);
    Invoker_SetState(state);
    AgentProxy::NotifyAll("SetNetworkStatisticsMain", Wire(mainStatistics));
    SendShownState();
}

void MainService::Invoker_GotoDeviceAbsentState()
{
    LOG_ENTRY("Invoker_GotoDeviceAbsentState");
    Network::NetworkStatistics statistics;
    {
        CriticalSectionLock guard(lock_);
        relaxationRequired_ = false;
        disconnectRequested_ = false;
        mainStatistics.ClearIpAddress();
        Invoker_SetState(Network::STATE_DeviceAbsent);
        // The statistics are copied under the lock and sent after its release, so the message
        // holds the values as they were on entering the state.
        statistics = mainStatistics;
    }
    AgentProxy::NotifyAll("SetNetworkStatisticsMain", Wire(statistics));
    SendShownState();
}

void MainService::Invoker_GotoSoftwareOffState()
{
    LOG_ENTRY("Invoker_GotoSoftwareOffState");
    EnterPlainState(Network::STATE_SoftwareOff, true, false);
}

void MainService::Invoker_GotoHardwareOffState()
{
    LOG_ENTRY("Invoker_GotoHardwareOffState");
    EnterPlainState(Network::STATE_HardwareOff, true, false);
}

void MainService::Invoker_GotoPermissionDeniedState()
{
    LOG_ENTRY("Invoker_GotoPermissionDeniedState");
    EnterPlainState(Network::STATE_PermissionDenied, false, false);
}

void MainService::Invoker_GotoSimAbsentState()
{
    LOG_ENTRY("Invoker_GotoSimAbsentState");
    EnterPlainState(Network::STATE_SimAbsent, false, false);
}

void MainService::Invoker_GotoPasswordRequiredState()
{
    LOG_ENTRY("Invoker_GotoPasswordRequiredState");
    EnterPlainState(Network::STATE_PasswordRequired, false, true);
}

void MainService::Invoker_GotoPasswordResetRequiredState()
{
    LOG_ENTRY("Invoker_GotoPasswordResetRequiredState");
    EnterPlainState(Network::STATE_PasswordResetRequired, false, true);
}

void MainService::Invoker_GotoCardUnlockCodeRequiredState()
{
    LOG_ENTRY("Invoker_GotoCardUnlockCodeRequiredState");
    EnterPlainState(Network::STATE_CardUnlockCodeRequired, false, true);
}

void MainService::Invoker_NotifyAutoconnectTimeoutTimerRoutine()
{
    LOG_ENTRY("Invoker_NotifyAutoconnectTimeoutTimerRoutine");
    // The countdown is ended before connecting starts. In the reverse order, a new countdown begun
    // by the call below would be cancelled at once.
    Invoker_CancelWaitAutoconnect();
    Invoker_StartConnecting(true);
}

void MainService::Invoker_NotifyConnectionFailTimeoutTimerRoutine()
{
    LOG_ENTRY("Invoker_NotifyConnectionFailTimeoutTimerRoutine");
    STATE state;
    {
        CriticalSectionLock guard(lock_);
        Invoker_CancelConnectionFail();
        state = state_;
    }
    // If nothing has happened since the failure, the device is asked for its state so that the
    // link can leave ConnectionFail. Otherwise another state, such as Scanning, was entered during
    // the display, perhaps unannounced, and only needs to be shown.
    if (state == Network::STATE_ConnectionFail)
        Invoker_RefreshDeviceState();
    else
        SendShownState();
}

// The timer is started on entering Connected from ConnectionStatusCheck, so a mere refresh of a
// connection does not cause another update.
void MainService::Invoker_DownloadSignalThresholdsTimerRoutine()
{
    invoker_->StopTimer(downloadSignalThresholdsTimerId_);
    ServiceFacade::GetSignalThresholdManager()->Update();
}

void MainService::Invoker_ConnectingLimitTimerRoutine()
{
    invoker_->StopTimer(connectingLimitTimerId_);
    if (GetState() != Network::STATE_Connecting)
        return;
    LOG_WARN("MainService: no device report ended Connecting within " << ConnectionTimings::Get().connectingLimit
                                                                       << " ms");
    // Running into the limit is treated as an ordinary failure, so it is displayed and counts
    // towards the relaxation thresholds.
    Invoker_GotoConnectionFailState();
}

} // namespace Zorv
