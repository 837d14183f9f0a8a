#include "tools/FakeService/ScriptArguments.h"
#include "tools/FakeService/TroubleshooterArguments.h"

#include "Basis/Communication/SerializationException.h"
#include "Basis/Network/DeviceInfo.h"
#include "Basis/Network/Message.h"
#include "Basis/Network/NetworkProfile.h"
#include "Basis/Network/NetworkStatistics.h"
#include "Basis/Statistics/AgentRawStatistics.h"
#include "Basis/System/DateTime.h"
#include "tools/FakeAgent/FakeAgentClient.h"

#include <QHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <QVariantMap>

namespace Zorv {
namespace Testing {

using Communication::ProtocolMessage;

namespace {

QVariant ParseJson(QString const& text, QString* error)
{
    // An absent message; a JSON document is an object or an array only.
    if (text == QLatin1String("null"))
        return QVariant();
    QJsonParseError parseError{};
    QJsonDocument const document = QJsonDocument::fromJson(text.toUtf8(), &parseError);
    if (parseError.error != QJsonParseError::NoError)
    {
        *error = "not JSON: " + text;
        return QVariant();
    }
    return document.toVariant();
}

Network::DeviceInfo DeviceFromMap(QVariantMap const& map)
{
    Network::DeviceInfo info;
    info.supportedNetworkTechnologies =
        Network::NETWORK_TECHNOLOGIES(map.value("supportedNetworkTechnologies").toInt());
    info.deviceModel = static_cast<Network::DEVICE_MODEL>(map.value("deviceModel").toInt());
    info.driverVersion = map.value("driverVersion").toString();
    info.modelName = map.value("modelName").toString();
    info.firmwareVersion = map.value("firmwareVersion").toString();
    info.macAddress = map.value("macAddress").toString();
    info.imei = map.value("imei").toString();
    info.iccid = map.value("iccid").toString();
    info.imsi = map.value("imsi").toString();
    return info;
}

Network::NetworkStatistics StatisticsFromMap(QVariantMap const& map)
{
    Network::NetworkStatistics statistics;
    statistics.signalQuality = map.value("signalQuality", statistics.signalQuality).toInt();
    statistics.signalStrength = map.value("signalStrength", statistics.signalStrength).toInt();
    statistics.signalQualityPercent = map.value("signalQualityPercent").toInt();
    statistics.transmitPower = map.value("transmitPower", statistics.transmitPower).toDouble();
    statistics.connectionMode = static_cast<Network::DEVICE_CONNECTION_MODE>(map.value("connectionMode").toInt());
    statistics.networkName = map.value("networkName").toString();
    statistics.ipAddress = map.value("ipAddress").toString();
    statistics.totalBytesReceivedToday = map.value("totalBytesReceivedToday").toLongLong();
    statistics.passwordProtectionMode = static_cast<Network::PASSWORD_PROTECTION_MODE>(
        map.value("passwordProtectionMode", statistics.passwordProtectionMode).toInt());
    statistics.pinTriesRemained = map.value("pinTriesRemained", statistics.pinTriesRemained).toInt();
    statistics.pukTriesRemained = map.value("pukTriesRemained", statistics.pukTriesRemained).toInt();
    statistics.currentIncomingSpeed = map.value("currentIncomingSpeed").toDouble();
    statistics.currentOutgoingSpeed = map.value("currentOutgoingSpeed").toDouble();
    statistics.maxIncomingSpeed = map.value("maxIncomingSpeed").toDouble();
    statistics.maxOutgoingSpeed = map.value("maxOutgoingSpeed").toDouble();
    statistics.registrationStatus =
        static_cast<Network::DEVICE_REGISTRATION_STATUS>(map.value("registrationStatus").toInt());
    return statistics;
}

bool AppendRecord(QString const& kind, QString const& json, ProtocolMessage& message, QString* error)
{
    QVariant const value = ParseJson(json, error);
    if (!error->isEmpty())
        return false;
    if (kind == "device")
        return Network::DeviceInfo::Serialize(message, DeviceFromMap(value.toMap())), true;
    if (kind == "stats")
        return Network::NetworkStatistics::Serialize(message, StatisticsFromMap(value.toMap())), true;
    if (kind == "message")
    {
        message << (value.isNull() ? QSharedPointer<Network::Message>()
                                   : Network::Message::FromVariantMap(value.toMap()));
        return true;
    }
    QList<QVariant> const list = value.toList();
    message << static_cast<int>(list.size());
    for (QVariant const& element : list)
    {
        if (kind == "messages")
            message << (element.isNull() ? QSharedPointer<Network::Message>()
                                         : Network::Message::FromVariantMap(element.toMap()));
        else
            message << Network::NetworkProfile::FromVariantMap(element.toMap());
    }
    return true;
}

// Argument letters of the calls an agent sends: b bool, i int, u unsigned,
// s text, m message, p profile, r usage counters.
QHash<QString, QString> const& Signatures()
{
    static QHash<QString, QString> const signatures{{"InitializeConnection", "susb"},
                                                    {"SetLedTurnedOn", "b"},
                                                    {"SetAutoConnect", "b"},
                                                    {"SetSilentUpdate", "b"},
                                                    {"SetPreferWifi", "b"},
                                                    {"ProcessUpdateInstallationFailed", "b"},
                                                    {"DownloadUpdate", "b"},
                                                    {"InstallFirmwareUpdate", "b"},
                                                    {"EnterDevicePassword", "s"},
                                                    {"EnableDevicePassword", "s"},
                                                    {"DisableDevicePassword", "s"},
                                                    {"EnterDeviceCardUnlockCode", "s"},
                                                    {"RemoveNetworkProfile", "s"},
                                                    {"ActivateNetworkProfile", "s"},
                                                    {"SetFixedPreferredAdapterId", "s"},
                                                    {"RemoveNetworkMessage", "s"},
                                                    {"ResetDevicePassword", "ss"},
                                                    {"ChangeDevicePassword", "ss"},
                                                    {"LaunchUpdaterFromService", "sss"},
                                                    {"NotifyPreferredWifiNetworkAccepted", "ssss"},
                                                    {"UpdateNetworkMessageUnread", "sb"},
                                                    {"SelectNetwork", "u"},
                                                    {"SetConnectionModePreference", "i"},
                                                    {"SendNetworkMessage", "m"},
                                                    {"AddNetworkMessage", "m"},
                                                    {"UpdateNetworkMessage", "m"},
                                                    {"AddChangeNetworkProfile", "p"},
                                                    {"UpdateAgentStatistics", "r"},
                                                    {"RequestForContext", "s"}};
    return signatures;
}

QString MapText(QVariantMap const& map)
{
    return QString::fromUtf8(QJsonDocument(QJsonObject::fromVariantMap(map)).toJson(QJsonDocument::Compact));
}

QString ReadArgument(QChar letter, ProtocolMessage& message)
{
    switch (letter.unicode())
    {
    case 'u':
    {
        unsigned int value = 0;
        message >> value;
        return QString::number(value);
    }
    case 'm':
    {
        QSharedPointer<Network::Message> value;
        message >> value;
        return value ? MapText(value->ToVariantMap()) : "null";
    }
    case 'p':
    {
        Network::NetworkProfile value;
        message >> value;
        return MapText(value.ToVariantMap());
    }
    case 'r':
    {
        Statistics::AgentRawStatistics value;
        message >> value;
        return "counters of " + value.UserInstallationId;
    }
    default:
        return FakeAgentClient::ReadArgument(letter, message);
    }
}

} // namespace

bool ScriptArguments::Append(QString const& word, ProtocolMessage& message, QString* error)
{
    int const colon = word.indexOf(':');
    QString const kind = word.left(colon);
    QString const value = word.mid(colon + 1);
    bool ok = true;
    error->clear();
    if (colon <= 0)
        ok = false;
    else if (kind == "b")
    {
        ok = value == "true" || value == "false";
        message << (value == "true");
    }
    else if (kind == "i")
        message << value.toInt(&ok);
    else if (kind == "u")
        message << value.toUInt(&ok);
    else if (kind == "s")
        message << QString(value).replace("%20", " ");
    else if (kind == "t")
        message << static_cast<int>(value.toLongLong(&ok));
    else if (kind == "L")
        message << (value.isEmpty() ? QStringList() : value.split(','));
    else if (kind == "M")
    {
        QVariantMap const map = ParseJson(value, error).toMap();
        message << static_cast<int>(map.size());
        for (auto entry = map.cbegin(); entry != map.cend(); ++entry)
            message << entry.key().toUInt() << entry.value().toString();
        ok = error->isEmpty();
    }
    else if (kind == "C")
        ok = AppendTextMap(value, message, error);
    else if (kind == "device" || kind == "stats" || kind == "message" || kind == "messages" || kind == "profiles")
        ok = AppendRecord(kind, value, message, error);
    else
        ok = false;
    if (!ok && error->isEmpty())
        *error = "cannot read the argument " + word;
    return ok;
}

QString ScriptArguments::Describe(QString const& name, ProtocolMessage& arguments)
{
    QStringList values;
    try
    {
        for (QChar letter : Signatures().value(name))
            values << ReadArgument(letter, arguments);
    }
    catch (Communication::SerializationException const&)
    {
        values << "<short arguments>";
    }
    if (arguments.GetBufferLen() > 0)
        values << QString("<%1 more bytes>").arg(arguments.GetBufferLen());
    return name + '(' + values.join(", ") + ')';
}

} // namespace Testing
} // namespace Zorv
