#pragma once

#include "DongleKit/ConnectManager/Linux/DeviceDetection.h"

#include <vector>

namespace DongleKit {
namespace DeviceDetection {

// ListUsbNetworkInterfaces(), walked again only when the set of network
// interfaces changed: the presence check asks once a second while no modem
// is plugged in, and one folder read costs far less than the udev walk.
std::vector<NetworkInterface> ListUsbNetworkInterfacesWhenChanged();

} // namespace DeviceDetection
} // namespace DongleKit
