// What the devices' reports do to the main link: the device manager's events
// are posted to the service queue, where the state reports of the current
// main device choose the entry actions.
#include "Service/MainService.h"
#include "Service/MainServiceQueue.h"

#include "Basis/Network/DeviceConnectionMode.h"
#include "Basis/System/Assert.h"
#include "Basis/System/Environment.h"
#include "ModemLink/Network/NetworkProfileManager.h"
#include "Service/Communication/AgentProxy.h"
#include "Service/ConnectionTimings.h"
#include "Service/CoreJsPluginManager.h"
#include "Service/ServiceApplicationProxy.h"
#include "Service/ServiceSettings.h"
#include "Service/Statistics/ServiceStatisticsManager.h"

namespace Zorv {

using Communication::AgentProxy;
using MainServiceDetail::DeviceStateText;
using MainServiceDetail::Wire;
using Network::DEVICE_KIND;
using Network::DEVICE_STATE;
using Network::DeviceKindHelper;
using Network::STATE;
using System::CriticalSectionLock;

namespace {

// A repeated scan report is held back this long after a scan failure.
uint32_t const ScanRepeatHoldMilliseconds = 5000;

QString Flag(bool value)
{
    return value ? "True" : "False";
}

Network::NETWORK_TECHNOLOGY Technology(Network::NetworkStatistics const& statistics)
{
    return Network::DeviceConnectionModeHelper::DEVICE_CONNECTION_MODE_To_NETWORK_TECHNOLOGY(
        statistics.connectionMode);
}

bool IsScanningState(STATE state)
{
    return state == Network::STATE_Scanning || state == Network::STATE_ReadyToConnect ||
           state == Network::STATE_NoNetwork || state == Network::STATE_WaitAutoconnect;
}

} // namespace

// Fan-in: each handler posts its queue operation with the event's arguments.

void MainService::DeviceManager_CurrentMainDeviceChanged(DEVICE_KIND deviceKind)
{
    using Network::DEVICE_KIND_Null;
    if (ALARM_IF(!(DeviceKindHelper::IsMainDeviceKind(deviceKind) || deviceKind == DEVICE_KIND_Null)))
        return;
    LOG_DEVICE_EVENT("DeviceManager_CurrentMainDeviceChanged", deviceKind, "");
    Post(&MainService::Invoker_ProcessCurrentMainDeviceChanged, deviceKind);
}

void MainService::DeviceManager_DeviceStateChanged(DEVICE_KIND kind, DEVICE_STATE deviceState)
{
    LOG_DEVICE_EVENT("DeviceManager_DeviceStateChanged", kind, ", deviceState = " << DeviceStateText(deviceState));
    Post(&MainService::Invoker_ProcessDeviceStateChanged, kind, deviceState);
}

#define SCANNING_ARGUMENTS                                                                                    \
    ", networkName = " << networkName << ", baseStationId = " << baseStationId                               \
                       << ", signalQuality = " << signalQuality << ", signalStrength = " << signalStrength    \
                       << ", referenceSignalQuality = " << referenceSignalQuality                            \
                       << ", referenceSignalStrength = " << referenceSignalStrength                          \
                       << ", signalQualityPercent = " << signalQualityPercent

void MainService::DeviceManager_ScanningSucceeded(DEVICE_KIND kind, QString networkName, QString baseStationId,
                                                  int signalQuality, int signalStrength,
                                                  double referenceSignalQuality, int referenceSignalStrength,
                                                  int signalQualityPercent)
{
    LOG_DEVICE_EVENT("DeviceManager_ScanningSucceeded", kind, SCANNING_ARGUMENTS);
    Post(&MainService::Invoker_ProcessScanningSucceeded, kind, networkName, baseStationId, signalQuality,
         signalStrength, referenceSignalQuality, referenceSignalStrength, signalQualityPercent);
}

void MainService::DeviceManager_ScanningFailed(DEVICE_KIND kind)
{
    LOG_DEVICE_EVENT("DeviceManager_ScanningFailed", kind, "");
    Post(&MainService::Invoker_ProcessScanningFailed, kind);
}

void MainService::DeviceManager_ConnectionFailed(DEVICE_KIND kind, QString phase)
{
    LOG_DEVICE_EVENT("DeviceManager_ConnectionFailed", kind, ", phase = " << phase);
    Post(&MainService::Invoker_ProcessConnectionFailed, kind, phase);
}

void MainService::DeviceManager_IpAddressChanged(DEVICE_KIND kind, QString ipAddress)
{
    LOG_DEVICE_EVENT("DeviceManager_IpAddressChanged", kind, ", ipAddress = " << ipAddress);
    Post(&MainService::Invoker_ProcessIpAddressChanged, kind, ipAddress);
}

void MainService::DeviceManager_BatteryStatusChanged(DEVICE_KIND kind, bool isDischarging, int batteryLevel)
{
    LOG_DEVICE_EVENT("DeviceManager_BatteryStatusChanged", kind,
                     ", isDischarging = " << Flag(isDischarging) << ", batteryLevel = " << batteryLevel);
    Post(&MainService::Invoker_ProcessBatteryStatusChanged, kind, isDischarging, batteryLevel);
}

void MainService::DeviceManager_DeviceInfoChanged(DEVICE_KIND kind)
{
    LOG_DEVICE_EVENT("DeviceManager_DeviceInfoChanged", kind, "");
    Post(&MainService::Invoker_ProcessDeviceInfoChanged, kind);
}

// Handlers on the service queue.

void MainService::Invoker_ProcessDeviceStateChanged(DEVICE_KIND deviceKind, DEVICE_STATE deviceState)
{
    DEVICE_KIND mainKind;
    DEVICE_KIND wifiKind;
    DEVICE_KIND fixedKind;
    {
        CriticalSectionLock guard(lock_);
        mainKind = currentMainKind_;
        wifiKind = currentWifiKind_;
        fixedKind = currentFixedKind_;
    }
    if (deviceKind == mainKind)
        Invoker_ProcessMainDeviceStateChanged(deviceKind, deviceState);
    else if (deviceKind == wifiKind)
        Invoker_ProcessWifiDeviceStateChanged(deviceKind, deviceState);
    else if (deviceKind == fixedKind)
        Invoker_ProcessFixedDeviceStateChanged(deviceKind, deviceState);

    // Only the device at the head of the turn-off queue moves the delayed power work on.
    CriticalSectionLock guard(lock_);
    if (deviceState == Network::DEVICE_STATE_SoftwareOff && !devicesToTurnOff_.isEmpty() &&
        devicesToTurnOff_.first() == deviceKind)
    {
        LOG_INFO("MainService: A device was turned off. deviceKind = " << DeviceKindHelper::ToString(deviceKind));
        Invoker_ProcessDelayedTurnOnOff();
    }
}

void MainService::Invoker_ProcessMainDeviceStateChanged(DEVICE_KIND deviceKind, DEVICE_STATE deviceState)
{
    LOG_DEVICE_EVENT("Invoker_ProcessMainDeviceStateChanged", deviceKind,
                     ", deviceState = " << DeviceStateText(deviceState));
    STATE const old = GetState();
    switch (deviceState)
    {
    case Network::DEVICE_STATE_Absent:
        Invoker_GotoDeviceAbsentState();
        break;
    case Network::DEVICE_STATE_SimAbsent:
        if (old != Network::STATE_SimAbsent)
            Invoker_GotoSimAbsentState();
        break;
    case Network::DEVICE_STATE_PasswordRequired:
        if (old != Network::STATE_PasswordRequired)
            Invoker_GotoPasswordRequiredState();
        break;
    case Network::DEVICE_STATE_PasswordResetRequired:
        if (old != Network::STATE_PasswordResetRequired)
            Invoker_GotoPasswordResetRequiredState();
        break;
    case Network::DEVICE_STATE_CardUnlockCodeRequired:
        if (old != Network::STATE_CardUnlockCodeRequired)
            Invoker_GotoCardUnlockCodeRequiredState();
        break;
    case Network::DEVICE_STATE_HardwareOff:
    {
        {
            CriticalSectionLock guard(lock_);
            devicesToTurnOff_.clear();
            pendingTurnOnKind_ = Network::DEVICE_KIND_Null;
        }
        Invoker_GotoHardwareOffState();
        break;
    }
    case Network::DEVICE_STATE_SoftwareOff:
        Invoker_GotoSoftwareOffState();
        break;
    case Network::DEVICE_STATE_Ready:
        if (old == Network::STATE_DeviceAbsent || old == Network::STATE_SoftwareOff ||
            old == Network::STATE_HardwareOff || old == Network::STATE_PermissionDenied)
            Invoker_StartScanning();
        break;
    case Network::DEVICE_STATE_Scanning:
    {
        bool held = old == Network::STATE_Scanning || old == Network::STATE_ReadyToConnect ||
                    old == Network::STATE_WaitAutoconnect;
        if (old == Network::STATE_NoNetwork)
        {
            CriticalSectionLock guard(lock_);
            held = System::Environment::GetTickCount() - lastScanningFailureTick_ < ScanRepeatHoldMilliseconds;
        }
        if (!held)
            Invoker_GotoScanningState();
        break;
    }
    case Network::DEVICE_STATE_WaitAutoconnect:
        if (old != Network::STATE_WaitAutoconnect)
            Invoker_GotoWaitAutoconnectState(GetCurrentMainDevice()->RetrieveWaitAutoconnectDelay());
        break;
    case Network::DEVICE_STATE_Connecting:
        if (old != Network::STATE_Connecting)
            Invoker_GotoConnectingState();
        break;
    case Network::DEVICE_STATE_ObtainingIp:
        if (old != Network::STATE_ObtainingIp)
            Invoker_GotoObtainingIpState();
        break;
    case Network::DEVICE_STATE_Connected:
    {
        if (old != Network::STATE_ConnectionStatusCheck && old != Network::STATE_Connected)
            Invoker_GotoConnectionStatusCheckState();
        if (Statistics::ServiceStatisticsManager* statistics = GetStartedStatistics())
        {
            Network::NetworkStatistics record;
            {
                CriticalSectionLock guard(lock_);
                record = mainStatistics;
            }
            statistics->ProcessConnected(GetCurrentMainDevice()->GetDeviceInfo().GetDeviceId(), record.baseStationId,
                                         Technology(record));
        }
        break;
    }
    case Network::DEVICE_STATE_PermissionDenied:
        if (old != Network::STATE_PermissionDenied)
            Invoker_GotoPermissionDeniedState();
        break;
    default:
        UNEXPECTED_SWITCH_VALUE(deviceState);
    }
}

void MainService::Invoker_ProcessScanningSucceeded(DEVICE_KIND deviceKind, QString networkName, QString baseStationId,
                                                   int signalQuality, int signalStrength,
                                                   double referenceSignalQuality, int referenceSignalStrength,
                                                   int signalQualityPercent)
{
    LOG_DEVICE_EVENT("Invoker_ProcessScanningSucceeded", deviceKind, SCANNING_ARGUMENTS);
    Network::Device* const device = ServiceFacade::GetDeviceManager()->GetDevice(deviceKind);
    bool disconnectRequested = false;
    {
        CriticalSectionLock guard(lock_);
        if ((deviceKind != currentMainKind_ && deviceKind != currentWifiKind_) || !IsScanningState(state_))
            return;
        mainStatistics.UpdateNetworkInfo(networkName, mainStatistics.networkId);
        mainStatistics.UpdateSignal(baseStationId, 0, signalQuality, signalStrength, signalQualityPercent,
                                    Network::NetworkStatistics::NO_TRANSMIT_POWER);
        AgentProxy::NotifyAll("SetNetworkStatisticsMain", Wire(mainStatistics));
        disconnectRequested = disconnectRequested_;
    }
    if (device->IsReadyToConnectSupported())
    {
        if (ServiceSettings::IsAutoConnect() && !disconnectRequested)
        {
            System::Environment::Sleep(ConnectionTimings::Get().scanToConnectPause);
            Invoker_StartConnecting(false);
        }
        else
        {
            Invoker_GotoReadyToConnectState();
        }
    }
    if (Statistics::ServiceStatisticsManager* statistics = GetStartedStatistics())
        statistics->ProcessScanningSucceeded(device->GetDeviceInfo().GetDeviceId());
}

void MainService::Invoker_ProcessScanningFailed(DEVICE_KIND deviceKind)
{
    LOG_DEVICE_EVENT("Invoker_ProcessScanningFailed", deviceKind, "");
    {
        CriticalSectionLock guard(lock_);
        if (deviceKind != currentMainKind_ && deviceKind != currentWifiKind_)
            return;
        if (state_ == Network::STATE_Scanning || state_ == Network::STATE_ReadyToConnect ||
            state_ == Network::STATE_WaitAutoconnect)
            lastScanningFailureTick_ = System::Environment::GetTickCount();
        else if (state_ != Network::STATE_NoNetwork)
            return;
    }
    Invoker_GotoNoNetworkState();
    if (Statistics::ServiceStatisticsManager* statistics = GetStartedStatistics())
        statistics->ProcessScanningFailed(
            ServiceFacade::GetDeviceManager()->GetDevice(deviceKind)->GetDeviceInfo().GetDeviceId());
}

void MainService::Invoker_ProcessConnectionFailed(DEVICE_KIND deviceKind, QString phase)
{
    LOG_DEVICE_EVENT("Invoker_ProcessConnectionFailed", deviceKind, ", phase = " << phase);
    {
        CriticalSectionLock guard(lock_);
        if (deviceKind != currentMainKind_ && deviceKind != currentWifiKind_)
            return;
        if (state_ != Network::STATE_Connecting)
            return;
    }
    Invoker_GotoConnectionFailState();
    if (Statistics::ServiceStatisticsManager* statistics = GetStartedStatistics())
    {
        Network::NetworkStatistics record;
        {
            CriticalSectionLock guard(lock_);
            record = mainStatistics;
        }
        statistics->ProcessConnectionFailed(
            ServiceFacade::GetDeviceManager()->GetDevice(deviceKind)->GetDeviceInfo().GetDeviceId(),
            record.baseStationId, phase, Technology(record));
    }
}

void MainService::Invoker_ProcessIpAddressChanged(DEVICE_KIND deviceKind, QString ipAddress)
{
    LOG_DEVICE_EVENT("Invoker_ProcessIpAddressChanged", deviceKind, ", ipAddress = " << ipAddress);
    {
        CriticalSectionLock guard(lock_);
        if (deviceKind != currentMainKind_ && deviceKind != currentWifiKind_ && deviceKind != currentFixedKind_)
            return;
        if (DeviceKindHelper::IsMainDeviceKind(deviceKind))
        {
            mainStatistics.UpdateIpAddress(ipAddress);
            AgentProxy::NotifyAll("SetNetworkStatisticsMain", Wire(mainStatistics));
        }
        else if (DeviceKindHelper::IsWifiDeviceKind(deviceKind))
        {
            wifiStatistics.UpdateIpAddress(ipAddress);
            AgentProxy::NotifyAll("SetNetworkStatisticsWifi", Wire(wifiStatistics));
        }
        else if (DeviceKindHelper::IsFixedDeviceKind(deviceKind))
        {
            fixedStatistics.UpdateIpAddress(ipAddress);
            AgentProxy::NotifyAll("SetNetworkStatisticsFixed", Wire(fixedStatistics));
        }
    }
    if (ipAddress.isEmpty() || ipAddress.startsWith("169.254.") || !DeviceKindHelper::IsMainDeviceKind(deviceKind))
        return;
    if (Statistics::ServiceStatisticsManager* statistics = GetStartedStatistics())
        statistics->UpdateMainDeviceGateway(
            ServiceFacade::GetDeviceManager()->GetDevice(deviceKind)->RetrieveDefaultGateway());
}

void MainService::Invoker_ProcessBatteryStatusChanged(DEVICE_KIND deviceKind, bool isDischarging, int batteryLevel)
{
    LOG_DEVICE_EVENT("Invoker_ProcessBatteryStatusChanged", deviceKind,
                     ", isDischarging = " << Flag(isDischarging) << ", batteryLevel = " << batteryLevel);
    CriticalSectionLock guard(lock_);
    if (deviceKind == currentMainKind_ || deviceKind == currentWifiKind_)
        AgentProxy::NotifyAll("SetBatteryStatus", isDischarging, batteryLevel);
}

void MainService::Invoker_ProcessDeviceInfoChanged(DEVICE_KIND deviceKind)
{
    CriticalSectionLock guard(lock_);
    Network::DeviceInfo const information = ServiceFacade::GetDeviceManager()->GetDevice(deviceKind)->GetDeviceInfo();
    if (deviceKind == currentMainKind_)
    {
        AgentProxy::NotifyAll("SetDeviceInfoMain", Wire(information));
        ServiceFacade::GetNetworkProfileManager()->ProcessNetworkIdChanged(HomeNetworkCode(information.imsi));
        ServiceFacade::GetCoreJsPluginManager()->GetApplicationProxy()->setDeviceInfo(information);
    }
    if (deviceKind == currentWifiKind_)
        AgentProxy::NotifyAll("SetDeviceInfoWifi", Wire(information));
    if (deviceKind == currentFixedKind_)
        AgentProxy::NotifyAll("SetDeviceInfoFixed", Wire(information));
    if (Statistics::ServiceStatisticsManager* statistics = GetStartedStatistics())
        statistics->UpdateDeviceInfo(information);
}

unsigned int MainService::HomeNetworkCode(QString const& imsi)
{
    bool number = false;
    unsigned int const code = imsi.left(5).toUInt(&number);
    return number ? code : 0;
}

void MainService::Invoker_RefreshDeviceState()
{
    LOG_INFO("MainService::Invoker_RefreshDeviceState()");
    Network::Device* const main = GetCurrentMainDevice();
    main->RefreshDeviceState();
    GetCurrentWifiDevice()->RefreshDeviceState();
    if (main->IsManualScanSupported() && main->GetDeviceState() == Network::DEVICE_STATE_Ready)
        main->StartScanning();
}

void MainService::Invoker_CheckWakeup()
{
    uint32_t const now = System::Environment::GetTickCount();
    uint32_t last;
    {
        CriticalSectionLock guard(lock_);
        last = lastWakeupCheckTick_;
        lastWakeupCheckTick_ = now;
    }
    if (now - last < ConnectionTimings::Get().wakeupGap)
        return;
    LOG_INFO("MainService: A possible wakeup is detected");
    ServiceFacade::GetDeviceManager()->ProcessPossibleWakeup();
}

} // namespace Zorv
