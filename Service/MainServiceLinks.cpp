// The Wi-Fi and fixed links: each state report of the current side device
// becomes a link state for the agents, and a new current side device starts
// its link afresh from the stored traffic totals.
#include "Service/MainService.h"
#include "Service/MainServiceQueue.h"

#include "Basis/System/Assert.h"
#include "Service/Communication/AgentProxy.h"
#include "Service/ServiceSettings.h"
#include "Service/Statistics/ServiceStatisticsManager.h"

namespace Zorv {

using Communication::AgentProxy;
using MainServiceDetail::DeviceStateText;
using MainServiceDetail::Wire;
using Network::DEVICE_KIND;
using Network::DEVICE_STATE;
using Network::FIXED_STATE;
using Network::WIFI_STATE;
using System::CriticalSectionLock;

namespace {

// The radio technologies of a mobile link that Wi-Fi may replace.
Network::NETWORK_TECHNOLOGIES const MobileTechnologies =
    Network::NETWORK_TECHNOLOGY_Lte | Network::NETWORK_TECHNOLOGY_2g | Network::NETWORK_TECHNOLOGY_3g;

} // namespace

// The lock covers only the read, so the value may be out of date by the time the caller uses it.
Network::WIFI_STATE MainService::GetWifiState()
{
    CriticalSectionLock guard(lock_);
    return wifiState_;
}

Network::FIXED_STATE MainService::GetFixedState()
{
    CriticalSectionLock guard(lock_);
    return fixedState_;
}

// This stores the state without telling the agents; the caller sends it.
void MainService::Invoker_SetWifiState(WIFI_STATE newState)
{
    SetSideState(true, newState);
}

void MainService::Invoker_SetFixedState(FIXED_STATE newState)
{
    SetSideState(false, newState);
}

// The two sides have different enumerations, so their states are handled here as plain numbers.
int MainService::GetSideState(bool wifi)
{
    if (wifi)
        return GetWifiState();
    return GetFixedState();
}

// Leaving Connected is the statistics' business; every caller sends the state itself.
void MainService::SetSideState(bool wifi, int state)
{
    // The Wi-Fi constant serves both sides, which requires FIXED_STATE_Connected to have the same
    // number.
    int const connected = Network::WIFI_STATE_Connected;
    int const old = GetSideState(wifi);
    Statistics::ServiceStatisticsManager* const statistics = GetStartedStatistics();
    // Only the step from Connected to something else is reported. Connected to Connected or
    // SoftwareOff to Ready passes by, as does everything while the statistics are not started. The
    // old state is compared here, before it is overwritten below.
    if (state != old && state != connected && old == connected && statistics)
    {
        if (wifi)
            statistics->UpdateWifiDeviceConnectionInfoNotConnected();
        else
            statistics->UpdateFixedDeviceConnectionInfoNotConnected();
    }
    CriticalSectionLock guard(lock_);
    if (wifi)
        wifiState_ = static_cast<WIFI_STATE>(state);
    else
        fixedState_ = static_cast<FIXED_STATE>(state);
}

// The stored state is sent, so a caller that has just changed it must have stored it first.
void MainService::SendSideState(bool wifi)
{
    AgentProxy::NotifyAll(wifi ? "SetWifiState" : "SetFixedState", GetSideState(wifi));
}

// The switch translates the device state into a link state and updates the statistics and offers
// that go with it. The result is stored and sent at the end, even when it equals the old state.
// Until then wifiState_ keeps its former value, also for the methods called from the cases.
void MainService::Invoker_ProcessWifiDeviceStateChanged(DEVICE_KIND deviceKind, DEVICE_STATE deviceState)
{
    LOG_DEVICE_EVENT("Invoker_ProcessWifiDeviceStateChanged", deviceKind,
                     ", deviceState = " << DeviceStateText(deviceState));
    Network::Device* const device = ServiceFacade::GetDeviceManager()->GetDevice(deviceKind);
    Network::STATE mainState;
    WIFI_STATE old;
    {
        // Both states are read under one lock, so the decisions below rest on a single moment.
        CriticalSectionLock guard(lock_);
        mainState = state_;
        old = wifiState_;
    }
    // Used by the cases without a connection, whose address and traffic no longer apply. It takes
    // the lock itself and releases it before the case goes on.
    auto clear = [this] {
        CriticalSectionLock guard(lock_);
        wifiStatistics.ClearIpAddress();
        wifiStatistics.ClearTraffic();
    };
    // DeviceAbsent is also the answer for states that have no Wi-Fi counterpart, such as
    // Connecting or SimAbsent. Those cases leave the statistics and the offered networks
    // untouched.
    WIFI_STATE next = Network::WIFI_STATE_DeviceAbsent;
    switch (deviceState)
    {
    case Network::DEVICE_STATE_Absent:
        clear();
        ClearOfferedWifiNetworks();
        break;
    case Network::DEVICE_STATE_HardwareOff:
        next = Network::WIFI_STATE_HardwareOff;
        clear();
        {
            CriticalSectionLock guard(lock_);
            // With the hardware switched off, the outstanding requests to turn devices on or off
            // are dropped. SoftwareOff keeps them.
            devicesToTurnOff_.clear();
            pendingTurnOnKind_ = Network::DEVICE_KIND_Null;
        }
        ClearOfferedWifiNetworks();
        break;
    case Network::DEVICE_STATE_SoftwareOff:
        next = Network::WIFI_STATE_SoftwareOff;
        clear();
        ClearOfferedWifiNetworks();
        break;
    case Network::DEVICE_STATE_Ready:
        next = Network::WIFI_STATE_ReadyToConnect;
        clear();
        // Ready is the one state without a connection that tries to announce a preferred network
        // instead of clearing the offers.
        TryNotifyPreferredWifiNetwork();
        break;
    case Network::DEVICE_STATE_Scanning:
        // A Wi-Fi device that is still scanning is shown to the agents as having no network.
        next = Network::WIFI_STATE_NoNetwork;
        clear();
        ClearOfferedWifiNetworks();
        break;
    case Network::DEVICE_STATE_Connected:
        next = Network::WIFI_STATE_Connected;
        {
            CriticalSectionLock guard(lock_);
            wifiStatistics.UpdateIpAddress(device->RetrieveIpAddress());
            device->UpdateNetworkStatisticsNetworkName(wifiStatistics);
            // Only the first Connected report sets the start time. If the link came up at 10:00
            // and the device reports Connected again at 10:05, the address and name are refreshed
            // but the time stays 10:00.
            if (old != Network::WIFI_STATE_Connected)
            {
                wifiConnectedTime_ = System::DateTime::Now();
                AgentProxy::NotifyAll("SetWifiConnectedTime", wifiConnectedTime_);
            }
            AgentProxy::NotifyAll("SetNetworkStatisticsWifi", Wire(wifiStatistics));
        }
        // This is called after the lock has been released and with the main state read at the
        // beginning.
        ApplyPreferWifi(mainState);
        break;
    case Network::DEVICE_STATE_SimAbsent:
    case Network::DEVICE_STATE_PasswordRequired:
    case Network::DEVICE_STATE_PasswordResetRequired:
    case Network::DEVICE_STATE_CardUnlockCodeRequired:
    case Network::DEVICE_STATE_WaitAutoconnect:
    case Network::DEVICE_STATE_Connecting:
    case Network::DEVICE_STATE_ObtainingIp:
    case Network::DEVICE_STATE_PermissionDenied:
        break;
    default:
        UNEXPECTED_SWITCH_VALUE(deviceState);
    }
    Invoker_SetWifiState(next);
    AgentProxy::NotifyAll("SetWifiState", next);
}

// The rule does not wait for the outcome of the disconnection.
void MainService::ApplyPreferWifi(Network::STATE mainState)
{
    // Wi-Fi replaces the main link only if the setting asks for it and that link is actually
    // connected; an attempt still in Connecting is left alone.
    if (!ServiceSettings::IsPreferWifi() || mainState != Network::STATE_Connected)
        return;
    // One common technology is enough, so a device with Lte alone qualifies. The test looks at
    // what the device supports, not at what it is using now.
    if (!(GetCurrentMainDevice()->GetDeviceInfo().supportedNetworkTechnologies & MobileTechnologies))
        return;
    StartDisconnecting();
    // Only the active agent is told, and without one the disconnection goes ahead unannounced.
    if (QSharedPointer<AgentProxy> const agent = AgentProxy::FindActive())
        agent->InvokeAsync("ProcessAutomatic2g3gDisconnection");
}

// Works like the Wi-Fi counterpart, but has no networks to offer and does not affect the main
// link.
void MainService::Invoker_ProcessFixedDeviceStateChanged(DEVICE_KIND deviceKind, DEVICE_STATE deviceState)
{
    LOG_DEVICE_EVENT("Invoker_ProcessFixedDeviceStateChanged", deviceKind,
                     ", deviceState = " << DeviceStateText(deviceState));
    Network::Device* const device = ServiceFacade::GetDeviceManager()->GetDevice(deviceKind);
    FIXED_STATE const old = GetFixedState();
    auto clear = [this] {
        CriticalSectionLock guard(lock_);
        fixedStatistics.ClearIpAddress();
        fixedStatistics.ClearTraffic();
    };
    // States without a fixed counterpart, HardwareOff and Ready among them, end up as DeviceAbsent
    // and leave the statistics alone.
    FIXED_STATE next = Network::FIXED_STATE_DeviceAbsent;
    switch (deviceState)
    {
    case Network::DEVICE_STATE_Absent:
        clear();
        break;
    case Network::DEVICE_STATE_SoftwareOff:
        next = Network::FIXED_STATE_SoftwareOff;
        clear();
        break;
    case Network::DEVICE_STATE_Scanning:
        // For a cable link, a device that is scanning means that no cable is plugged in.
        next = Network::FIXED_STATE_CableUnplugged;
        clear();
        break;
    case Network::DEVICE_STATE_ObtainingIp:
    case Network::DEVICE_STATE_Connected:
    {
        // Both states refresh the address, but only entering Connected sets the start time.
        // ObtainingIp followed by Connected sets it, and a second Connected does not. Falling back
        // to ObtainingIp and returning counts as a new connection with a new time.
        bool const connected = deviceState == Network::DEVICE_STATE_Connected;
        next = connected ? Network::FIXED_STATE_Connected : Network::FIXED_STATE_ObtainingIp;
        CriticalSectionLock guard(lock_);
        fixedStatistics.UpdateIpAddress(device->RetrieveIpAddress());
        if (connected && old != Network::FIXED_STATE_Connected)
        {
            fixedConnectedTime_ = System::DateTime::Now();
            AgentProxy::NotifyAll("SetFixedConnectedTime", fixedConnectedTime_);
        }
        AgentProxy::NotifyAll("SetNetworkStatisticsFixed", Wire(fixedStatistics));
        break;
    }
    case Network::DEVICE_STATE_SimAbsent:
    case Network::DEVICE_STATE_PasswordRequired:
    case Network::DEVICE_STATE_PasswordResetRequired:
    case Network::DEVICE_STATE_CardUnlockCodeRequired:
    case Network::DEVICE_STATE_HardwareOff:
    case Network::DEVICE_STATE_Ready:
    case Network::DEVICE_STATE_WaitAutoconnect:
    case Network::DEVICE_STATE_Connecting:
    case Network::DEVICE_STATE_PermissionDenied:
        break;
    default:
        UNEXPECTED_SWITCH_VALUE(deviceState);
    }
    Invoker_SetFixedState(next);
    AgentProxy::NotifyAll("SetFixedState", next);
}

void MainService::Invoker_ProcessCurrentWifiDeviceChanged(DEVICE_KIND kind)
{
    ProcessCurrentSideDeviceChanged(true, kind);
}

void MainService::Invoker_ProcessCurrentFixedDeviceChanged(DEVICE_KIND kind)
{
    ProcessCurrentSideDeviceChanged(false, kind);
}

// The agents see the new device's link state at once, without waiting for its next report.
void MainService::ProcessCurrentSideDeviceChanged(bool wifi, DEVICE_KIND kind)
{
    Network::Device* const device = ServiceFacade::GetDeviceManager()->GetDevice(kind);
    Network::Device* const main = GetCurrentMainDevice();
    // The side that did not change is needed too, because the capabilities message below describes
    // the main, Wi-Fi and fixed devices together.
    Network::Device* const other = wifi ? GetCurrentFixedDevice() : GetCurrentWifiDevice();
    LOG_INFO("MainService::Invoker_ProcessCurrent" << (wifi ? "Wifi" : "Fixed")
                                                   << "DeviceChanged(device = " << MainServiceDetail::DeviceName(kind)
                                                   << ")");
    // What the old device counted since the last write-back is kept.
    WriteBackTrafficTotals();
    {
        CriticalSectionLock guard(lock_);
        if (wifi)
        {
            // The statistics are emptied before the stored totals are loaded, or the totals would
            // be lost again. The kind changes under the same lock, so nobody holding it sees the
            // new device with the old figures.
            wifiStatistics = Network::NetworkStatistics();
            LoadWifiTrafficTotals();
            currentWifiKind_ = kind;
        }
        else
        {
            // The same order applies to the fixed side: empty, load, then switch the kind.
            fixedStatistics = Network::NetworkStatistics();
            LoadFixedTrafficTotals();
            currentFixedKind_ = kind;
        }
    }
    Network::DeviceInfo const information = device->GetDeviceInfo();
    // The devices are sorted by role, so the last two arguments of the message are Wi-Fi and then
    // fixed, whichever side has changed.
    Network::Device* const wifiDevice = wifi ? device : other;
    Network::Device* const fixedDevice = wifi ? other : device;
    for (QSharedPointer<AgentProxy> const& agent : AgentProxy::CopyInstances())
        agent->InvokeAsync("SetDeviceCapabilities", main->IsReadyToConnectSupported(), main->IsManualScanSupported(),
                           main->IsLedSupported(), main->IsTurnOffSupported(), wifiDevice->IsTurnOffSupported(),
                           fixedDevice->IsTurnOffSupported());
    AgentProxy::NotifyAll(wifi ? "SetDeviceInfoWifi" : "SetDeviceInfoFixed", Wire(information));
    // The present state of the new device goes through the same path as a regular report, so the
    // link state, addresses and notifications follow the usual rules. The kind has been switched
    // by this point.
    if (wifi)
        Invoker_ProcessWifiDeviceStateChanged(kind, device->GetDeviceState());
    else
        Invoker_ProcessFixedDeviceStateChanged(kind, device->GetDeviceState());
    if (Statistics::ServiceStatisticsManager* statistics = GetStartedStatistics())
        statistics->UpdateDeviceInfo(information);
}

} // namespace Zorv
