#pragma once

#include "Basis/System/DateTime.h"
#include "Basis/System/EventHandle.h"
#include "Basis/System/TimeSpan.h"
#include "tests/support/FakeDevice.h"

#include <QStringList>
#include <atomic>

namespace Zorv {
namespace Testing {

// A fake device kind whose answers a test sets and whose reports it raises on
// command; it journals what the service asked of it, in order.
class ScriptedDevice : public FakeDevice
{
public:
    ScriptedDevice(Network::DeviceManager* owner, Network::DEVICE_KIND kind) : FakeDevice(owner, kind) {}

    static void RegisterKind(Network::DEVICE_KIND kind)
    {
        Network::DeviceManager::SetDeviceFactory(
            kind, [kind](Network::DeviceManager* manager) { return new ScriptedDevice(manager, kind); });
    }

    static ScriptedDevice* Of(Network::DeviceManager& manager, Network::DEVICE_KIND kind)
    {
        return static_cast<ScriptedDevice*>(manager.GetDevice(kind));
    }

    // Reports a state, also one it already has.
    void Report(Network::DEVICE_STATE state)
    {
        SetDeviceState(state);
        OnDeviceStateChanged(state);
    }

    // Waits until the reports raised so far have left the device's thread.
    void Drain()
    {
        if (!GetWorkerQueue().isNull())
            GetWorkerQueue()->InvokeNowOrSync(System::Delegate<void()>([] {}));
    }

    QStringList Requests()
    {
        System::CriticalSectionLock guard(journalLock_);
        return requests_;
    }

    void ClearRequests()
    {
        System::CriticalSectionLock guard(journalLock_);
        requests_.clear();
    }

    void SetIpAddress(QString const& address)
    {
        System::CriticalSectionLock guard(journalLock_);
        ipAddress_ = address;
    }

    void SetConnectedTime(System::DateTime const& time)
    {
        System::CriticalSectionLock guard(journalLock_);
        connectedTime_ = time;
    }

    void StartScanning() override { Journal("StartScanning"); }
    void StartConnecting(QString const& network) override { Journal("StartConnecting(" + network + ")"); }
    bool StartDisconnecting() override
    {
        Journal("StartDisconnecting");
        return disconnects;
    }
    bool TurnOn() override
    {
        Journal("TurnOn");
        return turnsOn;
    }
    bool TurnOff() override
    {
        Journal("TurnOff");
        return turnsOff;
    }
    Network::DEVICE_STATE Invoker_RetrieveDeviceState() override
    {
        Journal("RefreshDeviceState");
        return GetDeviceState();
    }
    System::DateTime GetConnectedTime() override
    {
        System::CriticalSectionLock guard(journalLock_);
        return connectedTime_.IsMinValue() ? System::DateTime::Now() : connectedTime_;
    }
    QString RetrieveIpAddress() override
    {
        System::CriticalSectionLock guard(journalLock_);
        return ipAddress_;
    }
    System::TimeSpan RetrieveWaitAutoconnectDelay() override { return System::TimeSpan(waitSeconds); }
    bool IsGoodSignalForRelaxation(int, int) const override { return goodSignal; }
    bool IsReadyToConnectSupported() const override { return readyToConnect; }
    bool IsManualScanSupported() const override { return manualScan; }
    QString GetDeviceName() const override { return "Scripted " + Network::DeviceKindHelper::ToString(GetKind()); }
    void UpdateNetworkStatisticsPasswordsTriesRemained(Network::NetworkStatistics& statistics) override
    {
        statistics.UpdatePasswordsTriesRemained(10, pinTries, 10);
    }

    std::atomic<bool> disconnects{true};
    std::atomic<bool> turnsOn{true};
    std::atomic<bool> turnsOff{true};
    std::atomic<bool> goodSignal{false};
    std::atomic<bool> readyToConnect{false};
    std::atomic<bool> manualScan{false};
    std::atomic<qint64> waitSeconds{60};
    std::atomic<int> pinTries{3};

private:
    void Journal(QString const& request)
    {
        System::CriticalSectionLock guard(journalLock_);
        requests_ << request;
    }

    System::CriticalSection journalLock_;
    QStringList requests_;
    QString ipAddress_;
    System::DateTime connectedTime_;
};

} // namespace Testing
} // namespace Zorv
