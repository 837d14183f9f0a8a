#pragma once

#include "Basis/Network/DeviceInfo.h"
#include "Basis/Network/NetworkStatistics.h"

namespace Zorv {
namespace Facilities {

// Base-station status requests. Placeholder: the operations the service
// calls, without behaviour, until the operator facilities exist.
class BaseStationStatusManager
{
public:
    void Reset() {}
    void Update(Network::DeviceInfo const&, Network::NetworkStatistics const&) {}
};

} // namespace Facilities
} // namespace Zorv
