#include "ModemLink/Network/Private/NullDevice.h"

namespace Zorv {
namespace Network {
namespace Private {

NullDevice* NullDevice::instance_ = nullptr;

NullDevice* NullDevice::CreateInstance(DeviceManager* owner)
{
    if (instance_ == nullptr)
        instance_ = new NullDevice(owner);
    return instance_;
}

} // namespace Private
} // namespace Network
} // namespace Zorv
