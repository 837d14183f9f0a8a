// The current devices, the adoption of a newly named main device, and
// switching the main device on and off through the queue of exclusive
// devices to turn off first.
#include "Service/MainService.h"
#include "Service/MainServiceQueue.h"

#include "Basis/Network/DeviceModel.h"
#include "ModemLink/Network/NetworkProfileManager.h"
#include "Service/Communication/AgentProxy.h"
#include "Service/ConnectionTimings.h"
#include "Service/CoreJsPluginManager.h"
#include "Service/ServiceApplicationProxy.h"
#include "Service/ServiceSettings.h"
#include "Service/Statistics/ServiceStatisticsManager.h"

namespace Zorv {

using Communication::AgentProxy;
using MainServiceDetail::Wire;
using Network::DEVICE_KIND;
using Network::DeviceKindHelper;
using Network::STATE;
using System::CriticalSectionLock;

namespace {

QString KindText(DEVICE_KIND kind)
{
    return DeviceKindHelper::ToString(kind);
}

// A turn-on of the current main device acts only from these.
bool AcceptsTurnOn(STATE state)
{
    return state == Network::STATE_TurningOff || state == Network::STATE_TurningOn ||
           state == Network::STATE_SoftwareOff;
}

} // namespace

Network::Device* MainService::GetCurrentMainDevice()
{
    CriticalSectionLock guard(lock_);
    return ServiceFacade::GetDeviceManager()->GetDevice(currentMainKind_);
}

Network::Device* MainService::GetCurrentWifiDevice()
{
    CriticalSectionLock guard(lock_);
    return ServiceFacade::GetDeviceManager()->GetDevice(currentWifiKind_);
}

Network::Device* MainService::GetCurrentFixedDevice()
{
    CriticalSectionLock guard(lock_);
    return ServiceFacade::GetDeviceManager()->GetDevice(currentFixedKind_);
}

void MainService::TurnOnMainDevice()
{
    CriticalSectionLock guard(lock_);
    QueueTurnOn(GetCurrentMainDevice());
}

void MainService::TurnOffMainDevice()
{
    CriticalSectionLock guard(lock_);
    QueueTurnOff(GetCurrentMainDevice());
}

void MainService::Invoker_ProcessDelayedTurnOnOff()
{
    LOG_INFO("MainService::Invoker_ProcessDelayedTurnOnOff()");
    CriticalSectionLock guard(lock_);
    while (!devicesToTurnOff_.isEmpty())
    {
        DEVICE_KIND const kind = devicesToTurnOff_.first();
        Network::Device* const device = ServiceFacade::GetDeviceManager()->GetDevice(kind);
        Network::DEVICE_STATE const state = device ? device->GetDeviceState() : Network::DEVICE_STATE_Absent;
        if (Network::DeviceStateHelper::IsDeviceOff(state) || !Network::DeviceStateHelper::IsDeviceInitialized(state) ||
            Network::DeviceStateHelper::IsDeviceSimState(state))
        {
            devicesToTurnOff_.removeFirst();
            continue;
        }
        if (DeviceKindHelper::IsMainDeviceKind(kind))
        {
            Post(&MainService::Invoker_TurnOffMainDevice, kind);
            return;
        }
        if (DeviceKindHelper::IsWifiDeviceKind(kind))
        {
            Post(&MainService::Invoker_TurnOffWifiDevice, kind);
            return;
        }
        // Looking at it again would never end.
        LOG_WARN("MainService: devicesToTurnOff_ had a NULL device inside. Possible logic error.");
        devicesToTurnOff_.removeFirst();
    }
    if (DeviceKindHelper::IsMainDeviceKind(pendingTurnOnKind_))
        Post(&MainService::Invoker_TurnOnMainDevice, pendingTurnOnKind_);
    else if (DeviceKindHelper::IsWifiDeviceKind(pendingTurnOnKind_))
        Post(&MainService::Invoker_TurnOnWifiDevice, pendingTurnOnKind_);
    pendingTurnOnKind_ = Network::DEVICE_KIND_Null;
}

void MainService::Invoker_TurnOnMainDevice(DEVICE_KIND kind)
{
    LOG_INFO("MainService::Invoker_TurnOnMainDevice(kind = " << KindText(kind) << ")");
    SwitchMainDevice(kind, true);
}

void MainService::Invoker_TurnOffMainDevice(DEVICE_KIND kind)
{
    LOG_INFO("MainService::Invoker_TurnOffMainDevice(kind = " << KindText(kind) << ")");
    SwitchMainDevice(kind, false);
}

void MainService::SwitchMainDevice(DEVICE_KIND kind, bool on)
{
    STATE const transit = on ? Network::STATE_TurningOn : Network::STATE_TurningOff;
    STATE oldState;
    bool isCurrent;
    {
        CriticalSectionLock guard(lock_);
        oldState = state_;
        isCurrent = kind == currentMainKind_;
        if (isCurrent)
        {
            if (on && !AcceptsTurnOn(oldState))
                return;
            if (!on)
                mainStatistics.ClearIpAddress();
            Invoker_SetState(transit);
            if (!on)
                AgentProxy::NotifyAll("SetNetworkStatisticsMain", Wire(mainStatistics));
            SendShownState();
        }
    }
    Network::Device* const device = ServiceFacade::GetDeviceManager()->GetDevice(kind);
    if ((on ? device->TurnOn() : device->TurnOff()) || !isCurrent)
        return;
    {
        CriticalSectionLock guard(lock_);
        if (state_ != transit)
            return;
        Invoker_SetState(oldState);
        if (!on && oldState == Network::STATE_Connected)
            mainStatistics.UpdateIpAddress(device->RetrieveIpAddress());
    }
    Invoker_RefreshDeviceState();
    if (!on)
    {
        Network::NetworkStatistics statistics;
        {
            CriticalSectionLock guard(lock_);
            statistics = mainStatistics;
        }
        AgentProxy::NotifyAll("SetNetworkStatisticsMain", Wire(statistics));
    }
    SendShownState();
}

void MainService::Invoker_TurnOnMainDeviceTimerRoutine()
{
    invoker_->StopTimer(turnOnMainDeviceTimerId_);
    TurnOnMainDevice();
}

void MainService::Invoker_ProcessCurrentMainDeviceChanged(DEVICE_KIND deviceKind)
{
    Network::DeviceManager* const devices = ServiceFacade::GetDeviceManager();
    Network::Device* const device = devices->GetDevice(deviceKind);
    Network::Device* const wifi = GetCurrentWifiDevice();
    Network::Device* const fixed = GetCurrentFixedDevice();
    LOG_INFO("MainService::Invoker_ProcessCurrentMainDeviceChanged(device = " << MainServiceDetail::DeviceName(deviceKind)
                                                                               << ")");
    // What the old device counted since the last write-back is kept.
    WriteBackTrafficTotals();
    {
        CriticalSectionLock guard(lock_);
        mainStatistics = Network::NetworkStatistics();
        LoadMainTrafficTotals();
        currentMainKind_ = deviceKind;
        relaxationRequired_ = false;
        lastFails_.clear();
        Invoker_CancelWaitAutoconnect();
        Invoker_CancelConnectionFail();
    }
    Invoker_SetState(Network::STATE_DeviceAbsent);
    Invoker_ProcessDeviceStateChanged(deviceKind, device->GetDeviceState());

    AgentProxy::NotifyAll("SetDeviceName", device->GetDeviceName());
    for (QSharedPointer<AgentProxy> const& agent : AgentProxy::CopyInstances())
        agent->InvokeAsync("SetDeviceCapabilities", device->IsReadyToConnectSupported(),
                           device->IsManualScanSupported(), device->IsLedSupported(), device->IsTurnOffSupported(),
                           wifi->IsTurnOffSupported(), fixed->IsTurnOffSupported());
    for (QSharedPointer<AgentProxy> const& agent : AgentProxy::CopyInstances())
        agent->InvokeAsync("SetSettings", ServiceSettings::IsAutoConnect(), ServiceSettings::IsLedTurnedOn(),
                           ServiceSettings::IsSilentUpdate(), ServiceSettings::IsPreferWifi());
    Network::DeviceInfo const information = device->GetDeviceInfo();
    AgentProxy::NotifyAll("SetDeviceInfoMain", Wire(information));
    AgentProxy::NotifyAll("SetBatteryStatus", false, -1);
    ServiceFacade::GetCoreJsPluginManager()->GetApplicationProxy()->setDeviceInfo(information);
    Network::NetworkProfileManager* const profiles = ServiceFacade::GetNetworkProfileManager();
    profiles->ProcessNetworkIdChanged(HomeNetworkCode(information.imsi));
    devices->GetCurrentMainDevice()->SetNetworkProfile(profiles->GetProfile(profiles->GetActiveProfileId()));
    if (Statistics::ServiceStatisticsManager* statistics = GetStartedStatistics())
        statistics->UpdateDeviceInfo(information);
    Invoker_UpdateNetworkStatistics();
    UpdateTargetingParameters();
    {
        CriticalSectionLock guard(lock_);
        AgentProxy::NotifyAll("SetConnectedTime", connectedTime_);
        AgentProxy::NotifyAll("SetNetworkStatisticsMain", Wire(mainStatistics));
        AgentProxy::NotifyAll("SetTimeToStartConnecting", timeToStartConnecting_);
    }
    SendShownState();
    if (device->IsNull())
        return;
    if (ServiceSettings::IsStartWimaxOnStartup())
    {
        invoker_->StartTimer(turnOnMainDeviceTimerId_,
                             System::Delegate<void()>(this, &MainService::Invoker_TurnOnMainDeviceTimerRoutine),
                             ConnectionTimings::Get().turnOnAfterAdoption, false);
        ServiceSettings::SetStartWimaxOnStartup(false);
    }
    QString const modelId = Network::DeviceModelHelper::GetDeviceModelId(information.deviceModel);
    System::DateTime const now = System::DateTime::Now();
    ServiceSettings::SetDeviceLastPlugTime(now, modelId);
    SetLastPlugConstraint(modelId, now);
}

} // namespace Zorv
