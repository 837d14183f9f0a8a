/*
 * Takes the place of a hardware device under a real DeviceManager. RegisterKind puts a factory in
 * place, the manager makes the fake through it, and Of gets it back so that a test can reach its
 * public fields. Some fields are the answers the overrides give, to be set before the tested code
 * asks; others are logs and counters the overrides fill. The two static counters are shared by all
 * fakes of the process and are not reset here, so compare them with a value read earlier.
 */
#pragma once

#include "ModemLink/Network/Device.h"
#include "ModemLink/Network/DeviceManager.h"

#include <QList>
#include <QStringList>
#include <atomic>
#include <functional>

namespace Zorv {
namespace Testing {

// A device kind for tests: it starts like a real kind (worker, then the
// started flag), keeps its state as set, and records what it was asked to do.
class FakeDevice : public Network::Device
{
public:
    FakeDevice(Network::DeviceManager* owner, Network::DEVICE_KIND kind) : Device(owner), kind_(kind) {}
    ~FakeDevice() override { ++deleted_; }

    // Registers a factory that makes a new fake for the kind and counts its calls.
    static void RegisterKind(Network::DEVICE_KIND kind)
    {
        Network::DeviceManager::SetDeviceFactory(kind, [kind](Network::DeviceManager* manager) {
            // Only fakes made by this factory are counted here, while deleted_ counts every fake;
            // one constructed directly raises deleted_ alone.
            ++created_;
            return new FakeDevice(manager, kind);
        });
    }

    static FakeDevice* Of(Network::DeviceManager& manager, Network::DEVICE_KIND kind)
    {
        // The cast checks nothing: the manager's device for this kind must be a fake, so
        // RegisterKind has to come before the manager makes it. A null pointer stays null.
        return static_cast<FakeDevice*>(manager.GetDevice(kind));
    }

    Network::DEVICE_KIND GetKind() const override { return kind_; }
    bool IsInitialized() const override { return initialized; }
    void Start() override
    {
        // The base's start has returned before the flag goes up, so whatever reacts to the flag
        // finds that part done.
        Device::Start();
        SetStarted(true);
    }
    void Refresh(bool closeFirst) override { refreshes << closeFirst; }
    bool TryClose() override
    {
        ++closes;
        return true;
    }
    void StartScanning() override {}
    void StartConnecting(QString const&) override {}
    bool StartDisconnecting() override { return true; }
    bool TurnOn() override { return true; }
    bool TurnOff() override { return true; }
    // Each call gives the present moment, so two calls can differ and no connection length can be
    // worked out from it.
    System::DateTime GetConnectedTime() override { return System::DateTime::Now(); }
    QString RetrieveDefaultGateway() override { return QString(); }
    QString RetrieveIpAddress() override { return QString(); }
    // Answers with the state the base already holds, so asking again changes nothing until a test
    // sets another state.
    Network::DEVICE_STATE Invoker_RetrieveDeviceState() override { return GetDeviceState(); }
    bool IsLedSupported() const override { return ledSupported; }
    void SetLedMode(bool enabled) override { ledModes << enabled; }
    void EnableDeviceModel(Network::DEVICE_MODEL model) override { enabledModels << model; }
    bool Is3gppFeaturesSupported() const override { return supports3gpp; }
    bool IsThresholdLimitationSupported() const override { return thresholdLimitation; }
    QString GetExclusivityId() const override { return exclusivityId; }
    bool CheckExclusivity(QString const& ownId, QString const& otherId) const override
    {
        // With exclusivityId "A" and excludes {"B"}, ("A", "B") is true, but ("B", "A") is false
        // because the first id must be this device's own, and ("A", "C") is false because "C" is
        // not listed.
        return excludes.contains(otherId) && ownId == exclusivityId;
    }
    QStringList GetSupportedDevicePaths() override { return supportedPaths; }
    void ProcessGlobalDeviceInserted(QString const& path) override { insertedPaths << path; }
    void ProcessGlobalDeviceRemoved(QString const& path) override { removedPaths << path; }
    void ProcessGlobalIpAddressChanged() override { ++ipAddressChanges; }
    void UpdateNetworkProfile() override { ++profileUpdates; }
    QString GetFirmwareUpdateContentPath() const override { return firmwareContentPath; }
    QRegExp GetFirmwareVersionPattern() const override { return firmwarePattern; }
    bool IsExternalFirmwareUpdateSupported() const override { return externalFirmwareUpdate; }
    void StartFirmwareUpdate() override { ++firmwareUpdateStarts; }

    // Runs a raiser on the device's worker, where its events are delivered
    // at once: their handlers have run when this returns.
    void OnWorker(std::function<void()> const& raise)
    {
        GetWorkerQueue()->InvokeNowOrSync(System::Delegate<void()>(raise));
    }

    // With recordRaw the raw sends are recorded instead of the base's refusal.
    void SendRawSms(QString const& pdu, MessagePointer message) override
    {
        if (!recordRaw)
            return Device::SendRawSms(pdu, message);
        // The three raw calls share one list, so their order among each other can be checked. The
        // message must not be null, as its id is read here: id 17 gives "sms:17".
        rawCalls << "sms:" + message->GetMessageId();
        rawMessages << message;
    }
    void SendRawUssd(QString const& text, QString const& chatId) override
    {
        if (!recordRaw)
            return Device::SendRawUssd(text, chatId);
        // Text "*100#" for chat "c1" gives "ussd:*100#:c1". Colons in the text are not escaped, so
        // compare whole entries instead of splitting them.
        rawCalls << "ussd:" + text + ":" + chatId;
    }
    void CancelRawUssd(QString const& chatId) override
    {
        if (!recordRaw)
            return Device::CancelRawUssd(chatId);
        rawCalls << "cancel:" + chatId;
    }

    bool initialized = true;
    bool ledSupported = false;
    bool supports3gpp = false;
    bool thresholdLimitation = false;
    bool recordRaw = false;
    QString exclusivityId;
    QStringList excludes;
    QStringList supportedPaths;
    QString firmwareContentPath;
    QRegExp firmwarePattern;
    bool externalFirmwareUpdate = false;
    // Atomic, so a test may poll it while another thread counts; the plain lists and counters
    // beside it are to be read when no other thread writes them.
    std::atomic<int> firmwareUpdateStarts{0};
    QList<bool> refreshes;
    QList<bool> ledModes;
    QList<Network::DEVICE_MODEL> enabledModels;
    QStringList insertedPaths;
    QStringList removedPaths;
    int ipAddressChanges = 0;
    QStringList rawCalls;
    QList<MessagePointer> rawMessages;
    int closes = 0;
    int profileUpdates = 0;

    static inline std::atomic<int> created_{0};
    static inline std::atomic<int> deleted_{0};

private:
    Network::DEVICE_KIND kind_;
};

} // namespace Testing
} // namespace Zorv
