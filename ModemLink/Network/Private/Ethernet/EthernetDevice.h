#pragma once

#include "ModemLink/Network/Device.h"

#include <atomic>

namespace Zorv {
namespace Network {
namespace Private {

// The computer's wired link: it lists the Ethernet adapters, chooses one (the
// user's preferred one, else the one that routes to the internet, else the
// first by name) and reports its cable, address, identity and traffic. It
// neither connects nor configures anything. One instance per process.
class EthernetDevice : public Device
{
public:
    // The state poll, in device seconds.
    static constexpr int POLLING_INTERVAL_SECONDS = 2;
    // A public host whose route names the adapter that reaches the internet;
    // the lookup asks the routing table and sends nothing.
    static char const* const TARGET_HOST;

    ~EthernetDevice() override;

    static EthernetDevice* CreateInstance(DeviceManager* owner);
    // Makes the manager's factory for the kind this one; done as the library loads.
    static void InstallFactory();
    // How long one second of the poll lasts, so tests run it in milliseconds.
    static void SetSecondMilliseconds(int milliseconds);

    DEVICE_KIND GetKind() const override { return DEVICE_KIND_Ethernet; }
    bool IsInitialized() const override { return true; }
    void Start() override;
    // Chooses the adapter on the worker.
    void Refresh(bool closeFirst) override;
    // Absent with an empty description; always true.
    bool TryClose() override;
    void StartScanning() override {}
    void StartConnecting(QString const&) override {}
    bool StartDisconnecting() override { return false; }
    // Adapters are not switched: true when there is a current adapter, which stays as it is.
    bool TurnOn() override;
    bool TurnOff() override;
    bool SetAdapterEnabled(bool enable);
    // Nothing switches an adapter: never.
    bool IsAdapterEnabled() const { return false; }
    System::DateTime GetConnectedTime() override { return System::DateTime::Now(); }
    void UpdateNetworkStatisticsTraffic(NetworkStatistics& statistics) override;
    void UpdateNetworkStatisticsConnectionMode(NetworkStatistics& statistics) override;
    bool IsTurnOffSupported() const override { return false; }
    bool IsMultipleAdaptersSupported() const override { return true; }
    QString RetrieveDefaultGateway() override { return QString(); }
    QString RetrieveIpAddress() override;
    void ProcessGlobalIpAddressChanged() override;
    void SetPreferredAdapterId(QString const& adapterId) override;
    DEVICE_STATE Invoker_RetrieveDeviceState() override;

private:
    explicit EthernetDevice(DeviceManager* owner);

    QString GetCurrentAdapterId() const;
    bool HasCurrentAdapter() const;
    // Without a cable the link is out whatever address is left on it.
    DEVICE_STATE DecideState(QString const& adapterId) const;
    void Invoker_Start();
    void Invoker_PollingTimerRoutine();
    void Invoker_Refresh();
    void InitializeAttachedDevice();
    void Invoker_SetAdapterEnabled(bool enable);
    // Nothing to release on the worker.
    void Invoker_Close() {}

    static EthernetDevice* instance_;
    static System::CriticalSection singletonLock_;
    static std::atomic<int> secondMilliseconds_;

    QString ipAddress_;
    QString preferredAdapterId_;
};

} // namespace Private
} // namespace Network
} // namespace Zorv
