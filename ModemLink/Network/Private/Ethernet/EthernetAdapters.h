#pragma once

#include <QMap>
#include <QString>

namespace Zorv {
namespace Network {
namespace Private {

// The wired adapters the Ethernet device may use: the kernel's Ethernet links
// on hardware (Wi-Fi links left out), and the links the global setting
// "ExtraEthernetAdapters" names (";" between names), such as a virtual pair.
class EthernetAdapters
{
public:
    // Interface name to the name shown: the maker and product, else the
    // interface name. Only adapters with a hardware address are listed.
    static QMap<QString, QString> List();
};

} // namespace Private
} // namespace Network
} // namespace Zorv
