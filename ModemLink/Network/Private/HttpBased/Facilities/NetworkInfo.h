#pragma once

#include <QString>

namespace Zorv {
namespace Network {
namespace Private {
namespace Facilities {

// One operator that the modem sees, as a network-list entry.
struct NetworkInfo
{
    // Country and network code digits read as one decimal number.
    unsigned int networkCode = 0;
    // The modem's own radio access technology number.
    unsigned int radioTechnology = 0;
    QString name;
};

} // namespace Facilities
} // namespace Private
} // namespace Network
} // namespace Zorv
