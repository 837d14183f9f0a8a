#include "Service/Facilities/SignalThresholdManager.h"

#include "Service/ServiceSettings.h"

namespace Zorv {
namespace Facilities {

using Network::DeviceModelHelper;

Network::SignalThresholds SignalThresholdManager::GetSignalThresholds(Network::DEVICE_MODEL model) const
{
    QString const key = DeviceModelHelper::GetThresholdVendorName(model) + DeviceModelHelper::GetThresholdModelName(model);
    return Network::SignalThresholds(ServiceSettings::GetSignalStrengthThreshold(key),
                                     ServiceSettings::GetSignalQualityThreshold(key));
}

} // namespace Facilities
} // namespace Zorv
