#pragma once

#include "Basis/Network/NetworkStatistics.h"
#include "Basis/System/Environment.h"
#include "Basis/System/Logger.h"
#include "ModemLink/Network/Device.h"

#include <QString>
#include <cstdint>
#include <limits>
#include <optional>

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

// Stores a changed value and takes the state that derive chooses for it (none:
// the state stays), both under the device's lock. Returns the state taken, to
// be raised once the lock is released; none when the value did not change.
template <typename Value, typename Derive>
std::optional<DEVICE_STATE> ChangeState(Device& device, System::CriticalSection& lock, Value& field,
                                        Value const& value, Derive const& derive)
{
    System::CriticalSectionLock guard(lock);
    if (field == value)
        return std::nullopt;
    field = value;
    std::optional<DEVICE_STATE> const state = derive();
    if (state)
        device.SetDeviceState(*state);
    return state;
}

// The state the hardware switch gives a present device: HardwareOff when it
// goes off, noting whether the device was software-off; else what on gives.
template <typename On>
DEVICE_STATE SwitchHardware(Device const& device, bool off, bool& wasSoftwareOff, On const& on)
{
    if (!off)
        return on();
    wasSoftwareOff = device.GetDeviceState() == DEVICE_STATE_SoftwareOff;
    return DEVICE_STATE_HardwareOff;
}

// The references the network gives sent messages: 1 first, 0 after 65535.
class SendingReferences
{
public:
    uint16_t Next() { return ++last_; }
    void Reset() { last_ = 0; }

private:
    uint16_t last_ = 0;
};

} // namespace EmulatedValues

} // namespace Private
} // namespace Network
} // namespace Zorv
