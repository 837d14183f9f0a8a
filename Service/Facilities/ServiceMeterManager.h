#pragma once

#include "Basis/Network/DeviceModel.h"
#include "Basis/Network/NetworkStatistics.h"

#include <QString>

namespace Zorv {
namespace Facilities {

// The service meter's speed estimate. Placeholder: the operations the service
// calls, without behaviour, until the operator facilities exist.
class ServiceMeterManager
{
public:
    void UpdateNetworkStatisticsServiceMeter(Network::DEVICE_MODEL, QString const&, int, Network::NetworkStatistics&) {}
};

} // namespace Facilities
} // namespace Zorv
