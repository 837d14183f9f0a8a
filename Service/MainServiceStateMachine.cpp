// The connection state machine: the one state every agent shows, the rule
// that turns it into the shown state, the user's requests and the failure
// history that slows automatic connection down.
#include "Service/MainService.h"
#include "Service/MainServiceQueue.h"

#include "Service/Communication/AgentProxy.h"
#include "Service/ConnectionTimings.h"
#include "Service/Statistics/ServiceStatisticsManager.h"
#include "Service/Update/UpdatesManager.h"

namespace Zorv {

using Communication::AgentProxy;
using Network::STATE;
using System::CriticalSectionLock;

namespace {

// Failures stay this long in the history.
qint64 const FailureWindowSeconds = 240;

// Entering these leaves the failure display and the automatic-connection countdown running.
bool KeepsTimers(STATE state)
{
    switch (state)
    {
    case Network::STATE_Scanning:
    case Network::STATE_ReadyToConnect:
    case Network::STATE_NoNetwork:
    case Network::STATE_ConnectionFail:
    case Network::STATE_Disconnecting:
    case Network::STATE_WaitAutoconnect:
        return true;
    default:
        return false;
    }
}

// A connect request is dropped in these.
bool RefusesConnect(STATE state)
{
    switch (state)
    {
    case Network::STATE_DeviceAbsent:
    case Network::STATE_Connecting:
    case Network::STATE_Connected:
    case Network::STATE_SimAbsent:
    case Network::STATE_PasswordRequired:
    case Network::STATE_PasswordResetRequired:
    case Network::STATE_CardUnlockCodeRequired:
    case Network::STATE_PermissionDenied:
        return true;
    default:
        return false;
    }
}

} // namespace

STATE MainService::GetState()
{
    CriticalSectionLock guard(lock_);
    return state_;
}

STATE MainService::GetShownState()
{
    CriticalSectionLock guard(lock_);
    return connectionFailShown_ ? Network::STATE_ConnectionFail : state_;
}

void MainService::SendShownState()
{
    for (QSharedPointer<AgentProxy> const& agent : AgentProxy::CopyInstances())
        agent->InvokeAsync("SetState", GetShownState());
}

Statistics::ServiceStatisticsManager* MainService::GetStartedStatistics()
{
    Statistics::ServiceStatisticsManager* const statistics = ServiceFacade::GetStatisticsManager();
    return statistics != nullptr && statistics->IsStarted() ? statistics : nullptr;
}

void MainService::StartScanning()
{
    Post(&MainService::Invoker_StartScanning);
}

void MainService::StartConnecting(bool force)
{
    Post(&MainService::Invoker_StartConnecting, force);
}

void MainService::StartDisconnecting()
{
    Post(&MainService::Invoker_StartDisconnecting);
}

void MainService::StartConnectingIfReadyToConnect()
{
    Post(&MainService::Invoker_StartConnectingIfReadyToConnect);
}

void MainService::Invoker_SetState(STATE newState)
{
    STATE oldState;
    {
        CriticalSectionLock guard(lock_);
        oldState = state_;
    }
    // Before the new value is stored: the change handler still reads the old state.
    if (oldState != newState)
        Invoker_ProcessStateChanged(oldState, newState);
    CriticalSectionLock guard(lock_);
    state_ = newState;
    if (newState != Network::STATE_Connecting)
        invoker_->StopTimer(connectingLimitTimerId_);
    if (KeepsTimers(newState))
        return;
    Invoker_CancelConnectionFail();
    Invoker_CancelWaitAutoconnect();
}

void MainService::Invoker_ProcessStateChanged(STATE oldState, STATE newState)
{
    LOG_INFO("MainService::Invoker_ProcessStateChanged(oldState = " << Network::STATE_ToString(oldState)
                                                                     << ", newState = "
                                                                     << Network::STATE_ToString(newState) << ")");
    if (oldState != Network::STATE_Connected || newState == Network::STATE_Connected)
        return;
    if (Statistics::ServiceStatisticsManager* statistics = GetStartedStatistics())
        statistics->UpdateMainDeviceConnectionInfoNotConnected();
    ServiceFacade::GetUpdatesManager()->SetWwanConnected(false);
}

void MainService::Invoker_StartScanning()
{
    // While connected, a scan would hide the link from the agents and from the traffic counters.
    bool const connected = GetState() == Network::STATE_Connected;
    if (!connected)
        Invoker_GotoScanningState();
    LOG_INFO("MainService::Invoker_StartScanning()");
    if (connected)
        return;
    Network::Device* const device = GetCurrentMainDevice();
    if (device->IsManualScanSupported())
        device->StartScanning();
}

void MainService::Invoker_StartConnecting(bool force)
{
    LOG_INFO("MainService::Invoker_StartConnecting(force = " << (force ? "True" : "False") << ")");
    QString networkName;
    Network::Device* const device = GetCurrentMainDevice();
    {
        CriticalSectionLock guard(lock_);
        if (RefusesConnect(state_) || (!force && state_ == Network::STATE_WaitAutoconnect))
            return;
        PackLastFails();
        if (!force && relaxationRequired_)
        {
            Invoker_GotoWaitAutoconnectState(device->RetrieveWaitAutoconnectDelay());
            return;
        }
        if (force)
            Invoker_GotoConnectingState();
        networkName = mainStatistics.networkName;
    }
    device->StartConnecting(networkName);
}

void MainService::Invoker_StartConnectingIfReadyToConnect()
{
    LOG_INFO("MainService::Invoker_StartConnectingIfReadyToConnect()");
    if (GetState() == Network::STATE_ReadyToConnect)
        Invoker_StartConnecting(true);
}

void MainService::Invoker_StartDisconnecting()
{
    LOG_INFO("MainService::Invoker_StartDisconnecting()");
    {
        CriticalSectionLock guard(lock_);
        disconnectRequested_ = true;
    }
    // The user's disconnect also ends a countdown that would connect again.
    Invoker_CancelWaitAutoconnect();
    Invoker_SetState(Network::STATE_Disconnecting);
    SendShownState();
    if (!GetCurrentMainDevice()->StartDisconnecting())
        Invoker_RefreshDeviceState();
}

void MainService::PackLastFails()
{
    System::DateTime const oldest = System::DateTime::Now() - System::TimeSpan(FailureWindowSeconds);
    CriticalSectionLock guard(lock_);
    while (!lastFails_.isEmpty() && lastFails_.first() < oldest)
        lastFails_.removeFirst();
}

void MainService::Invoker_CancelConnectionFail()
{
    CriticalSectionLock guard(lock_);
    invoker_->StopTimer(connectionFailTimerId_);
    connectionFailShown_ = false;
}

void MainService::Invoker_CancelWaitAutoconnect()
{
    invoker_->StopTimer(waitAutoconnectTimerId_);
}

} // namespace Zorv
