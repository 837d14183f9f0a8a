#pragma once

#include <QString>

namespace Zorv {
namespace Network {

// Asks the kernel's routing table (rtnetlink) which interface carries traffic to a host.
class RouteLookup
{
public:
    // Interface name, or empty when the host is not an acceptable host text, unresolvable or unrouted.
    static QString FindOutgoingInterface(QString const& host);
};

} // namespace Network
} // namespace Zorv
