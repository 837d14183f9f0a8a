#pragma once

namespace Zorv {
namespace Network {
namespace Private {

// The PIN the device works with.
constexpr unsigned long PinNumber = 1;

// What the kit's PIN status query answers.
enum PinStatus : unsigned long
{
    PinStatusUnknown = 0,
    PinStatusProtectionOn = 1,
    PinStatusProtectionOff = 2,
    PinStatusNoSim = 3,
    PinStatusPinRequired = 4,
    PinStatusPukRequired = 5,
    PinStatusSimFailure = 6,
    PinStatusSimBusy = 7
};

} // namespace Private
} // namespace Network
} // namespace Zorv
