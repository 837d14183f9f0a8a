#include "Service/Statistics/ServiceStatisticsManager.h"

#include "Basis/System/Environment.h"
#include "Basis/System/Ping.h"
#include "Basis/System/ProductVersion.h"
#include "Basis/System/Version.h"
#include "Service/ServiceSettings.h"
#include "Service/Statistics/ReportElement.h"
#include "Service/Statistics/ReportValueFormat.h"

namespace Zorv {
namespace Statistics {

using System::StringBuilder;

namespace {

QString const CURRENT_REPORT_VERSION = "2.2";
QString const ReportTag = ProductVersion::MARKED;
QString const ProductCode = "VLT";
// The markers of an interval without a sample.
signed char const NoSignal = 127;
short const NoReferenceSignalStrength = 127;
double const NoReferenceSignalQuality = 127.0;
double const NoTransmitPowerSample = 44.0;
// The technology flags a device's list names, in the report's order.
int const TechnologyFlags[] = {1, 2, 4, 8, 16, 32, 64};

void WriteText(ReportDocument& report, QString const& name, QString const& text)
{
    ReportElement::WriteText(report, name, text);
}

void WriteNumber(ReportDocument& report, QString const& name, long long value)
{
    ReportElement::WriteNumber(report, name, value);
}

void WriteTechnology(ReportDocument& report, Network::NETWORK_TECHNOLOGY technology)
{
    // Opened first, so that an unknown value still leaves the element closed.
    ReportElement element(report, "NetworkTechnology", ReportElement::Value);
    report.text << ReportElement::Escape(GetNetworkTechnologyName(technology));
}

void WriteUser(ReportDocument& report, QString const& sid, AgentRawStatistics const& user)
{
    ReportElement element(report, "User", ReportElement::Container);
    WriteText(report, "UserSid", sid);
    WriteText(report, "UserInstallationId", user.UserInstallationId);
    WriteText(report, "CurrentLanguage", user.CurrentLanguage);
    WriteNumber(report, "OpenCount_MainWindowFromShortcut", user.OpenCount_MainWindowFromShortcut);
    WriteNumber(report, "OpenCount_MainWindowFromTrayIcon", user.OpenCount_MainWindowFromTrayIcon);
    {
        ReportElement buttons(report, "ButtonClicks_MainWindow", ReportElement::Container);
        WriteNumber(report, "DeviceOff", user.ButtonClicks_MainWindow_DeviceOff);
        WriteNumber(report, "DeviceOn", user.ButtonClicks_MainWindow_DeviceOn);
        WriteNumber(report, "WifiOff", user.ButtonClicks_MainWindow_WifiOff);
        WriteNumber(report, "WifiOn", user.ButtonClicks_MainWindow_WifiOn);
        WriteNumber(report, "Scan", user.ButtonClicks_MainWindow_Scan);
        WriteNumber(report, "ConnectFromReadyToConnect", user.ButtonClicks_MainWindow_ConnectFromReadyToConnect);
        WriteNumber(report, "ConnectFromAutoconnect", user.ButtonClicks_MainWindow_ConnectFromAutoconnect);
        WriteNumber(report, "StartService", user.ButtonClicks_MainWindow_StartService);
        WriteNumber(report, "Activation", user.ButtonClicks_MainWindow_Activation);
        WriteNumber(report, "SelfCare", user.ButtonClicks_MainWindow_SelfCare);
        WriteNumber(report, "Settings", user.ButtonClicks_MainWindow_Settings);
    }
    {
        // The agent has no welcome window: its counters are always zero.
        ReportElement buttons(report, "ButtonClicks_WelcomeWindow", ReportElement::Container);
        for (char const* name : {"SelfCare", "Register", "CheckCoverage"})
            WriteNumber(report, name, 0);
    }
    {
        ReportElement menu(report, "MenuItemClicks_MainMenu", ReportElement::Container);
        WriteNumber(report, "Open", user.MenuItemClicks_MainMenu_Open);
        WriteNumber(report, "Settings", user.MenuItemClicks_MainMenu_Settings);
        WriteNumber(report, "SelfCare", user.MenuItemClicks_MainMenu_SelfCare);
        WriteNumber(report, "WimaxOff", user.MenuItemClicks_MainMenu_WimaxOff);
        WriteNumber(report, "WimaxOn", user.MenuItemClicks_MainMenu_WimaxOn);
        WriteNumber(report, "WifiOn", user.MenuItemClicks_MainMenu_WifiOn);
        WriteNumber(report, "WifiWimaxOff", user.MenuItemClicks_MainMenu_WifiWimaxOff);
        WriteNumber(report, "Exit", user.MenuItemClicks_MainMenu_Exit);
    }
    WriteNumber(report, "OpenSeconds_MainWindow", user.OpenTicks_MainWindow / 1000);
    WriteNumber(report, "OpenSeconds_NetworkTab", user.OpenTicks_NetworkTab / 1000);
    WriteNumber(report, "OpenSeconds_SettingsTab", user.OpenTicks_SettingsTab / 1000);
    WriteNumber(report, "OpenSeconds_AboutTab", user.OpenTicks_AboutTab / 1000);
}

void WriteEntry(ReportDocument& report, BaseStationEntry const& entry)
{
    ReportElement element(report, "Entry", ReportElement::Container);
    ReportElement::WriteVerbatim(report, "EntryTime", entry.EntryTime.FormatIso(false));
    ReportElement::WriteVerbatim(report, "ExitTime", entry.ExitTime.FormatIso(false));
    WriteText(report, "IPAddr", entry.IpAddress);
    WriteTechnology(report, entry.NetworkTechnology);
    bool const isLte = entry.NetworkTechnology == Network::NETWORK_TECHNOLOGY_Lte;
    QVector<unsigned int> const& samples = entry.MeasurementsCount;
    WriteText(report, "SignalStrengthMax", ValidatedArrayToString(entry.SignalStrengthMax, NoSignal));
    WriteText(report, "SignalStrengthMin", ValidatedArrayToString(entry.SignalStrengthMin, NoSignal));
    WriteText(report, "SignalStrengthAvg", DividedArraysToString(entry.SignalStrengthSum, samples));
    WriteText(report, "SignalQualityMax", ValidatedArrayToString(entry.SignalQualityMax, NoSignal));
    WriteText(report, "SignalQualityMin", ValidatedArrayToString(entry.SignalQualityMin, NoSignal));
    WriteText(report, "SignalQualityAvg", DividedArraysToString(entry.SignalQualitySum, samples));
    if (isLte)
    {
        WriteText(report, "ReferenceSignalStrengthMax",
                  ValidatedArrayToString(entry.ReferenceSignalStrengthMax, NoReferenceSignalStrength));
        WriteText(report, "ReferenceSignalStrengthMin",
                  ValidatedArrayToString(entry.ReferenceSignalStrengthMin, NoReferenceSignalStrength));
        WriteText(report, "ReferenceSignalStrengthAvg",
                  DividedArraysToString(entry.ReferenceSignalStrengthSum, samples));
        WriteText(report, "ReferenceSignalQualityMax",
                  ValidatedArrayToString(entry.ReferenceSignalQualityMax, NoReferenceSignalQuality));
        WriteText(report, "ReferenceSignalQualityMin",
                  ValidatedArrayToString(entry.ReferenceSignalQualityMin, NoReferenceSignalQuality));
        WriteText(report, "ReferenceSignalQualityAvg", DividedArraysToString(entry.ReferenceSignalQualitySum, samples));
    }
    WriteText(report, "TxPwrMax", ValidatedArrayToString(entry.TransmitPowerMax, NoTransmitPowerSample));
    WriteText(report, "TxPwrMin", ValidatedArrayToString(entry.TransmitPowerMin, NoTransmitPowerSample));
    WriteText(report, "TxPwrAvg", DividedArraysToString(entry.TransmitPowerSum, samples));
    WriteText(report, "PingRTTMax", ValidatedArrayToString(entry.PingRttMax, System::Ping::INVALID_PING_RTT));
    WriteText(report, "PingRTTMin", ValidatedArrayToString(entry.PingRttMin, System::Ping::INVALID_PING_RTT));
    WriteText(report, "PingRTTAvg", DividedArraysToString(entry.PingRttSum, entry.PingCount));
    WriteText(report, "ULSpeedMax", ArrayToString(entry.OutgoingSpeedMax));
    WriteText(report, "DLSpeedMax", ArrayToString(entry.IncomingSpeedMax));
    // Only the main device group measures the signal at its fastest download.
    if (!entry.SignalStrengthOnIncomingSpeedMax.isEmpty())
        WriteText(report, "SignalStrengthOnDLSpeedMax",
                  ValidatedArrayToString(entry.SignalStrengthOnIncomingSpeedMax, NoSignal));
    if (!entry.SignalQualityOnIncomingSpeedMax.isEmpty())
        WriteText(report, "SignalQualityOnDLSpeedMax",
                  ValidatedArrayToString(entry.SignalQualityOnIncomingSpeedMax, NoSignal));
    if (isLte && !entry.ReferenceSignalStrengthOnIncomingSpeedMax.isEmpty())
        WriteText(report, "ReferenceSignalStrengthOnDLSpeedMax",
                  ValidatedArrayToString(entry.ReferenceSignalStrengthOnIncomingSpeedMax, NoReferenceSignalStrength));
    if (isLte && !entry.ReferenceSignalQualityOnIncomingSpeedMax.isEmpty())
        WriteText(report, "ReferenceSignalQualityOnDLSpeedMax",
                  ValidatedArrayToString(entry.ReferenceSignalQualityOnIncomingSpeedMax, NoReferenceSignalQuality));
    if (!entry.TransmitPowerOnIncomingSpeedMax.isEmpty())
        WriteText(report, "TxPwrOnDLSpeedMax",
                  ValidatedArrayToString(entry.TransmitPowerOnIncomingSpeedMax, NoTransmitPowerSample));
    if (entry.ServiceMeterValid.contains(true))
    {
        QVector<bool> const& valid = entry.ServiceMeterValid;
        WriteText(report, "SM_ServiceLevel", ValidatedArrayToString(entry.ServiceMeterServiceLevel, valid));
        WriteText(report, "SM_EstimatedSpeedDl",
                  ValidatedArrayToString(entry.ServiceMeterEstimatedIncomingSpeed, valid));
        WriteText(report, "SM_CinrMinDl", ValidatedArrayToString(entry.ServiceMeterCinrMin, valid));
        WriteText(report, "SM_CinrMaxDl", ValidatedArrayToString(entry.ServiceMeterCinrMax, valid));
        WriteText(report, "SM_UtilRateDl", ValidatedArrayToString(entry.ServiceMeterUtilizationRate, valid));
    }
    WriteText(report, "BytesReceivedOnStart", ArrayToString(entry.BytesReceivedOnStart));
    WriteText(report, "BytesSentOnStart", ArrayToString(entry.BytesSentOnStart));
    WriteText(report, "BytesReceivedOnStop", ArrayToString(entry.BytesReceivedOnStop));
    WriteText(report, "BytesSentOnStop", ArrayToString(entry.BytesSentOnStop));
}

void WriteBaseStations(ReportDocument& report, QMap<QString, BaseStationRawStatistics> const& baseStations)
{
    ReportElement element(report, "BaseStations", ReportElement::Container);
    for (auto station = baseStations.cbegin(); station != baseStations.cend(); ++station)
    {
        ReportElement stationElement(report, "BaseStation", ReportElement::Container);
        WriteText(report, "Bsid", station.key());
        ReportElement entries(report, "Entries", ReportElement::Container);
        for (BaseStationEntry const& entry : station.value().Entries)
            WriteEntry(report, entry);
    }
}

void WriteDiscarding(ReportDocument& report, ServiceMeterRawStatistics const& discarding)
{
    ReportElement element(report, "Discarding", ReportElement::Container);
    WriteText(report, "Bsid", discarding.Bsid);
    ReportElement::WriteVerbatim(report, "OccurredTime", discarding.OccurredTime.FormatIso(true));
    WriteNumber(report, "ConnectedSeconds", discarding.ConnectedTime.GetTotalSeconds());
    WriteNumber(report, "Rssi", discarding.Rssi);
    WriteNumber(report, "Cinr", discarding.Cinr);
    ReportElement::WriteVerbatim(report, "TxPwr", FormatReportDouble(discarding.TxPwr));
    WriteNumber(report, "ULSpeed", discarding.ULSpeed);
    WriteNumber(report, "DLSpeed", discarding.DLSpeed);
    WriteNumber(report, "ULSpeedMax", discarding.ULSpeedMax);
    WriteNumber(report, "DLSpeedMax", discarding.DLSpeedMax);
    WriteNumber(report, "ServiceLevel", discarding.ServiceLevel);
    WriteNumber(report, "DLSpeedEstimated", discarding.DLSpeedEstimated);
    WriteNumber(report, "CinrMinDl", discarding.CinrMinDl);
    WriteNumber(report, "CinrMaxDl", discarding.CinrMaxDl);
    WriteNumber(report, "UtilRateDl", discarding.UtilRateDl);
    WriteNumber(report, "TableVersion", discarding.TableVersion);
}

void WriteNetworkEntry(ReportDocument& report, NetworkEntry const& entry)
{
    ReportElement element(report, "NetworkEntry", ReportElement::Container);
    WriteTechnology(report, entry.NetworkTechnology);
    WriteText(report, "Bsid", entry.Bsid);
    ReportElement::WriteVerbatim(report, "Timestamp", entry.Timestamp.FormatIso(true));
    ReportElement::WriteVerbatim(report, "Result", entry.Result ? "True" : "False");
    WriteText(report, "Reason", entry.Reason);
}

void WriteDevice(ReportDocument& report, QString const& deviceId, DeviceRawStatistics const& device)
{
    ReportElement element(report, "Device", ReportElement::Container);
    {
        ReportElement technologies(report, "NetworkTechnologies", ReportElement::Container);
        for (int flag : TechnologyFlags)
        {
            if (device.NetworkTechnologies & flag)
                WriteTechnology(report, static_cast<Network::NETWORK_TECHNOLOGY>(flag));
        }
    }
    WriteText(report, "DeviceId", deviceId);
    WriteText(report, "ModelName", device.ModelName);
    WriteText(report, "DriverVersion", device.DriverVersion);
    WriteText(report, "FirmwareVersion", device.FirmwareVersion);
    if (device.IsEmulated)
        WriteNumber(report, "IsEmulated", 1);
    WriteNumber(report, "FailedScanningsCount", device.FailedScanningsCount);
    WriteNumber(report, "SucceededScanningsCount", device.SucceededScanningsCount);
    WriteNumber(report, "FailedConnectionsCount", device.FailedConnectionsCount);
    WriteNumber(report, "ConnectedSeconds", device.ConnectedMilliseconds / 1000);
    WriteNumber(report, "DisconnectedSeconds", device.DisconnectedMilliseconds / 1000);
    WriteNumber(report, "PermissionDeniedSeconds", device.PermissionDeniedMilliseconds / 1000);
    WriteBaseStations(report, device.BaseStations);
    {
        ReportElement discardings(report, "ServiceMeterDiscardings", ReportElement::Container);
        for (ServiceMeterRawStatistics const& discarding : device.ServiceMeterDiscardings)
            WriteDiscarding(report, discarding);
    }
    ReportElement entries(report, "NetworkEntries", ReportElement::Container);
    for (NetworkEntry const& entry : device.NetworkEntries)
        WriteNetworkEntry(report, entry);
}

} // namespace

void ServiceStatisticsManager::CreateStatisticsReport(ServiceRawStatistics const& statistics,
                                                      System::DateTime const& reportDate, StringBuilder& text)
{
    text.Clear();
    // Its lines carry no indentation: the report is read by programs alone.
    ReportDocument report{text, QString()};
    ReportElement document(report, "StatisticsReport", ReportElement::Container);
    WriteText(report, "ReportVersion", CURRENT_REPORT_VERSION);
    WriteText(report, "ReportTag", ReportTag);
    ReportElement::WriteVerbatim(report, "ReportDate", reportDate.FormatIsoDate(true));
    WriteText(report, "MachineId", ServiceSettings::GetMachineId());
    WriteText(report, "InstallationId", ServiceSettings::GetInstallationId());
    FillOperatingSystemReportData(report);
    WriteText(report, "ProductVersion", QString(ProductVersion::FULL));
    WriteText(report, "ProductCode", ProductCode);
    WriteNumber(report, "AutoConnect", ServiceSettings::IsAutoConnect() ? 1 : 0);
    WriteNumber(report, "SilentUpdate", ServiceSettings::IsSilentUpdate() ? 1 : 0);
    WriteNumber(report, "LedTurnedOn", ServiceSettings::IsLedTurnedOn() ? 1 : 0);
    WriteNumber(report, "DaysFromFirstStart", ServiceSettings::GetDaysFromFirstStart());
    WriteNumber(report, "FailedStatisticsSendingsCount", statistics.FailedStatisticsSendingsCount);
    WriteNumber(report, "MetricsInterval", MEASUREMENT_INTERVAL.GetTotalSeconds());
    {
        ReportElement users(report, "Users", ReportElement::Container);
        for (auto user = statistics.Users.cbegin(); user != statistics.Users.cend(); ++user)
            WriteUser(report, user.key(), user.value());
    }
    ReportElement devices(report, "Devices", ReportElement::Container);
    for (auto device = statistics.Devices.cbegin(); device != statistics.Devices.cend(); ++device)
        WriteDevice(report, device.key(), device.value());
}

void ServiceStatisticsManager::FillOperatingSystemReportData(ReportDocument& report)
{
    System::Version const version = System::Environment::GetOperatingSystemVersion();
    WriteText(report, "OSVersion",
              QString("%1.%2.%3").arg(version.GetMajor()).arg(version.GetMinor()).arg(version.GetBuild()));
    WriteNumber(report, "OSBitness", System::Environment::Is64BitOperatingSystem ? 64 : 32);
    // Linux has no server or workstation edition.
    WriteText(report, "OSType", "Linux");
    WriteText(report, "ComputerManufacturer", System::Environment::GetComputerManufacturer());
    WriteText(report, "ComputerModel", System::Environment::GetComputerModel());
}

} // namespace Statistics
} // namespace Zorv
