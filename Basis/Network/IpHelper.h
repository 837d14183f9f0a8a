#pragma once

#include <QString>

namespace Zorv {
namespace Network {

// Questions about the machine's network interfaces, each answered from a fresh
// reading of the kernel. An adapter id is the kernel's interface name (eth0,
// wwan0, ppp0); a MAC address is six hex byte pairs joined by ':'.
class IpHelper
{
public:
    static QString RetrieveIpAddress(QString const& macAddress);
    static QString RetrieveIpAddressByAdapterId(QString const& adapterId);
    // IPv4 address of the interface matching either key; does not log.
    static QString FindIpAddress(QString const& macAddress, QString const& adapterId);
    // Name of the first interface matching either key (both ignoring case); empty when none.
    static QString FindAdapterId(QString const& macAddress, QString const& adapterId);

    static bool RetrieveConnectionStatusByAdapterId(QString const& adapterId);

    static bool TryRetrieveTraffic(QString const& macAddress, long long& received, long long& sent);
    static bool TryRetrieveTrafficByAdapterId(QString const& adapterId, long long& received, long long& sent);
    static bool TryFindTraffic(QString const& macAddress, QString const& adapterId, long long& received,
                               long long& sent);

    // True when at least one value was read; null pointers are skipped.
    static bool RetrieveAdapterInfoByAdapterId(QString const& adapterId, QString* macAddress, QString* driverVersion,
                                               QString* vendor, QString* model, QString* firmwareVersion);

    static QString FormatMacAddress(unsigned char const* bytes);

    static QString RetrieveAdapterIdForTargetHost(QString const& host);
    // The first interface, in the kernel's order, whose name begins with the given
    // name (ignoring case) and that holds an IPv4 address.
    static QString RetrieveAdapterIdByAdapterName(QString const& adapterName);

    static void RefreshIpAddress(QString const& adapterId);
    static QString RetrieveDefaultGateway(QString const& adapterId);
    static QString RetrieveAdapterName(QString const& adapterId);
    static QString RetrieveAdapterIdByInterfaceIndex(unsigned int index);
};

} // namespace Network
} // namespace Zorv
