#include "ModemLink/Network/Private/ModemPortDiscovery.h"

#include "Basis/System/GlobalCriticalSection.h"
#include "ModemLink/Network/Private/Facilities/SerialPort.h"

#include <QFileInfo>
#include <QHash>

namespace Zorv {
namespace Network {
namespace Private {

namespace {

bool HasUsbIds(SerialPortRecord const& port)
{
    return port.vendorId != 0 && port.productId != 0;
}

bool MatchesName(QRegExp const& pattern, QString const& node)
{
    return !pattern.isEmpty() && pattern.indexIn(node) >= 0;
}

// Probes each tty at most once per search.
class ProbeCache
{
public:
    explicit ProbeCache(AtPortProbe const& probe) : probe_(probe) {}

    bool Answers(QString const& node)
    {
        auto found = answers_.find(node);
        if (found == answers_.end())
            found = answers_.insert(node, probe_ && probe_(node));
        return found.value();
    }

private:
    AtPortProbe const& probe_;
    QHash<QString, bool> answers_;
};

QList<SerialPortRecord> SiblingsOf(QList<SerialPortRecord> const& ports, QString const& usbDevice)
{
    QList<SerialPortRecord> siblings;
    for (SerialPortRecord const& port : ports)
    {
        if (port.usbDevice == usbDevice)
            siblings << port;
    }
    return siblings;
}

QString FindByInterface(QList<SerialPortRecord> const& siblings, int interfaceNumber)
{
    for (SerialPortRecord const& port : siblings)
    {
        if (interfaceNumber >= 0 && port.interfaceNumber == interfaceNumber)
            return port.node;
    }
    return QString();
}

QString FindAnswering(QList<SerialPortRecord> const& siblings, QString const& except, ProbeCache& probes)
{
    for (SerialPortRecord const& port : siblings)
    {
        if (port.node != except && probes.Answers(port.node))
            return port.node;
    }
    return QString();
}

bool TakeUsbPort(QList<SerialPortRecord> const& ports, SerialPortRecord const& port, ComPortDeviceInfo const& row,
                 ProbeCache& probes, ModemPortChoice& choice)
{
    if (port.usbDevice.isEmpty())
        return false;
    QList<SerialPortRecord> const siblings = SiblingsOf(ports, port.usbDevice);
    QString const atPort = row.atInterfaceNumber >= 0 ? FindByInterface(siblings, row.atInterfaceNumber)
                                                      : FindAnswering(siblings, QString(), probes);
    if (atPort.isEmpty())
        return false;
    choice.atPort = atPort;
    if (!row.modemPortPattern.isEmpty())
    {
        choice.dataPort = FindByInterface(siblings, row.dataInterfaceNumber);
        if (choice.dataPort.isEmpty())
            choice.dataPort = FindAnswering(siblings, atPort, probes);
    }
    choice.usbDevice = port.usbDevice;
    return true;
}

bool TakeNamedPort(QList<SerialPortRecord> const& ports, SerialPortRecord const& port, ComPortDeviceInfo const& row,
                   ModemPortChoice& choice)
{
    if (!MatchesName(row.atPortPattern, port.node))
        return false;
    choice.atPort = port.node;
    for (SerialPortRecord const& other : ports)
    {
        if (!HasUsbIds(other) && MatchesName(row.modemPortPattern, QFileInfo(other.node).fileName()))
        {
            choice.dataPort = other.node;
            break;
        }
    }
    return true;
}

} // namespace

ModemPortChoice FindModemPort(QList<SerialPortRecord> const& ports, QList<ComPortDeviceInfo> const& rows,
                              QSet<DEVICE_MODEL> const& enabledModels, AtPortProbe const& probe)
{
    ProbeCache probes(probe);
    for (SerialPortRecord const& port : ports)
    {
        for (ComPortDeviceInfo const& row : rows)
        {
            if (!enabledModels.contains(row.deviceModel))
                continue;
            ModemPortChoice choice;
            bool const taken =
                HasUsbIds(port) ? IsSupportedDevicePath(FormUsbDevicePath(port.vendorId, port.productId), row.devicePaths) &&
                                      TakeUsbPort(ports, port, row, probes, choice)
                                : TakeNamedPort(ports, port, row, choice);
            if (taken)
            {
                choice.found = true;
                choice.row = row;
                return choice;
            }
        }
    }
    return ModemPortChoice();
}

bool ProbeAtPort(QString const& node, int waitMilliseconds)
{
    // The controller's own port lock: a tty in use elsewhere is never talked into.
    System::GlobalCriticalSection portLock("ZorvLCK_" + QFileInfo(node).fileName());
    if (!portLock.TryLock())
        return false;
    Facilities::SerialPort port;
    if (!port.Open(node))
        return false;
    port.ApplyLineSettings();
    if (port.WriteAll("AT\r", waitMilliseconds) < 0)
        return false;
    char line[256];
    int length;
    // A port that keeps talking is no answer either: a few lines at most.
    for (int lines = 0; lines < 8 && (length = port.ReadLine(line, sizeof line, waitMilliseconds)) > 0; ++lines)
    {
        QByteArray const text = QByteArray(line, length).trimmed();
        if (text == "OK")
            return true;
        if (text == "ERROR" || text.startsWith("+CME ERROR"))
            return false;
    }
    return false;
}

} // namespace Private
} // namespace Network
} // namespace Zorv
