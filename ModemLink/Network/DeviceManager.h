#pragma once

#include "Basis/Network/SignalThresholds.h"
#include "ModemLink/Network/Device.h"

#include <QMap>
#include <QPair>
#include <QSet>
#include <QVector>
#include <functional>

namespace Zorv {
namespace Network {

// The service's registry of devices: one device per registered kind, made by
// that kind's factory. It passes the devices' events on as its own, hands
// settings and system notices to the devices and chooses the current main,
// Wi-Fi and fixed device. It owns no thread: everything runs on its caller's,
// and device events are passed on on the device's thread.
class DeviceManager : public DeviceEventSet
{
public:
    using SignalThresholdsDelegate = System::Delegate<SignalThresholds(DEVICE_MODEL)>;
    // Returns the process-wide device of its kind, created on the first call.
    using DeviceFactory = std::function<Device*(DeviceManager*)>;
    using DeviceSet = QSet<Device*>;

    System::Event<void(DEVICE_KIND)> CurrentMainDeviceChanged;
    System::Event<void(DEVICE_KIND)> CurrentWifiDeviceChanged;
    System::Event<void(DEVICE_KIND)> CurrentFixedDeviceChanged;

    // Registers the null device under kind Null.
    explicit DeviceManager(SignalThresholdsDelegate const& getSignalThresholds);
    // Unsubscribes from the devices still in the tables; deletes none.
    ~DeviceManager();
    DeviceManager(DeviceManager const&) = delete;
    DeviceManager& operator=(DeviceManager const&) = delete;

    // The process-wide factory table that device kinds plug into; an empty
    // factory removes the kind's entry. Kind Null always makes the null device.
    static void SetDeviceFactory(DEVICE_KIND kind, DeviceFactory const& factory);
    // Empty for a kind without one.
    static DeviceFactory GetDeviceFactory(DEVICE_KIND kind);

    // Creates, subscribes and initialises the device of a kind, once. A kind
    // without a factory is ignored; one outside the enumeration throws int 0.
    void RegisterDevice(DEVICE_KIND kind);
    void Start();
    // De-initialises, unsubscribes and deletes the registered devices; only
    // the null device stays in the tables.
    void Stop();
    void SetStopping(bool stopping);
    bool IsStopping() const;

    Device* GetDevice(DEVICE_KIND kind) const;
    SignalThresholds GetSignalThresholds(DEVICE_MODEL model) const;
    QStringList GetSupportedDevicePaths() const;

    void SetDeviceEmulatorPipeName(QString const& value) { deviceEmulatorPipeName_ = value; }
    QString const& GetDeviceEmulatorPipeName() const { return deviceEmulatorPipeName_; }
    void SetProductVersion(QString const& value) { productVersion_ = value; }
    QString const& GetProductVersion() const { return productVersion_; }
    void SetExpectedIntelEpDriverVersion(QString const& value) { expectedIntelEpDriverVersion_ = value; }
    void SetExpectedIntelKpDriverVersion(QString const& value) { expectedIntelKpDriverVersion_ = value; }
    void SetExpectedBeceemDriverVersion(QString const& value) { expectedBeceemDriverVersion_ = value; }
    void SetExpectedBeceemFirmwareVersion(QString const& value) { expectedBeceemFirmwareVersion_ = value; }
    void SetExpectedSamsungDriverVersion(QString const& value) { expectedSamsungDriverVersion_ = value; }
    static void SetContentDir(QString const& directory) { Device::SetContentDir(directory); }

    void UpdateLedModeSettings(bool enabled);
    void SetSupplicantLogEnabled(bool enabled);
    void SetPollingLogEnabled(bool enabled);
    void SetPreferredWimaxNetworkIds(QSet<int> const& ids);
    void SetIgnoredWimaxNetworkIds(QSet<int> const& ids);
    void SetConnectionModePreferenceSettings(bool first, bool second);
    void ProcessGlobalDeviceInserted(QString const& devicePath);
    void ProcessGlobalDeviceRemoved(QString const& devicePath);
    void ProcessGlobalIpAddressChanged();

    // Current devices: never null while the manager runs (the null device
    // stands for a class without a usable device).
    bool ChooseCurrentDevice();
    void RefreshAllDevices(bool full);
    Device* GetCurrentMainDevice() const;
    Device* GetCurrentWifiDevice() const;
    Device* GetCurrentFixedDevice() const;

    DeviceSet FindExclusiveDevices(Device const* device, QString const& exclusivityId) const;
    void AddExclusivePair(Device* device1, Device* device2);
    void RemoveAllExclusivity(Device* device);
    DeviceSet GetExclusiveDevices(Device* device) const;

    void ProcessSleep();
    void ProcessWakeup(unsigned int value);
    void ProcessPossibleWakeup();

private:
    struct CurrentKinds
    {
        DEVICE_KIND main = DEVICE_KIND_Null;
        DEVICE_KIND wifi = DEVICE_KIND_Null;
        DEVICE_KIND fixed = DEVICE_KIND_Null;
    };

    void Subscribe(Device* device);
    void Unsubscribe(Device* device);
    Device* GetCurrentDevice(DEVICE_KIND CurrentKinds::*member) const;
    // Calls the action on every registered device that passes the filter.
    void ForEachDevice(std::function<bool(Device*)> const& filter, std::function<void(Device*)> const& action) const;
    void ForEachStartedDevice(std::function<void(Device*)> const& action) const;
    void RaiseCurrentDeviceChanges(CurrentKinds const& before, CurrentKinds const& after);
    void RefreshAfterChoice();

    // Subscribes a handler that passes the device's event on as the manager's.
    template <typename... E>
    void PassOn(System::Event<void(DEVICE_KIND, E...)>& deviceEvent,
                System::Event<void(DEVICE_KIND, E...)> const& managerEvent, Device* device)
    {
        typename System::Event<void(DEVICE_KIND, E...)>::Handler const handler(
            [this, &managerEvent](DEVICE_KIND kind, E... args) {
                if (!IsStopping() && !managerEvent.IsEmpty())
                    managerEvent(kind, args...);
            });
        deviceEvent.Add(handler);
        unsubscribers_[device] << [&deviceEvent, handler] { deviceEvent.Remove(handler); };
    }

    // Chooses the current devices first, so their events come before the state change.
    void Device_DeviceStateChanged(DEVICE_KIND kind, DEVICE_STATE state);

    mutable System::CriticalSection lock_;
    QString deviceEmulatorPipeName_;
    QString productVersion_;
    QString expectedIntelEpDriverVersion_;
    QString expectedIntelKpDriverVersion_;
    QString expectedBeceemDriverVersion_;
    QString expectedBeceemFirmwareVersion_;
    QString expectedSamsungDriverVersion_;
    QVector<DEVICE_KIND> registrationOrder_;
    QMap<DEVICE_KIND, Device*> devices_;
    QSet<QPair<Device*, Device*>> exclusivePairs_;
    CurrentKinds current_;
    SignalThresholdsDelegate getSignalThresholdsDelegate_;
    bool stopping_;
    QMap<Device*, QList<std::function<void()>>> unsubscribers_;
};

} // namespace Network
} // namespace Zorv
