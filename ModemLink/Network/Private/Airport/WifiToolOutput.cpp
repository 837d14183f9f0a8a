#include "ModemLink/Network/Private/Airport/WifiToolOutput.h"

#include "Basis/System/NmcliCommand.h"
#include "Basis/System/StringUtils.h"

#include <QtGlobal>

namespace Zorv {
namespace Network {
namespace Private {

using System::NmcliCommand;
using System::StringUtils;

QList<QStringList> WifiToolOutput::ReadLines(QByteArray const& output, int fieldCount)
{
    QList<QStringList> lines;
    QStringList const texts = NmcliCommand::SplitRecords(output);
    for (int i = 0; i < texts.size() && i < MAX_LINES; ++i)
    {
        QStringList fields = NmcliCommand::SplitTerseLine(texts[i]);
        if (fields.size() != fieldCount)
            continue;
        for (QString& field : fields)
            field = StringUtils::ReplaceControlCharacters(field);
        lines << fields;
    }
    return lines;
}

QString WifiToolOutput::FindWifiInterface(QByteArray const& output)
{
    for (QStringList const& fields : ReadLines(output, 2))
    {
        if (fields[1] == "wifi" && !fields[0].isEmpty())
            return fields[0];
    }
    return QString();
}

std::optional<bool> WifiToolOutput::ReadRadioEnabled(QByteArray const& output)
{
    QString const value = QString::fromUtf8(output).trimmed();
    if (value == "enabled")
        return true;
    if (value == "disabled")
        return false;
    return std::nullopt;
}

QList<WifiToolOutput::AccessPoint> WifiToolOutput::ReadAccessPoints(QByteArray const& output)
{
    QList<AccessPoint> accessPoints;
    for (QStringList const& fields : ReadLines(output, 4))
    {
        bool isNumber = false;
        int const signal = fields[3].trimmed().toInt(&isNumber);
        if (!isNumber)
            continue;
        AccessPoint accessPoint;
        accessPoint.active = fields[0] == "yes";
        accessPoint.ssid = fields[1];
        accessPoint.bssid = fields[2].trimmed().toUpper();
        accessPoint.percent = qBound(0, signal, 100);
        accessPoints << accessPoint;
    }
    return accessPoints;
}

WifiToolOutput::Scan WifiToolOutput::Summarize(QList<AccessPoint> const& accessPoints)
{
    Scan scan;
    for (AccessPoint const& accessPoint : accessPoints)
    {
        if (!accessPoint.ssid.isEmpty() && !scan.networks.contains(accessPoint.ssid))
            scan.networks << accessPoint.ssid;
        scan.bestPercent = qMax(scan.bestPercent, accessPoint.percent);
    }
    return scan;
}

std::optional<WifiToolOutput::AccessPoint> WifiToolOutput::FindActive(QList<AccessPoint> const& accessPoints)
{
    for (AccessPoint const& accessPoint : accessPoints)
    {
        if (accessPoint.active)
            return accessPoint;
    }
    return std::nullopt;
}

} // namespace Private
} // namespace Network
} // namespace Zorv
