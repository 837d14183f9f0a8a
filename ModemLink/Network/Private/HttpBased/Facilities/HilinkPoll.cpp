#include "ModemLink/Network/Private/HttpBased/Facilities/HilinkPoll.h"

#include "Basis/System/Logger.h"
#include "Basis/System/PlainTextProperties.h"
#include "ModemLink/Network/Private/HttpBased/Facilities/HilinkRequests.h"
#include "ModemLink/Network/Private/HttpBased/Facilities/HttpBasedCommandController.h"

namespace Zorv {
namespace Network {
namespace Private {
namespace Facilities {

namespace {

using System::PlainTextProperties;

// The modem's "number of tries unknown".
int const UnknownTries = -1;
// The signal strength the modem reports when it has none, passed on as it stands.
int const NoSignal = 127;
// A cell id of the network code, in place of "%00", and the seven digits of an unknown cell.
QString const BSID_PATTERN = "%000000000";

enum class Outcome
{
    Continue,
    Usable,
    Failed
};

struct RecordInfo
{
    char const* path;
    char const* title; // null: not traced
};

// Indexed by the records' order.
RecordInfo const Records[] = {
    {"monitoring/status", "Status"},
    {"pin/status", "Pin Status"},
    {"net/current-plmn", "CurrentPlmn"},
    {"monitoring/traffic-statistics", "Traffic Statistics"},
    {"device/information", "Device Info"},
    {"net/network", "Network"},
    {"monitoring/check-notifications", "Notifications"},
    {"net/register", nullptr},
};

QString Text(PlainTextProperties const& answer, char const* element)
{
    return answer.GetString(element, QString());
}

void Merge(PlainTextProperties& properties, PROPERTY_KIND kind, QString const& value)
{
    properties.Merge(HttpBasedCommandController::GetPropertyName(kind), value);
}

void MergeDeviceInformation(PlainTextProperties const& answer, PlainTextProperties& properties)
{
    Merge(properties, PROPERTY_KIND_DeviceName, "Huawei " + Text(answer, "DeviceName"));
    Merge(properties, PROPERTY_KIND_Imei, Text(answer, "Imei"));
    Merge(properties, PROPERTY_KIND_Imsi, Text(answer, "Imsi"));
    Merge(properties, PROPERTY_KIND_UiccId, Text(answer, "Iccid").remove(QChar('F'), Qt::CaseInsensitive));
    Merge(properties, PROPERTY_KIND_FirmwareVersion, Text(answer, "SoftwareVersion"));
    Merge(properties, PROPERTY_KIND_AsicVersion, Text(answer, "HardwareVersion"));
}

Outcome MergePinStatus(PlainTextProperties const& answer, PlainTextProperties& properties, QString const& owner)
{
    int const pinTries = answer.GetInt32("SimPinTimes", UnknownTries);
    if (pinTries != UnknownTries)
        Merge(properties, PROPERTY_KIND_PinTries, QString::number(pinTries));
    int const pukTries = answer.GetInt32("SimPukTimes", UnknownTries);
    if (pukTries != UnknownTries)
        Merge(properties, PROPERTY_KIND_PukTries, QString::number(pukTries));
    int const pinOption = answer.GetInt32("PinOptState", -1);
    if (pinOption == 259 || pinOption == 258)
        Merge(properties, PROPERTY_KIND_PinEnabled, pinOption == 259 ? "1" : "0");

    int const simState = answer.GetInt32("SimState", -1);
    switch (simState)
    {
    case 255:
    case 256:
        Merge(properties, PROPERTY_KIND_State, "SimMissing");
        return Outcome::Usable;
    case 257:
        return Outcome::Continue;
    case 260:
        Merge(properties, PROPERTY_KIND_State, "PinRequired");
        return Outcome::Usable;
    case 261:
        Merge(properties, PROPERTY_KIND_State, "PukRequired");
        return Outcome::Usable;
    default:
        LOG_ERROR(owner << ": Unknown SimState: " << simState);
        return Outcome::Failed;
    }
}

// The network name, which tells whether the modem is on a network.
QString MergeCurrentNetwork(PlainTextProperties const& answer, PlainTextProperties& properties)
{
    QString const code = answer.GetString("Numeric", "0");
    QString name = Text(answer, "FullName");
    if (name.isEmpty())
        name = Text(answer, "ShortName");
    if (name.isEmpty() && code != "0")
        name = code;
    Merge(properties, PROPERTY_KIND_Spn, name);
    Merge(properties, PROPERTY_KIND_Plmn, code);
    Merge(properties, PROPERTY_KIND_Cgi, QString(BSID_PATTERN).replace("%00", code));
    int const rat = answer.GetInt32("Rat", -1);
    if (rat == 0 || rat == 2)
        Merge(properties, PROPERTY_KIND_ConnectionMode, rat == 0 ? "Gsm" : "Umts");
    return name;
}

void MergeNetworkMode(PlainTextProperties const& answer, PlainTextProperties& properties)
{
    // Indexed by the modem's network mode.
    static char const* const Preferences[] = {"LtePreferred", "2gOnly",      "3gOnly",
                                              "2gPreferred",  "3gPreferred", "LteOnly"};
    int const mode = answer.GetInt32("NetworkMode", -1);
    if (mode >= 0 && mode < int(sizeof(Preferences) / sizeof(Preferences[0])))
        Merge(properties, PROPERTY_KIND_ConnectionModePreference, Preferences[mode]);
}

Outcome MergeMonitoringStatus(PlainTextProperties const& answer, PlainTextProperties& properties,
                              QString const& networkName, QString const& owner)
{
    int const signal = answer.GetInt32("SignalStrength", NoSignal);
    // The modem's 0..99 scale onto -113..-51 dBm.
    int const rssi = signal == NoSignal ? NoSignal : int(double(signal) / 99 * 62 - 113);
    Merge(properties, PROPERTY_KIND_GppRssi, QString::number(rssi));
    Merge(properties, PROPERTY_KIND_Ip, Text(answer, "WanIPAddress"));
    Merge(properties, PROPERTY_KIND_IsRoaming, Text(answer, "RoamingStatus"));

    int const status = answer.GetInt32("ConnectionStatus", -1);
    switch (status)
    {
    case 7:
        Merge(properties, PROPERTY_KIND_State, "ConnectError");
        return Outcome::Usable;
    case 112:
    case 113:
    case 902:
        Merge(properties, PROPERTY_KIND_State, networkName.isEmpty() ? "NoNetwork" : "Ready");
        return Outcome::Usable;
    case 900:
        Merge(properties, PROPERTY_KIND_State, "Connecting");
        return Outcome::Usable;
    case 901:
    case 903:
        Merge(properties, PROPERTY_KIND_State, "Connected");
        return Outcome::Continue;
    default:
        LOG_ERROR(owner << ": Unknown connection status: " << status);
        return Outcome::Failed;
    }
}

} // namespace

bool HilinkPoll::Read(Record record, System::HttpTimeouts const& timeouts, bool reportFailures,
                      PlainTextProperties& answer)
{
    answer.Clear();
    AnswerRecord& kept = records_[record];
    kept.present = requests_.TryFetchPropertiesFromUrl(requests_.Url(Records[record].path), timeouts,
                                                       reportFailures, kept.content, answer);
    return kept.present;
}

bool HilinkPoll::TryFetchPolledProperties(PlainTextProperties& properties, System::HttpTimeouts const& timeouts,
                                          bool reportFailures)
{
    for (AnswerRecord& record : records_)
        record.present = false;
    Merge(properties, PROPERTY_KIND_InterfaceType, "lte");
    Merge(properties, PROPERTY_KIND_SupportsReadyToConnect, "1");
    Merge(properties, PROPERTY_KIND_Supports2g3g, "1");
    Merge(properties, PROPERTY_KIND_SupportsLte, "0");

    QString const owner = owner_.GetShortName();
    PlainTextProperties answer;
    if (!Read(DeviceInformation, timeouts, reportFailures, answer))
        return false;
    MergeDeviceInformation(answer, properties);

    if (!Read(PinStatus, timeouts, reportFailures, answer))
        return false;
    Outcome const sim = MergePinStatus(answer, properties, owner);
    if (sim != Outcome::Continue)
        return sim == Outcome::Usable;

    if (!Read(CurrentNetwork, timeouts, reportFailures, answer))
        return false;
    QString const networkName = MergeCurrentNetwork(answer, properties);

    if (!Read(Registration, timeouts, reportFailures, answer))
        return false;
    Merge(properties, PROPERTY_KIND_IsAutoNetworkSelection, answer.GetInt32("Mode", 0) == 0 ? "1" : "0");

    if (!Read(NetworkMode, timeouts, reportFailures, answer))
        return false;
    MergeNetworkMode(answer, properties);

    if (!Read(Notifications, timeouts, reportFailures, answer))
        return false;
    Merge(properties, PROPERTY_KIND_NewSmsAvailable, answer.GetInt32("UnreadMessage", 0) != 0 ? "1" : "0");

    if (!Read(MonitoringStatus, timeouts, reportFailures, answer))
        return false;
    Outcome const connection = MergeMonitoringStatus(answer, properties, networkName, owner);
    if (connection != Outcome::Continue)
        return connection == Outcome::Usable;

    if (!Read(TrafficStatistics, timeouts, reportFailures, answer))
        return false;
    Merge(properties, PROPERTY_KIND_ConnectedTime, Text(answer, "CurrentConnectTime"));
    Merge(properties, PROPERTY_KIND_ReceivedBytes, Text(answer, "CurrentDownload"));
    Merge(properties, PROPERTY_KIND_SentBytes, Text(answer, "CurrentUpload"));
    return true;
}

void HilinkPoll::TraceLastContent()
{
    for (Record record : {PinStatus, MonitoringStatus, CurrentNetwork, DeviceInformation, TrafficStatistics,
                          NetworkMode, Notifications})
    {
        if (records_[record].present)
            requests_.LogContent(Records[record].title, records_[record].content);
    }
}

} // namespace Facilities
} // namespace Private
} // namespace Network
} // namespace Zorv
