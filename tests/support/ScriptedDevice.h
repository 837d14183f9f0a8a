/*
 * Stands in for a device between the service and a test. Calls from the service are noted as text
 * in a journal and answered from values the test has set; the requests themselves change no state,
 * so a test that wants a device to connect or turn off must follow up with Report. Plain answers
 * are atomics the test writes directly, while strings, lists and the connected time go through
 * setters that share one lock with the journal. A kind has to be registered before a manager
 * creates its device, or Of would return something else.
 */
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
        // The cast is unchecked: it holds only when the manager made this device through the
        // factory set by RegisterKind.
        return static_cast<ScriptedDevice*>(manager.GetDevice(kind));
    }

    // Reports a state, also one it already has.
    void Report(Network::DEVICE_STATE state)
    {
        SetDeviceState(state);
        // Raised by hand, so that the report does not depend on SetDeviceState seeing a change.
        OnDeviceStateChanged(state);
    }

    // Waits until the reports raised so far have left the device's thread.
    void Drain()
    {
        // The empty delegate serves as a marker that the caller waits for. Without a worker queue
        // the call returns at once.
        if (!GetWorkerQueue().isNull())
            GetWorkerQueue()->InvokeNowOrSync(System::Delegate<void()>([] {}));
    }

    QStringList Requests()
    {
        System::CriticalSectionLock guard(journalLock_);
        // Returns a copy made under the lock, so a test can go through it while the device's
        // thread adds more.
        return requests_;
    }

    void ClearRequests()
    {
        System::CriticalSectionLock guard(journalLock_);
        // Lets a test check only what is asked from here on, without the requests of its set-up.
        requests_.clear();
    }

    void SetIpAddress(QString const& address)
    {
        System::CriticalSectionLock guard(journalLock_);
        // Only stores the address and raises no event; the service sees it when it next asks.
        ipAddress_ = address;
    }

    void SetConnectedTime(System::DateTime const& time)
    {
        System::CriticalSectionLock guard(journalLock_);
        connectedTime_ = time;
    }

    void StartScanning() override { Journal("StartScanning"); }
    // The argument becomes part of the entry: a network "Home" is journaled as
    // "StartConnecting(Home)", the exact text a test compares with.
    void StartConnecting(QString const& network) override { Journal("StartConnecting(" + network + ")"); }
    bool StartDisconnecting() override
    {
        // Noted before the answer is read, so a refused request is in the journal too.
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
        // The entry carries the name of the request, not of this method. The answer is the state
        // the device already has, so a refresh by itself brings no new one.
        Journal("RefreshDeviceState");
        return GetDeviceState();
    }
    System::DateTime GetConnectedTime() override
    {
        System::CriticalSectionLock guard(journalLock_);
        // The minimum value counts as "not set". The time is then taken anew at each call, so the
        // connection always looks as if it had just begun; a test that checks durations must set a
        // time.
        return connectedTime_.IsMinValue() ? System::DateTime::Now() : connectedTime_;
    }
    QString RetrieveIpAddress() override
    {
        System::CriticalSectionLock guard(journalLock_);
        return ipAddress_;
    }
    System::TimeSpan RetrieveWaitAutoconnectDelay() override { return System::TimeSpan(waitSeconds); }
    // Both arguments are ignored: the test alone decides what counts as good.
    bool IsGoodSignalForRelaxation(int, int) const override { return goodSignal; }
    bool IsReadyToConnectSupported() const override { return readyToConnect; }
    bool IsManualScanSupported() const override { return manualScan; }
    QString GetDeviceName() const override { return "Scripted " + Network::DeviceKindHelper::ToString(GetKind()); }
    void UpdateNetworkStatisticsPasswordsTriesRemained(Network::NetworkStatistics& statistics) override
    {
        // Only the middle value can be set by a test; the other two stay at 10.
        statistics.UpdatePasswordsTriesRemained(10, pinTries, 10);
    }
    void UpdateNetworkStatisticsConnectionMode(Network::NetworkStatistics& statistics) override
    {
        // The registration status is handed back as the record has it, so only the mode and its
        // preference change.
        statistics.UpdateConnectionMode(connectionMode, connectionModePreference,
                                        statistics.registrationStatus);
    }
    void UpdateNetworkStatisticsSignal(Network::NetworkStatistics& statistics) override
    {
        // Fixed values, so that tests can compare exact results; only the transmit power can be
        // changed.
        statistics.UpdateSignal("BS-1", 0, 20, -70, 55, transmitPower);
    }
    // The device's own counters since connecting.
    void UpdateNetworkStatisticsTraffic(Network::NetworkStatistics& statistics) override
    {
        statistics.UpdateTraffic(bytesReceived, bytesSent);
    }
    // The name a test set, else the record's own.
    void UpdateNetworkStatisticsNetworkName(Network::NetworkStatistics& statistics) override
    {
        System::CriticalSectionLock guard(journalLock_);
        // Tests for null, not for empty: a name set to "" is written as an empty name, while one
        // that was not set leaves the record alone. The network id is passed through unchanged.
        if (!networkName_.isNull())
            statistics.UpdateNetworkInfo(networkName_, statistics.networkId);
    }
    void EnterPassword(QString const& password) override { Journal("EnterPassword(" + password + ")"); }
    void ResetPassword(QString const& unlockCode, QString const& newPassword) override
    {
        // The unlock code comes first: "1111" and "2222" give "ResetPassword(1111, 2222)".
        Journal("ResetPassword(" + unlockCode + ", " + newPassword + ")");
    }
    void EnterCardUnlockCode(QString const& code) override { Journal("EnterCardUnlockCode(" + code + ")"); }
    void SetConnectionModePreference(Network::DEVICE_CONNECTION_MODE_PREFERENCE preference) override
    {
        // The preference is written as its number, so a test has to compare with the enum's value
        // and not its name.
        Journal("SetConnectionModePreference(" + QString::number(preference) + ")");
    }
    bool StartNetworkListRetrieval() override
    {
        Journal("StartNetworkListRetrieval");
        // The same switch answers the network selection below, so a test turns both down together.
        return networkOperations;
    }
    bool StartNetworkSelection(unsigned int networkCode) override
    {
        Journal("StartNetworkSelection(" + QString::number(networkCode) + ")");
        return networkOperations;
    }
    void SetAutoNetworkSelection() override { Journal("SetAutoNetworkSelection"); }
    QStringList GetAvailableNetworks() const override
    {
        System::CriticalSectionLock guard(journalLock_);
        return availableNetworks_;
    }
    QString GetExternalConnectionAdapterId() const override
    {
        System::CriticalSectionLock guard(journalLock_);
        return adapterId_;
    }
    void SetAvailableNetworks(QStringList const& networks)
    {
        System::CriticalSectionLock guard(journalLock_);
        // Replaces the whole list; a later query gets the new one, and nothing is announced.
        availableNetworks_ = networks;
    }
    void SetAdapterId(QString const& adapterId)
    {
        System::CriticalSectionLock guard(journalLock_);
        adapterId_ = adapterId;
    }
    void SetNetworkName(QString const& name)
    {
        System::CriticalSectionLock guard(journalLock_);
        networkName_ = name;
    }

    // Atomics, because a test may change an answer while the device's thread reads it. Each is
    // independent: two changes in a row are not seen as one step.
    std::atomic<bool> disconnects{true};
    std::atomic<bool> turnsOn{true};
    std::atomic<bool> turnsOff{true};
    std::atomic<bool> goodSignal{false};
    std::atomic<bool> readyToConnect{false};
    std::atomic<bool> manualScan{false};
    std::atomic<qint64> waitSeconds{60};
    std::atomic<int> pinTries{3};
    std::atomic<bool> networkOperations{true};
    std::atomic<Network::DEVICE_CONNECTION_MODE> connectionMode{Network::DEVICE_CONNECTION_MODE_Unknown};
    std::atomic<Network::DEVICE_CONNECTION_MODE_PREFERENCE> connectionModePreference{
        Network::DEVICE_CONNECTION_MODE_PREFERENCE_Unknown};
    std::atomic<qint64> bytesReceived{0};
    std::atomic<qint64> bytesSent{0};
    std::atomic<double> transmitPower{Network::NetworkStatistics::NO_TRANSMIT_POWER};

private:
    void Journal(QString const& request)
    {
        // The order of the entries is the order in which callers get this lock. No method here
        // calls Journal while it already holds the lock.
        System::CriticalSectionLock guard(journalLock_);
        requests_ << request;
    }

    // Guards all the members below it, not just the journal. It is mutable because const queries
    // such as GetAvailableNetworks lock it too.
    mutable System::CriticalSection journalLock_;
    QStringList requests_;
    QStringList availableNetworks_;
    QString adapterId_;
    QString networkName_;
    QString ipAddress_;
    System::DateTime connectedTime_;
};

} // namespace Testing
} // namespace Zorv
