#include "Plugins/Summary/SummaryCore/Support/SummaryGenerator.h"

#include "AgentCore/AgentSettings.h"
#include "Basis/Network/NetworkTechnology.h"
#include "Basis/Network/State.h"
#include "Basis/System/Assert.h"
#include "Basis/System/DateTime.h"
#include "Basis/System/Environment.h"
#include "Basis/System/ProductVersion.h"
#include "Plugins/Summary/SummaryCore/Support/ReportBodyTexts.h"
#include "Plugins/Summary/SummaryCore/Support/ReportProperties.h"

namespace Zorv {
namespace Support {

using namespace Network;
using System::DateTime;
using System::StringBuilder;

namespace {

// The label field's width with a number and without one: the value always
// starts in the 39th column.
int const NumberedLabelWidth = 32;
int const UnnumberedLabelWidth = 38;
int const NumberWidth = 5;
char const* const TimeFormat = "%d.%m.%Y, %H:%M:%S";
// The agent stores a Wi-Fi signal strength of 127 when the device reports none.
int const NoWifiSignalStrength = 127;

QString Fixed(double value, int decimals)
{
    return QString::number(value, 'f', decimals);
}

QString Speed(ReportProperties const& properties, char const* name)
{
    return QString("%1 Mbps").arg(Fixed(properties.Get<double>(name), 3));
}

QString Bytes(ReportProperties const& properties, char const* name)
{
    return SummaryGenerator::IntToStringWithGroups(properties.Get<long long>(name)) + " bytes";
}

QString Duration(ReportProperties const& properties, char const* name, DateTime const& now)
{
    return SummaryGenerator::DurationToString(now - properties.Get<DateTime>(name));
}

// Items 60 to 67 and 140 to 147: empty but for a connected link.
struct ConnectionValues
{
    QString duration, ip, speeds[4], sent, received;

    ConnectionValues() = default;
    ConnectionValues(ReportProperties const& properties, char const* prefix, DateTime const& now)
    {
        QString const p(prefix);
        duration = Duration(properties, qPrintable(p + "ConnectedTime"), now);
        ip = properties.Get<QString>(p + "IpAddress");
        char const* const names[] = {"CurrentIncomingSpeed", "MaxIncomingSpeed", "CurrentOutgoingSpeed",
                                     "MaxOutgoingSpeed"};
        for (int i = 0; i < 4; ++i)
            speeds[i] = Speed(properties, qPrintable(p + names[i]));
        sent = Bytes(properties, qPrintable(p + "TotalBytesSent"));
        received = Bytes(properties, qPrintable(p + "TotalBytesReceived"));
    }

    void Append(StringBuilder& builder, int first) const
    {
        SummaryGenerator::AppendProperty(builder, first, "Connection Duration", duration);
        SummaryGenerator::AppendProperty(builder, first + 1, "IP Address", ip);
        char const* const labels[] = {"Current Incoming Speed", "Max Incoming Speed", "Current Outgoing Speed",
                                      "Max Outgoing Speed"};
        for (int i = 0; i < 4; ++i)
            SummaryGenerator::AppendProperty(builder, first + 2 + i, labels[i], speeds[i]);
        SummaryGenerator::AppendProperty(builder, first + 6, "Sent Data", sent);
        SummaryGenerator::AppendProperty(builder, first + 7, "Received Data", received);
    }
};

// Items 51 to 58: empty unless the device is on a network.
struct NetworkValues
{
    QString name, baseStation, frequency, strength, quality, power, referenceStrength, referenceQuality;

    NetworkValues() = default;
    explicit NetworkValues(ReportProperties const& properties)
    {
        QString const id = properties.Get<QString>("BaseStationId");
        baseStation = id.isEmpty() ? QString("--:--:--:--:--:--") : id;
        name = properties.Get<QString>("NetworkName");
        int const centre = properties.Get<int>("CenterFrequency");
        frequency = centre == 0 ? QString() : QString::number(centre) + " MHz";
        quality = WithUnit(properties, "SignalQuality", " dB");
        strength = WithUnit(properties, "SignalStrength", " dBm");
        referenceStrength = WithUnit(properties, "ReferenceSignalStrength", " dBm");
        if (properties.Has("ReferenceSignalQuality"))
            referenceQuality = Fixed(properties.Get<double>("ReferenceSignalQuality"), 1);
        if (properties.Has("TransmitPower"))
            power = QString("%1 dBm").arg(Fixed(properties.Get<double>("TransmitPower"), 1));
    }

