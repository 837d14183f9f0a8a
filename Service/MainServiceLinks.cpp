// Where the main link's control meets the Wi-Fi and fixed links, the traffic
// counters, the preferred Wi-Fi network notice and the targeting parameters,
// which fill these in.
#include "Service/MainService.h"

namespace Zorv {

void MainService::Invoker_ProcessWifiDeviceStateChanged(Network::DEVICE_KIND, Network::DEVICE_STATE) {}

void MainService::Invoker_ProcessFixedDeviceStateChanged(Network::DEVICE_KIND, Network::DEVICE_STATE) {}

void MainService::Invoker_TurnOnWifiDevice(Network::DEVICE_KIND) {}

void MainService::Invoker_TurnOffWifiDevice(Network::DEVICE_KIND) {}

void MainService::Invoker_UpdateNetworkStatistics() {}

void MainService::UpdateTargetingParameters() {}

void MainService::ClearOfferedWifiNetworks() {}

void MainService::TryNotifyPreferredWifiNetwork() {}

} // namespace Zorv
