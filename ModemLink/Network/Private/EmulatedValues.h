#pragma once

#include "Basis/Network/NetworkStatistics.h"
#include "Basis/System/Environment.h"
#include "Basis/System/Logger.h"
#include "ModemLink/Network/Device.h"

#include <QString>
#include <cstdint>
#include <limits>

namespace Zorv {
namespace Network {
namespace Private {

// Rules both emulated devices share.
namespace EmulatedValues {

// Another device that works and so keeps an exclusive device off.
inline bool IsActive(Device const* device)
{
    DEVICE_STATE const state = device->GetDeviceState();
    return DeviceStateHelper::IsDeviceInitialized(state) && !DeviceStateHelper::IsDeviceOff(state) &&
           !DeviceStateHelper::IsDeviceSimState(state);
}

inline long long BytesOver(int bitsPerSecond, uint32_t milliseconds)
{
    return static_cast<long long>(static_cast<double>(bitsPerSecond) * milliseconds / 1000.0 * 0.125);
}

// Adds the bytes the speeds carried since the tick, which moves to now.
inline void AddTraffic(NetworkStatistics& statistics, uint32_t& tick, int downloadSpeed, int uploadSpeed)
{
    uint32_t const now = System::Environment::GetTickCount();
    uint32_t const elapsed = now - tick;
    statistics.IncreaseTraffic(BytesOver(downloadSpeed, elapsed), BytesOver(uploadSpeed, elapsed));
    tick = now;
}

inline int ToMilliseconds(int seconds)
{
    return seconds > std::numeric_limits<int>::max() / 1000 ? std::numeric_limits<int>::max() : seconds * 1000;
}

// A negative duration is refused with a WARN line: false, the old one stays.
inline bool AcceptDuration(QString const& owner, char const* name, int seconds, int kept)
{
    if (seconds >= 0)
        return true;
    LOG_WARN(owner << ": Refused the negative " << name << " " << seconds << "; keeping " << kept);
    return false;
}

} // namespace EmulatedValues

} // namespace Private
} // namespace Network
} // namespace Zorv
