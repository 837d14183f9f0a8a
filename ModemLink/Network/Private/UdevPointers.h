#pragma once

#include <libudev.h>
#include <memory>

namespace Zorv {
namespace Network {
namespace Private {

// Owners of the libudev objects a reader creates; parents of a device belong to it.
using UdevPointer = std::unique_ptr<udev, decltype(&udev_unref)>;
using EnumeratePointer = std::unique_ptr<udev_enumerate, decltype(&udev_enumerate_unref)>;
using DevicePointer = std::unique_ptr<udev_device, decltype(&udev_device_unref)>;

} // namespace Private
} // namespace Network
} // namespace Zorv
