#pragma once

#include "ModemLink/Network/Device.h"
#include "Basis/System/NmcliCommand.h"
#include "ModemLink/Network/Private/Airport/WifiToolOutput.h"

#include <atomic>

namespace Zorv {
namespace Network {
namespace Private {

// The computer's Wi-Fi interface as NetworkManager's command-line tool shows
// it: whether the radio is off, networks are in range or the interface is
// associated, with its address, signal and traffic. It joins nothing itself;
// it only switches the radio. One instance per process.
class AirportDevice : public Device
{
public:
    // Longest wait for one run of the tool, in device seconds.
    static constexpr int TOOL_TIME_LIMIT_SECONDS = 30;

    ~AirportDevice() override;

    static AirportDevice* CreateInstance(DeviceManager* owner);
    // Makes the manager's factory for the kind this one; done as the library loads.
    static void InstallFactory();
    // How long one second of the scan period and of the tool's limit lasts, so
    // tests run them in milliseconds.
    static void SetSecondMilliseconds(int milliseconds);

    DEVICE_KIND GetKind() const override { return DEVICE_KIND_Airport; }
    bool IsInitialized() const override { return true; }
    void Start() override;
    // Looks the interface up on the worker, so a slow tool never holds the caller.
    void Refresh(bool closeFirst) override;
    bool TryClose() override { return false; }
    void StartScanning() override {}
    void StartConnecting(QString const&) override {}
    bool StartDisconnecting() override { return false; }
    // False while no interface is known; the state follows at the next refresh.
    bool TurnOn() override;
    bool TurnOff() override;
    System::DateTime GetConnectedTime() override { return System::DateTime::Now(); }
    void UpdateNetworkStatisticsSignal(NetworkStatistics& statistics) override;
    void UpdateNetworkStatisticsTraffic(NetworkStatistics& statistics) override;
    void UpdateNetworkStatisticsConnectionMode(NetworkStatistics& statistics) override;
    void UpdateNetworkStatisticsNetworkName(NetworkStatistics& statistics) override;
    bool IsReadyToConnectSupported() const override { return true; }
    bool IsManualScanSupported() const override { return false; }
    bool IsTurnOffSupported() const override { return true; }
    QString RetrieveDefaultGateway() override { return QString(); }
    QString RetrieveIpAddress() override;
    QStringList GetAvailableNetworks() const override;
    QString GetExternalConnectionAdapterId() const override;
    QString GetDeviceName() const override { return QString(); }
    void ProcessGlobalIpAddressChanged() override;
    QString GetExclusivityId() const override;
    DEVICE_STATE Invoker_RetrieveDeviceState() override;

    bool IsWifiNetworkAvailable() const;

private:
    explicit AirportDevice(DeviceManager* owner);

    static int Seconds(int count);
    static System::NmcliCommand::Result RunTool(QStringList const& arguments);

    QString GetAdapterId() const;
    // The access points of the interface (all interfaces while none is known).
    QList<WifiToolOutput::AccessPoint> ListAccessPoints(QString const& rescan, bool* succeeded = nullptr) const;
    bool SwitchRadio(char const* power);
    void PostStateRefresh();
    void Invoker_Refresh();
    void Invoker_RefreshWifiNetworksTimerRoutine();
    void InitializeAttachedDevice();

    static AirportDevice* instance_;
    static System::CriticalSection singletonLock_;
    static std::atomic<int> secondMilliseconds_;

    QString ipAddress_;
    bool wifiNetworkAvailable_;
    int signalQualityPercent_;
    QStringList availableNetworks_;
    QString adapterId_;
    // Whether a scan has told the state yet: later scans tell it only when it changed.
    bool scanToldState_ = false;
};

} // namespace Private
} // namespace Network
} // namespace Zorv
