#pragma once

#include "Basis/System/HttpTimeouts.h"
#include "ModemLink/Network/Private/HttpBased/Facilities/NetworkInfo.h"

#include <QList>
#include <QString>

namespace Zorv {
namespace Network {
namespace Private {
namespace Facilities {

class HilinkRequests;

// The operators a HiLink modem sees, read without a login.
class HilinkNetworkList
{
public:
    explicit HilinkNetworkList(HilinkRequests& requests) : requests_(requests) {}

    // Appends the usable entries in the answer's order; true when the answer
    // came and was well-formed.
    bool TryRetrieveNetworkList(System::HttpTimeouts const& timeouts, QList<NetworkInfo>& networks);

    // The entries of a list answer; false when it is not well-formed (the
    // entries before the fault stay).
    static bool ReadNetworks(QString const& xml, QList<NetworkInfo>& networks);

private:
    HilinkRequests& requests_;
};

} // namespace Facilities
} // namespace Private
} // namespace Network
} // namespace Zorv
