#pragma once

#include "Basis/Network/DeviceModel.h"
#include "Basis/Network/NetworkTechnology.h"
#include "ModemLink/Network/Private/Facilities/AtControllerTypes.h"

#include <QString>

namespace Zorv {
namespace Network {
namespace Private {

// The controller family that drives a modem of the model.
Facilities::AT_DEVICE_MODEL DeviceModelToAtDeviceModel(DEVICE_MODEL model);

// 2G and 3G, and LTE for the families and the Huawei models that have it.
NETWORK_TECHNOLOGIES SupportedTechnologiesOf(Facilities::AT_DEVICE_MODEL family, QString const& modelName);

} // namespace Private
} // namespace Network
} // namespace Zorv
