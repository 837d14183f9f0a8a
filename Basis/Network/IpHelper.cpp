#include "Basis/Network/IpHelper.h"

#include "Basis/Network/AdapterDriverInfo.h"
#include "Basis/Network/NetworkInterfaceFiles.h"
#include "Basis/Network/RouteLookup.h"
#include "Basis/System/Logger.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <netinet/in.h>

namespace Zorv {
namespace Network {

namespace {

// getifaddrs names an IPv4 address that carries a label "eth0:1".
bool BelongsToInterface(char const* entryName, QString const& name)
{
    QString const entry = QString::fromLatin1(entryName);
    return entry == name || entry.startsWith(name + ":");
}

// The first IPv4 address the kernel lists for the interface, or empty.
QString FirstIpv4Address(QString const& name)
{
    ifaddrs* list = nullptr;
    if (name.isEmpty() || getifaddrs(&list) != 0)
        return QString();
    QString result;
    for (ifaddrs* entry = list; entry != nullptr && result.isEmpty(); entry = entry->ifa_next)
    {
        if (entry->ifa_addr == nullptr || entry->ifa_addr->sa_family != AF_INET ||
            !BelongsToInterface(entry->ifa_name, name))
            continue;
        char text[INET_ADDRSTRLEN] = {};
        auto const* address = reinterpret_cast<sockaddr_in const*>(entry->ifa_addr);
        if (inet_ntop(AF_INET, &address->sin_addr, text, sizeof(text)) != nullptr)
            result = QString::fromLatin1(text).toUpper();
    }
    freeifaddrs(list);
    return result;
}

// Interface names that hold an IPv4 address, in the kernel's order.
QStringList InterfacesWithIpv4()
{
    QStringList names;
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0)
        return names;
    for (ifaddrs* entry = list; entry != nullptr; entry = entry->ifa_next)
    {
        if (entry->ifa_addr == nullptr || entry->ifa_addr->sa_family != AF_INET)
            continue;
        QString const name = QString::fromLatin1(entry->ifa_name).section(':', 0, 0);
        if (!names.contains(name))
            names.append(name);
    }
    freeifaddrs(list);
    return names;
}

bool TryReadTraffic(QString const& name, long long& received, long long& sent)
{
    if (name.isEmpty() || !NetworkInterfaceFiles::IsUpAndRunning(name))
        return false;
    return NetworkInterfaceFiles::TryReadByteCounters(name, received, sent);
}

void StoreIfFound(QString* target, QString const& value, bool& found)
{
    if (target == nullptr || value.isEmpty())
        return;
    *target = value;
    found = true;
}

} // namespace

QString IpHelper::FindAdapterId(QString const& macAddress, QString const& adapterId)
{
    return NetworkInterfaceFiles::Find(macAddress, adapterId);
}

QString IpHelper::FindIpAddress(QString const& macAddress, QString const& adapterId)
{
    return FirstIpv4Address(FindAdapterId(macAddress, adapterId));
}

QString IpHelper::RetrieveIpAddress(QString const& macAddress)
{
    if (macAddress.isEmpty())
        return QString();
    QString const address = FindIpAddress(macAddress, QString());
    if (address.isEmpty())
        LOG_ERROR("Cannot retrieve IP address for device with MAC: " << macAddress);
    return address;
}

QString IpHelper::RetrieveIpAddressByAdapterId(QString const& adapterId)
{
    if (adapterId.isEmpty())
        return QString();
    QString const address = FindIpAddress(QString(), adapterId);
    if (address.isEmpty())
        LOG_ERROR("Cannot retrieve IP address for device with adapter ID: " << adapterId);
    return address;
}

bool IpHelper::RetrieveConnectionStatusByAdapterId(QString const& adapterId)
{
    QString const name = FindAdapterId(QString(), adapterId);
    return !name.isEmpty() && NetworkInterfaceFiles::IsUpAndRunning(name) && NetworkInterfaceFiles::HasCarrier(name);
}

bool IpHelper::TryRetrieveTraffic(QString const& macAddress, long long& received, long long& sent)
{
    return TryReadTraffic(FindAdapterId(macAddress, QString()), received, sent);
}

bool IpHelper::TryRetrieveTrafficByAdapterId(QString const& adapterId, long long& received, long long& sent)
{
    return TryReadTraffic(FindAdapterId(QString(), adapterId), received, sent);
}

bool IpHelper::TryFindTraffic(QString const& macAddress, QString const& adapterId, long long& received,
                              long long& sent)
{
    return TryReadTraffic(FindAdapterId(macAddress, adapterId), received, sent);
}

bool IpHelper::RetrieveAdapterInfoByAdapterId(QString const& adapterId, QString* macAddress, QString* driverVersion,
                                              QString* vendor, QString* model, QString* firmwareVersion)
{
    QString const name = FindAdapterId(QString(), adapterId);
    if (name.isEmpty())
        return false;
    bool found = false;
    QByteArray const hardwareAddress = NetworkInterfaceFiles::ReadHardwareAddress(name);
    if (hardwareAddress.size() == 6)
        StoreIfFound(macAddress, FormatMacAddress(reinterpret_cast<unsigned char const*>(hardwareAddress.constData())),
                     found);
    StoreIfFound(vendor, NetworkInterfaceFiles::ReadVendor(name), found);
    StoreIfFound(model, NetworkInterfaceFiles::ReadModel(name), found);

    AdapterDriverInfo reported;
    bool const driverReported =
        (driverVersion != nullptr || firmwareVersion != nullptr) && AdapterDriverInfo::TryRead(name, reported);
    QString const moduleVersion = NetworkInterfaceFiles::ReadDriverVersion(name);
    StoreIfFound(driverVersion, moduleVersion.isEmpty() ? reported.driverVersion : moduleVersion, found);
    if (driverReported)
        StoreIfFound(firmwareVersion, reported.firmwareVersion, found);
    return found;
}

QString IpHelper::FormatMacAddress(unsigned char const* bytes)
{
    QString text("%0:%1:%2:%3:%4:%5");
    for (int i = 0; i < 6; ++i)
        text = text.arg(bytes[i], 2, 16, QChar('0'));
    return text.toUpper();
}

QString IpHelper::RetrieveAdapterIdForTargetHost(QString const& host)
{
    return RouteLookup::FindOutgoingInterface(host);
}

QString IpHelper::RetrieveAdapterIdByAdapterName(QString const& adapterName)
{
    if (adapterName.isEmpty())
        return QString();
    for (QString const& name : InterfacesWithIpv4())
    {
        if (name.startsWith(adapterName, Qt::CaseInsensitive))
            return name;
    }
    return QString();
}

void IpHelper::RefreshIpAddress(QString const&)
{
}

QString IpHelper::RetrieveDefaultGateway(QString const&)
{
    return QString("");
}

QString IpHelper::RetrieveAdapterName(QString const&)
{
    return QString("");
}

QString IpHelper::RetrieveAdapterIdByInterfaceIndex(unsigned int)
{
    return QString("");
}

} // namespace Network
} // namespace Zorv