    static QString WithUnit(ReportProperties const& properties, char const* name, char const* unit)
    {
        return properties.Has(name) ? QString::number(properties.Get<int>(name)) + unit : QString();
    }
};

void AppendTechnologyBlock(StringBuilder& builder, int technology, NetworkValues const& values)
{
    QString word;
    QString baseStation = "CGI";
    QString quality = "Signal Quality (SINR)";
    switch (technology)
    {
    case NETWORK_TECHNOLOGY_Wimax:
        word = "WiMAX";
        baseStation = "BSID";
        quality = "Signal Quality (CINR)";
        break;
    case NETWORK_TECHNOLOGY_Lte:
        word = "LTE";
        baseStation = "ECGI";
        break;
    case NETWORK_TECHNOLOGY_2g:
        word = "2G";
        break;
    case NETWORK_TECHNOLOGY_3g:
        word = "3G";
        break;
    default:
        return;
    }
    SummaryGenerator::AppendProperty(builder, 50, "WWAN Technology", word);
    SummaryGenerator::AppendProperty(builder, 51, "Network", values.name);
    SummaryGenerator::AppendProperty(builder, 52, baseStation, values.baseStation);
    SummaryGenerator::AppendProperty(builder, 53, "Frequency", values.frequency);
    SummaryGenerator::AppendProperty(builder, 54, "Signal Level (RSSI)", values.strength);
    SummaryGenerator::AppendProperty(builder, 55, quality, values.quality);
    SummaryGenerator::AppendProperty(builder, 56, "Transmit Power (TX Power)", values.power);
    if (technology != NETWORK_TECHNOLOGY_Lte)
        return;
    SummaryGenerator::AppendProperty(builder, 57, "Ref Signal Level (RSRP)", values.referenceStrength);
    SummaryGenerator::AppendProperty(builder, 58, "Ref Signal Quality (RSRQ)", values.referenceQuality);
}

void AppendSectionHeading(StringBuilder& builder, char const* heading)
{
    builder.WriteLine();
    builder << heading;
    builder.WriteLine();
    builder.WriteLine();
}

void AppendMobileSection(StringBuilder& builder, ReportProperties const& properties, QString const& stateText,
                         NetworkValues const& network, ConnectionValues const& connection)
{
    NETWORK_TECHNOLOGIES const supported = properties.Get<NETWORK_TECHNOLOGIES>("SupportedNetworkTechnologies");
    AppendSectionHeading(builder, "=== Mobile Broadband");
    SummaryGenerator::AppendProperty(builder, 30, "Device Name", properties.Get<QString>("ModelName"));
    SummaryGenerator::AppendProperty(builder, 31, "Firmware Version", properties.Get<QString>("FirmwareVersion"));
    SummaryGenerator::AppendProperty(builder, 32, "Driver Version", properties.Get<QString>("DriverVersion"));
    SummaryGenerator::AppendProperty(builder, 33, "State", stateText);
    builder.WriteLine();
    // Personal data as the properties hold it: empty when the service withholds it.
    SummaryGenerator::AppendProperty(builder, 40, "Phone Number (MSISDN)", properties.Get<QString>("PhoneNumber"));
    if (supported.testFlag(NETWORK_TECHNOLOGY_Wimax))
        SummaryGenerator::AppendProperty(builder, 41, "Device MAC Address", properties.Get<QString>("MacAddress"));
    if (supported & (NETWORK_TECHNOLOGY_Lte | NETWORK_TECHNOLOGY_2g | NETWORK_TECHNOLOGY_3g))
    {
        SummaryGenerator::AppendProperty(builder, 42, "IMSI", properties.Get<QString>("Imsi"));
        SummaryGenerator::AppendProperty(builder, 43, "ICCID", properties.Get<QString>("Iccid"));
        SummaryGenerator::AppendProperty(builder, 44, "IMEI", properties.Get<QString>("Imei"));
    }
    builder.WriteLine();
    AppendTechnologyBlock(builder, properties.Get<int>("NetworkTechnology"), network);
    builder.WriteLine();
    connection.Append(builder, 60);
}

void AppendWifiSection(StringBuilder& builder, ReportProperties const& properties, DateTime const& now)
{
    WIFI_STATE const state = properties.Get<WIFI_STATE>("WifiState");
    QString baseStation, strength, quality, name;
    ConnectionValues connection;
    if (state == WIFI_STATE_ReadyToConnect || state == WIFI_STATE_Connected)
    {
        baseStation = properties.Get<QString>("WifiBaseStationId");
        int const signal = properties.Get<int>("WifiSignalStrength");
        strength = signal == NoWifiSignalStrength ? QString() : QString::number(signal) + " dBm";
        quality = QString::number(properties.Get<int>("WifiSignalQualityPercent")) + "%";
    }
    if (state == WIFI_STATE_Connected)
    {
        name = properties.Get<QString>("WifiNetworkName");
        connection = ConnectionValues(properties, "Wifi", now);
    }
    AppendSectionHeading(builder, "=== Wi-Fi");
    SummaryGenerator::AppendProperty(builder, 110, "Device Name", properties.Get<QString>("WifiModelName"));
    SummaryGenerator::AppendProperty(builder, 111, "Firmware Version", properties.Get<QString>("WifiFirmwareVersion"));
    SummaryGenerator::AppendProperty(builder, 112, "Driver Version", properties.Get<QString>("WifiDriverVersion"));
    SummaryGenerator::AppendProperty(builder, 113, "State", WifiStateText(state));
    builder.WriteLine();
    SummaryGenerator::AppendProperty(builder, 120, "Device MAC Address", properties.Get<QString>("WifiMacAddress"));
    builder.WriteLine();
    SummaryGenerator::AppendProperty(builder, 130, "WWAN Technology", "Wi-Fi");
    SummaryGenerator::AppendProperty(builder, 131, "Network", name);
    SummaryGenerator::AppendProperty(builder, 132, "BSSID", baseStation);
    SummaryGenerator::AppendProperty(builder, 133, "Signal Level (RSSI)", strength);
    SummaryGenerator::AppendProperty(builder, 134, "Signal Quality", quality);
    builder.WriteLine();
    connection.Append(builder, 140);
}

QString OperatingSystemVersion()
{
    return System::Environment::GetOsReleaseValue("VERSION_ID") + " (" +
           System::Environment::GetOsReleaseValue("VERSION_CODENAME") + ")";
}

} // namespace

void SummaryGenerator::AppendCommonReportBody(StringBuilder& builder, ReportProperties const& properties)
{
    QString const version = OperatingSystemVersion();
    DateTime const now = DateTime::Now();
    bool const running = properties.Get<int>("AppState") == APP_STATE_Running;
    int const mainState = properties.Get<int>("MainState");
    QString stateText;
    NetworkValues network;
    ConnectionValues connection;
    if (running)
    {
        if (mainState < STATE_DeviceAbsent || mainState > STATE_PermissionDenied)
            UNEXPECTED_SWITCH_VALUE(mainState);
        stateText = MainStateText(STATE(mainState),
                                  properties.Get<NETWORK_TECHNOLOGIES>("SupportedNetworkTechnologies"));
        if (IsOnNetwork(STATE(mainState)))
            network = NetworkValues(properties);
        if (mainState == STATE_Connected)
            connection = ConnectionValues(properties, "", now);
    }

    AppendProperty(builder, 1, "Report Generation Time (Local)", now.Format(true, TimeFormat));
    AppendProperty(builder, 2, "Report Generation Time (UTC)", now.Format(false, TimeFormat));
    builder.WriteLine();
    AppendProperty(builder, 15, "Velanta Internet Version", ProductVersion::MARKED);
    AppendProperty(builder, 17, "Operating System", properties.Get<QString>("OsFullName"));
    AppendProperty(builder, 18, "Operating System Version", version);
    AppendProperty(builder, 19, "Computer Manufacturer", properties.Get<QString>("ComputerManufacturer"));
    AppendProperty(builder, 20, "Computer Model", properties.Get<QString>("ComputerModel"));
    if (running && mainState != STATE_DeviceAbsent)
        AppendMobileSection(builder, properties, stateText, network, connection);
    if (running && properties.Get<int>("WifiState") != WIFI_STATE_DeviceAbsent)
        AppendWifiSection(builder, properties, now);
    builder.WriteLine();
    AppendProperty(builder, 0, "Full Version", AgentSettings::BUILD_VERSION);
    AppendProperty(builder, 0, "Maker", "Velanta");
}

void SummaryGenerator::AppendProperty(StringBuilder& builder, int number, QString const& label, QString const& value)
{
    if (number > 0)
        builder << " " << (QString::number(number) + ".").leftJustified(NumberWidth)
                << (label + ":").leftJustified(NumberedLabelWidth);
    else
        builder << (label + ":").leftJustified(UnnumberedLabelWidth);
    builder << value;
    builder.WriteLine();
}

QString SummaryGenerator::IntToStringWithGroups(long long value)
{
    if (value <= 999)
        return QString::number(value);
    long long divisor = 1000;
    while (value / divisor > 999)
        divisor *= 1000;
    QString text = QString::number(value / divisor);
    for (divisor /= 1000; divisor >= 1; divisor /= 1000)
        text += " " + QString::number(value / divisor % 1000).rightJustified(3, '0');
    return text;
}

QString SummaryGenerator::DurationToString(System::TimeSpan const& span)
{
    qint64 const seconds = qAbs(span.GetTotalSeconds());
    auto const two = [](qint64 part) { return QString::number(part).rightJustified(2, '0'); };
    QString const text = two(seconds / 3600) + ":" + two(seconds / 60 % 60) + ":" + two(seconds % 60);
    return span.GetTotalSeconds() < 0 ? "-" + text : text;
}

} // namespace Support
} // namespace Zorv
