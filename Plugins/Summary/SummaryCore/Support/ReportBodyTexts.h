#pragma once

#include "Basis/Network/NetworkTechnology.h"
#include "Basis/Network/State.h"

#include <QString>

namespace Zorv {
namespace Support {

// The report's fixed English state texts. The turning-off, turning-on and
// off states name the technology when the device supports exactly one of
// WiMAX, LTE, 2G and 3G, else "Device". State 0 has no text.
QString MainStateText(Network::STATE state, Network::NETWORK_TECHNOLOGIES supported);
// Empty for a state outside the table.
QString WifiStateText(Network::WIFI_STATE state);

} // namespace Support
} // namespace Zorv
