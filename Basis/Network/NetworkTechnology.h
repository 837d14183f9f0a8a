#pragma once

#include <QFlags>
#include <QMetaType>

namespace Zorv {
namespace Network {

// One radio technology, or a set of them as flags (0 is none).
enum NETWORK_TECHNOLOGY : int
{
    NETWORK_TECHNOLOGY_Wimax = 1,
    NETWORK_TECHNOLOGY_Lte = 2,
    NETWORK_TECHNOLOGY_2g = 4,
    NETWORK_TECHNOLOGY_3g = 8,
    NETWORK_TECHNOLOGY_Cdma2000 = 16,
    NETWORK_TECHNOLOGY_Wifi = 32,
    NETWORK_TECHNOLOGY_Ethernet = 64
};

using NETWORK_TECHNOLOGIES = QFlags<NETWORK_TECHNOLOGY>;

} // namespace Network
} // namespace Zorv

Q_DECLARE_OPERATORS_FOR_FLAGS(Zorv::Network::NETWORK_TECHNOLOGIES)
// The agent core and the skin find a flag set in a variant by this type name.
Q_DECLARE_METATYPE(QFlags<Zorv::Network::NETWORK_TECHNOLOGY>)
