#include "ModemLink/Network/DeviceManager.h"
#include "ModemLink/Network/Private/EmulatedDevice.h"
#include "ModemLink/Network/Private/EmulatedWifiDevice.h"

namespace Zorv {
namespace Network {
namespace Private {

namespace {

// Installed as the library loads, so the kinds are there before anybody
// registers them; whether they are registered is the service's choice.
[[maybe_unused]] bool const installed = [] {
    DeviceManager::SetDeviceFactory(DEVICE_KIND_Emulated, [](DeviceManager* manager) -> Device* {
        return EmulatedDevice::CreateInstance(manager, manager->GetDeviceEmulatorPipeName(),
                                              manager->GetProductVersion());
    });
    DeviceManager::SetDeviceFactory(DEVICE_KIND_EmulatedWifi, [](DeviceManager* manager) -> Device* {
        return EmulatedWifiDevice::CreateInstance(manager);
    });
    return true;
}();

} // namespace

} // namespace Private
} // namespace Network
} // namespace Zorv
