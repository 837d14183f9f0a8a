#include "ModemLink/Network/DeviceManager.h"

#include "Basis/System/Assert.h"
#include "Basis/System/Logger.h"
#include "ModemLink/Network/Private/NullDevice.h"

#include <QMutex>
#include <QMutexLocker>

// The device events passed on unchanged, in their declaration order.
#define ZORV_PASSED_ON_EVENTS(X)                                                                                \
    X(ScanningSucceeded) X(ScanningFailed) X(ConnectionFailed) X(IpAddressChanged) X(FirmwareUpdateDetected)    \
    X(FirmwareUpdateDownloading) X(FirmwareUpdateInstalling) X(FirmwareUpdateCompleted) X(BatteryStatusChanged) \
    X(MessageReceived) X(MessageSendingStarted) X(MessageSendingSucceeded) X(MessageSendingFailed)              \
    X(EnterPasswordCompleted) X(ResetPasswordCompleted) X(ChangePasswordCompleted) X(EnablePasswordCompleted)   \
    X(DisablePasswordCompleted) X(EnterCardUnlockCodeCompleted) X(ConnectionModePreferenceChangeCompleted)      \
    X(DeviceInfoChanged) X(NetworkSelectionCompleted) X(NetworkListRetrievalCompleted)                          \
    X(DeviceMessageCacheInitialized) X(MessageDeletedFromCache)

