#pragma once

#include "Basis/Network/DeviceModel.h"
#include "Basis/Network/SignalThresholds.h"

namespace Zorv {
namespace Facilities {

// The models' signal thresholds. Placeholder until the operator facilities
// exist: it answers from the service settings and downloads nothing.
class SignalThresholdManager
{
public:
    // The thresholds stored for the model's threshold vendor and model names.
    Network::SignalThresholds GetSignalThresholds(Network::DEVICE_MODEL model) const;
    void Update() {}
};

} // namespace Facilities
} // namespace Zorv
