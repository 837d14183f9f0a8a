#pragma once

#include "ModemLink/Network/Device.h"
#include "ModemLink/Network/DeviceManager.h"

#include <functional>

namespace Zorv {
namespace Network {
namespace Private {

// A Wi-Fi device without hardware: presence, radio switch, network, signal,
// address and speeds are values the device emulator sets over its link; the
// device turns them into states, events and statistics and reports every state
// it takes back with "SetWifiState". One instance per process.
class EmulatedWifiDevice : public Device
{
public:
    // The values the emulator sets, named as it names them.
    struct Configuration
    {
        QString wifiMacAddress;
        bool supportsExclusiveDevices = false;
        bool supportsWifiTurningOff = true;
        bool wifiDeviceAvailable = false;
        bool wifiHardwareOff = false;
        int wifiTurningOnDuration = 5;
        int wifiTurningOffDuration = 5;
        bool wifiNetworkAvailable = false;
        QString availableWifiNetworks;
        int wifiSignalStrength = 0;
        bool wifiConnected = false;
        QString wifiBssid;
        QString wifiNetworkName;
        QString wifiIpAddress;
        int wifiDownloadSpeed = 0;
        int wifiUploadSpeed = 0;
    };

    ~EmulatedWifiDevice() override;

    // The single device, made on the first call; later owners are ignored.
    static EmulatedWifiDevice* CreateInstance(DeviceManager* owner);
    static EmulatedWifiDevice* GetInstance();
    // Runs the action with the device unless there is none; the device's
    // destruction waits for a running action. False without a device.
    static bool UseInstance(std::function<void(EmulatedWifiDevice&)> const& action);

    DEVICE_KIND GetKind() const override { return DEVICE_KIND_EmulatedWifi; }
    void Initialize() override;
    void Deinitialize() override;
    bool IsInitialized() const override;
    void Start() override;
    void Refresh(bool closeFirst) override;
    bool TryClose() override;
    void StartScanning() override {}
    void StartConnecting(QString const&) override {}
    bool StartDisconnecting() override { return false; }
    bool TurnOn() override;
    bool TurnOff() override;
    System::DateTime GetConnectedTime() override { return System::DateTime::Now(); }
    void UpdateNetworkStatisticsSignal(NetworkStatistics& statistics) override;
    void UpdateNetworkStatisticsTraffic(NetworkStatistics& statistics) override;
    void UpdateNetworkStatisticsNetworkName(NetworkStatistics& statistics) override;
    bool IsReadyToConnectSupported() const override { return true; }
    bool IsManualScanSupported() const override { return false; }
    bool IsTurnOffSupported() const override;
    QString RetrieveDefaultGateway() override { return QString(); }
    QString RetrieveIpAddress() override;
    QStringList GetAvailableNetworks() const override;
    QString GetDeviceName() const override { return QString(); }
    bool CheckExclusivity(QString const& ownId, QString const& otherId) const override;
    void SetDeviceState(DEVICE_STATE state) override;
    DEVICE_STATE Invoker_RetrieveDeviceState() override { return GetDeviceState(); }

    // Pushes the current state: "SetWifiState".
    void SendWifiState();

    // The emulator's hard reset touches only the main device's SIM.
    void DoHardReset() {}

    // Values without further effect: read the next time they are needed.
    void ConfigureWifiMacAddress(QString const& value);
    void ConfigureSupportsExclusiveDevices(bool value);
    void ConfigureSupportsWifiTurningOff(bool value);
    // A negative duration is refused with a WARN line; the old one stays.
    void ConfigureWifiTurningOnDuration(int seconds);
    void ConfigureWifiTurningOffDuration(int seconds);
    void ConfigureAvailableWifiNetworks(QString const& value);
    void ConfigureWifiSignalStrength(int value);
    void ConfigureWifiBssid(QString const& value);
    void ConfigureWifiNetworkName(QString const& value);
    void ConfigureWifiDownloadSpeed(int bitsPerSecond);
    void ConfigureWifiUploadSpeed(int bitsPerSecond);

    // Values that move the device's state.
    void ConfigureWifiDeviceAvailable(bool available);
    void ConfigureWifiHardwareOff(bool off);
    void ConfigureWifiNetworkAvailable(bool available);
    void ConfigureWifiConnected(bool connected);
    void ConfigureWifiIpAddress(QString const& address);

    Configuration GetConfiguration() const;

private:
    enum class Switching
    {
        None,
        TurningOn,
        TurningOff
    };

    explicit EmulatedWifiDevice(DeviceManager* owner);

    // Under the device lock.
    DEVICE_STATE GetNetworkDerivedState();
    void CancelSwitching();
    void StoreValue(std::function<void(Configuration&)> const& store);
    void SetDuration(int Configuration::*duration, int seconds, char const* name);
    // Stores a network value; the derived state when the device is working.
    void ConfigureNetworkValue(bool Configuration::*value, bool newValue);

    void StartSwitching(Switching switching, int Configuration::*duration);
    void CompleteSwitching(Switching switching);
    void Invoker_WifiTurningOnCompletedRoutine();
    void Invoker_WifiTurningOffCompletedRoutine();
    void Invoker_Refresh();

    bool initialized_;
    bool hasStateTimer_;
    unsigned int stateTimer_;
    Switching switching_;
    Configuration configuration_;
    uint32_t trafficTick_;
    bool wasSoftwareOff_;
};

} // namespace Private
} // namespace Network
} // namespace Zorv