namespace Zorv {
namespace Network {

using System::CriticalSectionLock;

namespace {

QMutex factoriesLock;

QMap<DEVICE_KIND, DeviceManager::DeviceFactory>& Factories()
{
    static QMap<DEVICE_KIND, DeviceManager::DeviceFactory> factories;
    return factories;
}

DeviceManager::DeviceFactory FindFactory(DEVICE_KIND kind)
{
    if (kind == DEVICE_KIND_Null)
        return [](DeviceManager* manager) { return Private::NullDevice::CreateInstance(manager); };
    QMutexLocker guard(&factoriesLock);
    return Factories().value(kind);
}

} // namespace

DeviceManager::DeviceManager(SignalThresholdsDelegate const& getSignalThresholds)
    : getSignalThresholdsDelegate_(getSignalThresholds), stopping_(false)
{
    RegisterDevice(DEVICE_KIND_Null);
}

// The null device is the process's and serves the next manager too: none of
// this one's handlers may stay on it (nor on a device that was never stopped).
DeviceManager::~DeviceManager()
{
    for (Device* device : devices_)
        Unsubscribe(device);
}

void DeviceManager::SetDeviceFactory(DEVICE_KIND kind, DeviceFactory const& factory)
{
    QMutexLocker guard(&factoriesLock);
    if (factory)
        Factories().insert(kind, factory);
    else
        Factories().remove(kind);
}

DeviceManager::DeviceFactory DeviceManager::GetDeviceFactory(DEVICE_KIND kind)
{
    return FindFactory(kind);
}

void DeviceManager::RegisterDevice(DEVICE_KIND kind)
{
    if (devices_.contains(kind))
        return;
    if (kind < DEVICE_KIND_Null || kind > DEVICE_KIND_Vad)
        UNEXPECTED_SWITCH_VALUE(kind);
    DeviceFactory const factory = FindFactory(kind);
    if (!factory)
        return;
    Device* const device = factory(this);
    if (device == nullptr)
        return;
    devices_.insert(kind, device);
    if (kind != DEVICE_KIND_Null)
        registrationOrder_.append(kind);
    Subscribe(device);
    device->Initialize();
}

void DeviceManager::Subscribe(Device* device)
{
    DeviceManager* self = this;
    device->DeviceStateChanged.Add(
        decltype(device->DeviceStateChanged)::Handler(self, &DeviceManager::Device_DeviceStateChanged));
#define ZORV_PASS_ON(name) PassOn(device->name, name, device);
    ZORV_PASSED_ON_EVENTS(ZORV_PASS_ON)
#undef ZORV_PASS_ON
}

void DeviceManager::Unsubscribe(Device* device)
{
    DeviceManager* self = this;
    device->DeviceStateChanged.Remove(
        decltype(device->DeviceStateChanged)::Handler(self, &DeviceManager::Device_DeviceStateChanged));
    for (std::function<void()> const& unsubscribe : unsubscribers_.take(device))
        unsubscribe();
}

void DeviceManager::Start()
{
    {
        CriticalSectionLock guard(lock_);
        current_ = CurrentKinds();
    }
    ForEachDevice([](Device* device) { return device->IsInitialized(); }, [](Device* device) { device->Start(); });
    RefreshAllDevices(true);
}

void DeviceManager::Stop()
{
    SetStopping(true);
    QVector<DEVICE_KIND> const order = registrationOrder_;
    QList<Device*> deleted;
    for (DEVICE_KIND kind : order)
    {
        Device* const device = devices_.value(kind);
        device->Deinitialize();
        Unsubscribe(device);
        deleted << device;
    }
    qDeleteAll(deleted);
    // Nothing may reach a deleted device through the tables afterwards.
    CriticalSectionLock guard(lock_);
    for (DEVICE_KIND kind : order)
        devices_.remove(kind);
    registrationOrder_.clear();
    current_ = CurrentKinds();
    for (auto pair = exclusivePairs_.begin(); pair != exclusivePairs_.end();)
    {
        if (deleted.contains(pair->first) || deleted.contains(pair->second))
            pair = exclusivePairs_.erase(pair);
        else
            ++pair;
    }
}

void DeviceManager::SetStopping(bool stopping)
{
    LOG_INFO("DeviceManager::SetStopping(value = " << stopping << ")");
    CriticalSectionLock guard(lock_);
    stopping_ = stopping;
}

bool DeviceManager::IsStopping() const
{
    CriticalSectionLock guard(lock_);
    return stopping_;
}

Device* DeviceManager::GetDevice(DEVICE_KIND kind) const
{
    return devices_.value(kind, nullptr);
}

SignalThresholds DeviceManager::GetSignalThresholds(DEVICE_MODEL model) const
{
    if (ALARM_IF(getSignalThresholdsDelegate_.IsEmpty()))
        return SignalThresholds(-124, -11);
    return getSignalThresholdsDelegate_(model);
}

QStringList DeviceManager::GetSupportedDevicePaths() const
{
    QStringList paths;
    ForEachDevice([](Device* device) { return device->IsInitialized(); },
                  [&paths](Device* device) { paths << device->GetSupportedDevicePaths(); });
    return paths;
}

void DeviceManager::ForEachDevice(std::function<bool(Device*)> const& filter,
                                  std::function<void(Device*)> const& action) const
{
    QVector<DEVICE_KIND> const order = registrationOrder_;
    for (DEVICE_KIND kind : order)
    {
        Device* const device = devices_.value(kind);
        if (device != nullptr && filter(device))
            action(device);
    }
}

void DeviceManager::ForEachStartedDevice(std::function<void(Device*)> const& action) const
{
    ForEachDevice([](Device* device) { return device->IsStarted(); }, action);
}

void DeviceManager::UpdateLedModeSettings(bool enabled)
{
    ForEachDevice([](Device* device) { return device->IsStarted() && device->IsLedSupported(); },
                  [enabled](Device* device) { device->SetLedMode(enabled); });
}

void DeviceManager::SetSupplicantLogEnabled(bool enabled)
{
    ForEachDevice([](Device* device) { return device->IsInitialized(); },
                  [enabled](Device* device) { device->SetSupplicantLogEnabled(enabled); });
}

void DeviceManager::SetPollingLogEnabled(bool enabled)
{
    ForEachDevice([](Device* device) { return device->IsInitialized(); },
                  [enabled](Device* device) { device->SetPollingLogEnabled(enabled); });
}

void DeviceManager::SetPreferredWimaxNetworkIds(QSet<int> const& ids)
{
    ForEachDevice([](Device* device) { return device->IsInitialized(); },
                  [&ids](Device* device) { device->SetPreferredWimaxNetworkIds(ids); });
}

void DeviceManager::SetIgnoredWimaxNetworkIds(QSet<int> const& ids)
{
    ForEachDevice([](Device* device) { return device->IsInitialized(); },
                  [&ids](Device* device) { device->SetIgnoredWimaxNetworkIds(ids); });
}

void DeviceManager::SetConnectionModePreferenceSettings(bool first, bool second)
{
    ForEachDevice([](Device* device) { return device->IsInitialized(); },
                  [first, second](Device* device) { device->SetConnectionModePreferenceSettings(first, second); });
}

void DeviceManager::ProcessGlobalDeviceInserted(QString const& devicePath)
{
    if (!IsStopping())
        ForEachStartedDevice([&devicePath](Device* device) { device->ProcessGlobalDeviceInserted(devicePath); });
}

void DeviceManager::ProcessGlobalDeviceRemoved(QString const& devicePath)
{
    if (!IsStopping())
        ForEachStartedDevice([&devicePath](Device* device) { device->ProcessGlobalDeviceRemoved(devicePath); });
}

void DeviceManager::ProcessGlobalIpAddressChanged()
{
    if (!IsStopping())
        ForEachStartedDevice([](Device* device) { device->ProcessGlobalIpAddressChanged(); });
}

// The current-device events come before the state change that caused them.
void DeviceManager::Device_DeviceStateChanged(DEVICE_KIND kind, DEVICE_STATE state)
{
    if (IsStopping())
        return;
    bool const changed = ChooseCurrentDevice();
    if (!DeviceStateChanged.IsEmpty())
        DeviceStateChanged(kind, state);
    if (changed)
        RefreshAllDevices(false);
}

} // namespace Network
} // namespace Zorv
