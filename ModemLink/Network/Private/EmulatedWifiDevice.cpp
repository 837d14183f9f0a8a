#include "ModemLink/Network/Private/EmulatedWifiDevice.h"

#include "Basis/System/Environment.h"
#include "Basis/System/Logger.h"
#include "ModemLink/Network/Private/EmulatedInstance.h"
#include "ModemLink/Network/Private/EmulatedValues.h"
#include "ModemLink/Network/Private/Facilities/DeviceEmulatorCalls.h"
#include "ModemLink/Network/Private/Facilities/DeviceEmulatorProxy.h"


namespace Zorv {
namespace Network {
namespace Private {

using Facilities::DeviceEmulatorCalls;
using Facilities::DeviceEmulatorProxy;
using System::CriticalSectionLock;


EmulatedWifiDevice::EmulatedWifiDevice(DeviceManager* owner)
    : Device(owner),
      initialized_(false),
      hasStateTimer_(false),
      stateTimer_(0),
      switching_(Switching::None),
      trafficTick_(System::Environment::GetTickCount()),
      wasSoftwareOff_(false)
{
}

EmulatedWifiDevice::~EmulatedWifiDevice()
{
    EmulatedInstance<EmulatedWifiDevice>::Clear(this);
}

EmulatedWifiDevice* EmulatedWifiDevice::CreateInstance(DeviceManager* owner)
{
    return EmulatedInstance<EmulatedWifiDevice>::Create([owner] { return new EmulatedWifiDevice(owner); });
}

EmulatedWifiDevice* EmulatedWifiDevice::GetInstance()
{
    return EmulatedInstance<EmulatedWifiDevice>::Get();
}

bool EmulatedWifiDevice::UseInstance(std::function<void(EmulatedWifiDevice&)> const& action)
{
    return EmulatedInstance<EmulatedWifiDevice>::Run(action);
}

void EmulatedWifiDevice::Initialize()
{
    Device::Initialize();
    CriticalSectionLock guard(GetDeviceLock());
    initialized_ = true;
}

bool EmulatedWifiDevice::IsInitialized() const
{
    CriticalSectionLock guard(GetDeviceLock());
    return initialized_;
}

void EmulatedWifiDevice::Deinitialize()
{
    if (!IsInitialized())
        return;
    // The link serves both emulated devices: it ends with either of them.
    DeviceEmulatorProxy::TryDisconnect();
    Device::Deinitialize();
}

void EmulatedWifiDevice::Start()
{
    if (!IsInitialized())
        return;
    Device::Start();
    {
        CriticalSectionLock guard(GetDeviceLock());
        stateTimer_ = GetWorkerQueue()->CreateTimer();
        hasStateTimer_ = true;
    }
    SetStarted(true);
}

void EmulatedWifiDevice::Refresh(bool)
{
    if (!IsInitialized() || GetWorkerQueue().isNull())
        return;
    EmulatedWifiDevice* self = this;
    GetWorkerQueue()->InvokeNowOrAsync(System::Delegate<void()>(self, &EmulatedWifiDevice::Invoker_Refresh));
}

void EmulatedWifiDevice::Invoker_Refresh()
{
    CriticalSectionLock guard(GetDeviceLock());
    if (configuration_.wifiDeviceAvailable)
        return;
    QSharedPointer<DeviceEmulatorProxy> const link = DeviceEmulatorProxy::GetInstance();
    if (link.isNull())
        return;
    SendWifiState();
    link->InvokeAsync(DeviceEmulatorCalls::RefreshConfiguration, false);
}

bool EmulatedWifiDevice::TryClose()
{
    {
        CriticalSectionLock guard(GetDeviceLock());
        CancelSwitching();
        if (!configuration_.wifiDeviceAvailable)
            return false;
        configuration_.wifiDeviceAvailable = false;
        SetDeviceState(DEVICE_STATE_Absent);
        SetDeviceInfo(DeviceInfo());
    }
    OnDeviceStateChanged(DEVICE_STATE_Absent);
    GetOwner()->RemoveAllExclusivity(this);
    return true;
}

bool EmulatedWifiDevice::TurnOn()
{
    StartSwitching(Switching::TurningOn, &Configuration::wifiTurningOnDuration);
    return true;
}

bool EmulatedWifiDevice::TurnOff()
{
    StartSwitching(Switching::TurningOff, &Configuration::wifiTurningOffDuration);
    return true;
}

void EmulatedWifiDevice::StartSwitching(Switching switching, int Configuration::*duration)
{
    {
        CriticalSectionLock guard(GetDeviceLock());
        CancelSwitching();
        switching_ = switching;
        int const seconds = configuration_.*duration;
        if (seconds > 0 && hasStateTimer_)
        {
            int const milliseconds = EmulatedValues::ToMilliseconds(seconds);
            EmulatedWifiDevice* self = this;
            auto const completion = switching == Switching::TurningOn
                                        ? &EmulatedWifiDevice::Invoker_WifiTurningOnCompletedRoutine
                                        : &EmulatedWifiDevice::Invoker_WifiTurningOffCompletedRoutine;
            GetWorkerQueue()->StartTimer(stateTimer_, System::Delegate<void()>(self, completion), milliseconds, false);
            return;
        }
    }
    CompleteSwitching(switching);
}

void EmulatedWifiDevice::Invoker_WifiTurningOnCompletedRoutine()
{
    CompleteSwitching(Switching::TurningOn);
}

void EmulatedWifiDevice::Invoker_WifiTurningOffCompletedRoutine()
{
    CompleteSwitching(Switching::TurningOff);
}

void EmulatedWifiDevice::CompleteSwitching(Switching switching)
{
    DEVICE_STATE state = DEVICE_STATE_Absent;
    {
        CriticalSectionLock guard(GetDeviceLock());
        // A timer event already on its way when the switching was cancelled.
        if (switching_ != switching)
            return;
        CancelSwitching();
        state = switching == Switching::TurningOn ? GetNetworkDerivedState() : DEVICE_STATE_SoftwareOff;
        SetDeviceState(state);
    }
    OnDeviceStateChanged(state);
}

void EmulatedWifiDevice::CancelSwitching()
{
    switching_ = Switching::None;
    if (hasStateTimer_)
        GetWorkerQueue()->StopTimer(stateTimer_);
}

DEVICE_STATE EmulatedWifiDevice::GetNetworkDerivedState()
{
    if (!configuration_.wifiNetworkAvailable)
        return DEVICE_STATE_Scanning;
    if (!configuration_.wifiConnected)
        return DEVICE_STATE_Ready;
    trafficTick_ = System::Environment::GetTickCount();
    return DEVICE_STATE_Connected;
}

void EmulatedWifiDevice::SetDeviceState(DEVICE_STATE state)
{
    CriticalSectionLock guard(GetDeviceLock());
    Device::SetDeviceState(state);
    SendWifiState();
}

void EmulatedWifiDevice::SendWifiState()
{
    CriticalSectionLock guard(GetDeviceLock());
    QSharedPointer<DeviceEmulatorProxy> const link = DeviceEmulatorProxy::GetInstance();
    if (!link.isNull())
        link->InvokeAsync(DeviceEmulatorCalls::SetWifiState, DeviceEmulatorCalls::GetStateText(GetDeviceState()));
}

void EmulatedWifiDevice::ConfigureWifiDeviceAvailable(bool available)
{
    DeviceManager* const manager = GetOwner();
    // Asked outside the device lock: the manager asks the other devices under theirs.
    DeviceManager::DeviceSet const exclusive = manager->FindExclusiveDevices(this, GetExclusivityId());
    bool anyBusy = false;
    for (Device const* device : exclusive)
    {
        anyBusy = EmulatedValues::IsActive(device);
        if (anyBusy)
            break;
    }
    std::optional<DEVICE_STATE> const state = EmulatedValues::ChangeState(
        *this, GetDeviceLock(), configuration_.wifiDeviceAvailable, available, [this, available, anyBusy] {
            CancelSwitching();
            DEVICE_STATE state = DEVICE_STATE_Absent;
            DeviceInfo info;
            if (available)
            {
                if (configuration_.wifiHardwareOff)
                {
                    state = DEVICE_STATE_HardwareOff;
                    wasSoftwareOff_ = true;
                }
                else
                {
                    state = anyBusy ? DEVICE_STATE_SoftwareOff : GetNetworkDerivedState();
                }
                info.supportedNetworkTechnologies = NETWORK_TECHNOLOGY_Wifi;
                info.macAddress = configuration_.wifiMacAddress;
                info.isEmulated = true;
            }
            SetDeviceInfo(info);
            return std::optional<DEVICE_STATE>(state);
        });
    if (!state)
        return;
    if (available)
    {
        for (Device* device : exclusive)
            manager->AddExclusivePair(this, device);
    }
    else
    {
        manager->RemoveAllExclusivity(this);
    }
    OnDeviceStateChanged(*state);
}

void EmulatedWifiDevice::ConfigureWifiHardwareOff(bool off)
{
    std::optional<DEVICE_STATE> const state = EmulatedValues::ChangeState(
        *this, GetDeviceLock(), configuration_.wifiHardwareOff, off, [this, off]() -> std::optional<DEVICE_STATE> {
            CancelSwitching();
            if (!configuration_.wifiDeviceAvailable)
                return std::nullopt;
            return EmulatedValues::SwitchHardware(*this, off, wasSoftwareOff_, [this] {
                return wasSoftwareOff_ ? DEVICE_STATE_SoftwareOff : GetNetworkDerivedState();
            });
        });
    if (state)
        OnDeviceStateChanged(*state);
}

void EmulatedWifiDevice::ConfigureWifiNetworkAvailable(bool available)
{
    ConfigureNetworkValue(&Configuration::wifiNetworkAvailable, available);
}

void EmulatedWifiDevice::ConfigureWifiConnected(bool connected)
{
    ConfigureNetworkValue(&Configuration::wifiConnected, connected);
}

void EmulatedWifiDevice::ConfigureNetworkValue(bool Configuration::*value, bool newValue)
{
    std::optional<DEVICE_STATE> const state = EmulatedValues::ChangeState(
        *this, GetDeviceLock(), configuration_.*value, newValue, [this]() -> std::optional<DEVICE_STATE> {
            CancelSwitching();
            DEVICE_STATE const current = GetDeviceState();
            if (!configuration_.wifiDeviceAvailable || configuration_.wifiHardwareOff ||
                !DeviceStateHelper::IsDeviceInitialized(current) || DeviceStateHelper::IsDeviceOff(current))
                return std::nullopt;
            return GetNetworkDerivedState();
        });
    if (state)
        OnDeviceStateChanged(*state);
}

void EmulatedWifiDevice::ConfigureWifiIpAddress(QString const& address)
{
    bool changedWhileConnected = false;
    {
        CriticalSectionLock guard(GetDeviceLock());
        changedWhileConnected = address != configuration_.wifiIpAddress && GetDeviceState() == DEVICE_STATE_Connected;
        configuration_.wifiIpAddress = address;
    }
    if (changedWhileConnected)
        OnIpAddressChanged(address);
}

void EmulatedWifiDevice::StoreValue(std::function<void(Configuration&)> const& store)
{
    CriticalSectionLock guard(GetDeviceLock());
    store(configuration_);
}

void EmulatedWifiDevice::SetDuration(int Configuration::*duration, int seconds, char const* name)
{
    CriticalSectionLock guard(GetDeviceLock());
    if (EmulatedValues::AcceptDuration(GetShortClassName(), name, seconds, configuration_.*duration))
        configuration_.*duration = seconds;
}

void EmulatedWifiDevice::ConfigureWifiMacAddress(QString const& value)
{
    StoreValue([&value](Configuration& c) { c.wifiMacAddress = value; });
}

void EmulatedWifiDevice::ConfigureSupportsExclusiveDevices(bool value)
{
    StoreValue([value](Configuration& c) { c.supportsExclusiveDevices = value; });
}

void EmulatedWifiDevice::ConfigureSupportsWifiTurningOff(bool value)
{
    StoreValue([value](Configuration& c) { c.supportsWifiTurningOff = value; });
}

void EmulatedWifiDevice::ConfigureWifiTurningOnDuration(int seconds)
{
    SetDuration(&Configuration::wifiTurningOnDuration, seconds, "WifiTurningOnDuration");
}

void EmulatedWifiDevice::ConfigureWifiTurningOffDuration(int seconds)
{
    SetDuration(&Configuration::wifiTurningOffDuration, seconds, "WifiTurningOffDuration");
}

void EmulatedWifiDevice::ConfigureAvailableWifiNetworks(QString const& value)
{
    StoreValue([&value](Configuration& c) { c.availableWifiNetworks = value; });
}

void EmulatedWifiDevice::ConfigureWifiSignalStrength(int value)
{
    StoreValue([value](Configuration& c) { c.wifiSignalStrength = value; });
}

void EmulatedWifiDevice::ConfigureWifiBssid(QString const& value)
{
    StoreValue([&value](Configuration& c) { c.wifiBssid = value; });
}

void EmulatedWifiDevice::ConfigureWifiNetworkName(QString const& value)
{
    StoreValue([&value](Configuration& c) { c.wifiNetworkName = value; });
}

void EmulatedWifiDevice::ConfigureWifiDownloadSpeed(int bitsPerSecond)
{
    StoreValue([bitsPerSecond](Configuration& c) { c.wifiDownloadSpeed = bitsPerSecond; });
}

void EmulatedWifiDevice::ConfigureWifiUploadSpeed(int bitsPerSecond)
{
    StoreValue([bitsPerSecond](Configuration& c) { c.wifiUploadSpeed = bitsPerSecond; });
}

EmulatedWifiDevice::Configuration EmulatedWifiDevice::GetConfiguration() const
{
    CriticalSectionLock guard(GetDeviceLock());
    return configuration_;
}

bool EmulatedWifiDevice::IsTurnOffSupported() const
{
    CriticalSectionLock guard(GetDeviceLock());
    return configuration_.supportsWifiTurningOff;
}

bool EmulatedWifiDevice::CheckExclusivity(QString const&, QString const&) const
{
    CriticalSectionLock guard(GetDeviceLock());
    return configuration_.supportsExclusiveDevices;
}

QString EmulatedWifiDevice::RetrieveIpAddress()
{
    CriticalSectionLock guard(GetDeviceLock());
    return GetDeviceState() == DEVICE_STATE_Connected ? configuration_.wifiIpAddress : QString();
}

QStringList EmulatedWifiDevice::GetAvailableNetworks() const
{
    CriticalSectionLock guard(GetDeviceLock());
    return configuration_.availableWifiNetworks.split(QLatin1Char(','), Qt::KeepEmptyParts);
}

void EmulatedWifiDevice::UpdateNetworkStatisticsSignal(NetworkStatistics& statistics)
{
    CriticalSectionLock guard(GetDeviceLock());
    if (!DeviceStateHelper::IsDeviceInitialized(GetDeviceState()))
        return;
    int const strength = configuration_.wifiSignalStrength;
    // -60 dBm is 80 %; stronger than -50 dBm is still 100 %.
    int const percent = static_cast<int>(qBound<long long>(0, 2LL * strength + 200, 100));
    statistics.UpdateSignal(configuration_.wifiBssid, 0, 127, strength, percent, 44.0);
}

void EmulatedWifiDevice::UpdateNetworkStatisticsTraffic(NetworkStatistics& statistics)
{
    CriticalSectionLock guard(GetDeviceLock());
    if (!DeviceStateHelper::IsDeviceInitialized(GetDeviceState()))
        return;
    EmulatedValues::AddTraffic(statistics, trafficTick_, configuration_.wifiDownloadSpeed, configuration_.wifiUploadSpeed);
}

void EmulatedWifiDevice::UpdateNetworkStatisticsNetworkName(NetworkStatistics& statistics)
{
    CriticalSectionLock guard(GetDeviceLock());
    statistics.UpdateNetworkInfo(configuration_.wifiNetworkName, 0);
}

} // namespace Private
} // namespace Network
} // namespace Zorv
