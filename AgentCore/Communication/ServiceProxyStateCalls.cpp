// The service's calls about the devices, the main link's state and the
// statistics of the three links: each writes "App.Properties" and fires nothing.
#include "AgentCore/Communication/ServiceProxy.h"

#include "AgentCore/Communication/ServiceProxyHandling.h"
#include "AgentCore/PropertyValue.h"
#include "Basis/Network/DeviceConnectionMode.h"
#include "Basis/System/Logger.h"
#include "Widgetry/GuiUnits/GuiPropertiesUnit.h"

namespace Zorv {
namespace Communication {

using GuiUnits::GuiPropertiesUnit;
using Network::DeviceInfo;
using Network::NetworkStatistics;
using namespace Private;

namespace {

// Removed while the statistics carry the mark of a figure the device did not give.
void WriteOrRemove(GuiPropertiesUnit& properties, QString const& name, int value)
{
    if (value == NetworkStatistics::NO_SIGNAL_VALUE)
        properties.RemoveProperty(name);
    else
        properties.SetProperty(name, value);
}

// A connection mode outside its enumeration is logged and read as Unknown,
// so that the rest of the statistics are still written.
NetworkStatistics WithKnownMode(NetworkStatistics statistics)
{
    if (statistics.connectionMode < 0 || statistics.connectionMode > Network::DEVICE_CONNECTION_MODE_Ethernet)
    {
        LOG_WARN("ServiceProxy: unknown connection mode " << static_cast<int>(statistics.connectionMode));
        statistics.connectionMode = Network::DEVICE_CONNECTION_MODE_Unknown;
    }
    return statistics;
}

void WriteToday(GuiPropertiesUnit& properties)
{
    properties.SetProperty("TrafficSampleDate", System::DateTime::Now().GetDate(true));
}

// The traffic and speed rows that every link writes, under its prefix.
void WriteTraffic(GuiPropertiesUnit& properties, QString const& prefix, NetworkStatistics const& statistics)
{
    properties.SetProperty(prefix + "TotalBytesReceived", static_cast<long long>(statistics.GetTotalBytesReceived()));
    properties.SetProperty(prefix + "TotalBytesReceivedToday",
                           static_cast<long long>(statistics.totalBytesReceivedToday));
    properties.SetProperty(prefix + "TotalBytesReceivedThisMonth",
                           static_cast<long long>(statistics.totalBytesReceivedThisMonth));
    properties.SetProperty(prefix + "TotalBytesReceivedThisYear",
                           static_cast<long long>(statistics.totalBytesReceivedThisYear));
    properties.SetProperty(prefix + "TotalBytesSent", static_cast<long long>(statistics.GetTotalBytesSent()));
    properties.SetProperty(prefix + "TotalBytesSentToday", static_cast<long long>(statistics.totalBytesSentToday));
    properties.SetProperty(prefix + "TotalBytesSentThisMonth",
                           static_cast<long long>(statistics.totalBytesSentThisMonth));
    properties.SetProperty(prefix + "TotalBytesSentThisYear",
                           static_cast<long long>(statistics.totalBytesSentThisYear));
    properties.SetProperty(prefix + "CurrentIncomingSpeed", statistics.currentIncomingSpeed);
    properties.SetProperty(prefix + "MaxIncomingSpeed", statistics.maxIncomingSpeed);
    properties.SetProperty(prefix + "CurrentOutgoingSpeed", statistics.currentOutgoingSpeed);
    properties.SetProperty(prefix + "MaxOutgoingSpeed", statistics.maxOutgoingSpeed);
}

// The rows every device writes, under its prefix.
void WriteVersions(GuiPropertiesUnit& properties, QString const& prefix, DeviceInfo const& info)
{
    properties.SetProperty(prefix + "DriverVersion", info.driverVersion);
    properties.SetProperty(prefix + "ModelName", info.modelName);
    properties.SetProperty(prefix + "FirmwareVersion", info.firmwareVersion);
}

} // namespace

void ServiceProxy::SetDeviceInfoMain(DeviceInfo info)
{
    if (!BeginHandler("SetDeviceInfoMain"))
        return;
    GuiPropertiesUnit& properties = *AppProperties();
    properties.SetProperty("SupportedNetworkTechnologies", info.supportedNetworkTechnologies);
    properties.SetProperty("DeviceModel", info.deviceModel);
    WriteVersions(properties, "", info);
    properties.SetProperty("WebGuiUrl", info.webGuiUrl);
    properties.SetProperty("MacAddress", info.macAddress);
    properties.SetProperty("Imei", info.imei);
    properties.SetProperty("Iccid", info.iccid);
    properties.SetProperty("Imsi", info.imsi);
    properties.SetProperty("ShortDeviceId", info.GetShortDeviceId());
}

void ServiceProxy::SetDeviceInfoWifi(DeviceInfo info)
{
    if (!BeginHandler("SetDeviceInfoWifi"))
        return;
    GuiPropertiesUnit& properties = *AppProperties();
    WriteVersions(properties, "Wifi", info);
    properties.SetProperty("WifiMacAddress", info.macAddress);
}

void ServiceProxy::SetDeviceInfoFixed(DeviceInfo info)
{
    if (!BeginHandler("SetDeviceInfoFixed"))
        return;
    GuiPropertiesUnit& properties = *AppProperties();
    WriteVersions(properties, "Fixed", info);
    properties.SetProperty("FixedMacAddress", info.macAddress);
    properties.SetPropertyVariant("FixedAvailableAdapters", ToVariantMap(info.availableAdapters));
    properties.SetProperty("FixedCurrentAdapterId", info.currentAdapterId);
    properties.SetProperty("IsFixedAdapterAutoSelected", info.isAdapterAutoSelected);
}

void ServiceProxy::SetDeviceName(QString name)
{
    if (!BeginHandler("SetDeviceName"))
        return;
    AppProperties()->SetProperty("TrayDeviceName", name);
}

void ServiceProxy::SetDeviceCapabilities(bool isReadyToConnectSupported, bool isManualScanSupported,
                                         bool isLedSupported, bool isTurnOffSupported, bool isWifiTurnOffSupported,
                                         bool isFixedTurnOffSupported)
{
    if (!BeginHandler("SetDeviceCapabilities"))
        return;
    LOG_INFO("ServiceProxy::SetDeviceCapabilities(isReadyToConnectSupported = "
             << BoolText(isReadyToConnectSupported) << ", isManualScanSupported = " << BoolText(isManualScanSupported)
             << ", isLedSupported = " << BoolText(isLedSupported)
             << ", isTurnOffSupported = " << BoolText(isTurnOffSupported)
             << ", isFixedTurnOffSupported = " << BoolText(isFixedTurnOffSupported) << ")");
    GuiPropertiesUnit& properties = *AppProperties();
    properties.SetProperty("IsReadyToConnectSupported", isReadyToConnectSupported);
    properties.SetProperty("IsManualScanSupported", isManualScanSupported);
    properties.SetProperty("IsLedSupported", isLedSupported);
    properties.SetProperty("IsTurnOffSupported", isTurnOffSupported);
    properties.SetProperty("IsWifiTurnOffSupported", isWifiTurnOffSupported);
    properties.SetProperty("IsFixedTurnOffSupported", isFixedTurnOffSupported);
}

void ServiceProxy::SetSettings(bool isAutoConnect, bool isLedEnabled, bool isSilentUpdate, bool isPreferWifi)
{
    if (!BeginHandler("SetSettings"))
        return;
    LOG_INFO("ServiceProxy::SetSettings(isAutoConnect = " << BoolText(isAutoConnect)
                                                          << ", isLedEnabled = " << BoolText(isLedEnabled)
                                                          << ", isSilentUpdate = " << BoolText(isSilentUpdate)
                                                          << ", isPreferWifi = " << BoolText(isPreferWifi) << ")");
    GuiPropertiesUnit& properties = *AppProperties();
    properties.SetProperty("IsAutoConnectEnabled", isAutoConnect);
    properties.SetProperty("IsLedEnabled", isLedEnabled);
    properties.SetProperty("IsSilentUpdateEnabled", isSilentUpdate);
    properties.SetProperty("IsPreferWifiEnabled", isPreferWifi);
}

void ServiceProxy::SetInstallationIds(QString machineId, QString installationId)
{
    if (!BeginHandler("SetInstallationIds"))
        return;
    LOG_INFO("ServiceProxy::SetInstallationIds(machineId = " << machineId << ", installationId = " << installationId
                                                             << ")");
    GuiPropertiesUnit& properties = *AppProperties();
    properties.SetProperty("MachineId", machineId);
    properties.SetProperty("InstallationId", installationId);
}

void ServiceProxy::SetState(Network::STATE state)
{
    if (!BeginHandler("SetState"))
        return;
    LOG_INFO("ServiceProxy::SetState(state = "
             << EnumText(state, Network::STATE_PermissionDenied, &Network::STATE_ToString) << ")");
    GuiPropertiesUnit& properties = *AppProperties();
    properties.SetProperty("AppState", Network::APP_STATE_Running);
    properties.SetProperty("MainState", state);
}

void ServiceProxy::SetNetworkStatisticsMain(NetworkStatistics statistics)
{
    if (!BeginHandler("SetNetworkStatisticsMain"))
        return;
    GuiPropertiesUnit& properties = *AppProperties();
    WriteToday(properties);
    NetworkStatistics const known = WithKnownMode(statistics);
    properties.SetProperty(
        "NetworkTechnology",
        Network::DeviceConnectionModeHelper::DEVICE_CONNECTION_MODE_To_NETWORK_TECHNOLOGY(known.connectionMode));
    WriteTraffic(properties, "", statistics);
    properties.SetProperty("BaseStationId", statistics.baseStationId);
    properties.SetProperty("CenterFrequency", statistics.centerFrequency);
    WriteOrRemove(properties, "SignalQuality", statistics.signalQuality);
    WriteOrRemove(properties, "SignalStrength", statistics.signalStrength);
    SetPropertyValue(properties, "ReferenceSignalQuality", statistics.referenceSignalQuality,
                     NetworkStatistics::NO_SIGNAL_VALUE);
    WriteOrRemove(properties, "ReferenceSignalStrength", statistics.referenceSignalStrength);
    properties.SetProperty("SignalLevel", static_cast<Network::SIGNAL_LEVEL>(known.GetSignalLevel()));
    properties.SetProperty("SignalQualityPercent", statistics.signalQualityPercent);
    SetPropertyValue(properties, "TransmitPower", statistics.transmitPower, NetworkStatistics::NO_TRANSMIT_POWER);
    properties.SetProperty("IpAddress", statistics.ipAddress);
    properties.SetProperty("ConnectionMode", statistics.connectionMode);
    properties.SetProperty("ConnectionModePreference", statistics.connectionModePreference);
    properties.SetProperty("RegistrationStatus", statistics.registrationStatus);
    properties.SetProperty("PasswordProtectionMode", statistics.passwordProtectionMode);
    properties.SetProperty("CardUnlockTriesRemained", statistics.cardUnlockTriesRemained);
    properties.SetProperty("PinTriesRemained", statistics.pinTriesRemained);
    properties.SetProperty("PukTriesRemained", statistics.pukTriesRemained);
    properties.SetProperty("NetworkId", static_cast<unsigned int>(statistics.networkId));
    properties.SetProperty("NetworkName", statistics.networkName);
    properties.SetProperty("IsAutoNetworkSelection", statistics.isAutoNetworkSelection);
}

void ServiceProxy::SetNetworkStatisticsWifi(NetworkStatistics statistics)
{
    if (!BeginHandler("SetNetworkStatisticsWifi"))
        return;
    GuiPropertiesUnit& properties = *AppProperties();
    WriteToday(properties);
    WriteTraffic(properties, "Wifi", statistics);
    properties.SetProperty("WifiBaseStationId", statistics.baseStationId);
    properties.SetProperty("WifiSignalStrength", statistics.signalStrength);
    properties.SetProperty("WifiSignalQualityPercent", statistics.signalQualityPercent);
    properties.SetProperty("WifiIpAddress", statistics.ipAddress);
    properties.SetProperty("WifiNetworkName", statistics.networkName);
}

void ServiceProxy::SetNetworkStatisticsFixed(NetworkStatistics statistics)
{
    if (!BeginHandler("SetNetworkStatisticsFixed"))
        return;
    GuiPropertiesUnit& properties = *AppProperties();
    WriteToday(properties);
    WriteTraffic(properties, "Fixed", statistics);
    properties.SetProperty("FixedIpAddress", statistics.ipAddress);
}

void ServiceProxy::SetWifiState(Network::WIFI_STATE state)
{
    if (!BeginHandler("SetWifiState"))
        return;
    LOG_INFO("ServiceProxy::SetWifiState(state = "
             << EnumText(state, Network::WIFI_STATE_HardwareOff, &Network::WIFI_STATE_ToString) << ")");
    AppProperties()->SetProperty("WifiState", state);
}

void ServiceProxy::SetFixedState(Network::FIXED_STATE state)
{
    if (!BeginHandler("SetFixedState"))
        return;
    LOG_INFO("ServiceProxy::SetFixedState(state = "
             << EnumText(state, Network::FIXED_STATE_SoftwareOff, &Network::FIXED_STATE_ToString) << ")");
    AppProperties()->SetProperty("FixedState", state);
}

void ServiceProxy::SetTimeToStartConnecting(System::DateTime time)
{
    if (!BeginHandler("SetTimeToStartConnecting"))
        return;
    AppProperties()->SetProperty("TimeToStartConnecting", time);
}

void ServiceProxy::SetConnectedTime(System::DateTime time)
{
    if (!BeginHandler("SetConnectedTime"))
        return;
    AppProperties()->SetProperty("ConnectedTime", time);
}

void ServiceProxy::SetWifiConnectedTime(System::DateTime time)
{
    if (!BeginHandler("SetWifiConnectedTime"))
        return;
    AppProperties()->SetProperty("WifiConnectedTime", time);
}

void ServiceProxy::SetFixedConnectedTime(System::DateTime time)
{
    if (!BeginHandler("SetFixedConnectedTime"))
        return;
    AppProperties()->SetProperty("FixedConnectedTime", time);
}

void ServiceProxy::SetBatteryStatus(bool isDischarging, int level)
{
    if (!BeginHandler("SetBatteryStatus"))
        return;
    GuiPropertiesUnit& properties = *AppProperties();
    properties.SetProperty("IsBatteryDischarging", isDischarging);
    properties.SetProperty("BatteryLevel", level);
}

} // namespace Communication
} // namespace Zorv
