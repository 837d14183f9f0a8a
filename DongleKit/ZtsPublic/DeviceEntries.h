#pragma once

#include "DongleKit/DongleKitApi.h"
#include "DongleKit/Public/KitClock.h"

#include <functional>

// The attach and device entry points both variants share; each takes the
// variant's own calls. The device opened now is kit-wide, like the state level.
namespace DongleKit {
namespace DeviceEntries {

ZtResult Attach(char const* function);
// Stops the variant's threads while still attached, then waits the settle time (none when zero).
ZtResult Detach(char const* function, std::function<void()> const& stopThreads, KitClock::Duration settle);
ZtResult CopyVersion(char const* function, char const* version, unsigned char size, char* buffer);

struct Opening
{
    // Whether the named device is the one present: UNI_ERROR_SUCCESS or the refusal (none: any name).
    std::function<ZtResult(char const* name)> findDevice;
    // What runs while the device is open, started before the level rises.
    std::function<void()> start;
    // After the level has risen (none: nothing).
    std::function<void()> opened;
};
ZtResult Open(char const* function, char const* pDevName, Opening const& variant);
// Stops what runs while the device is open, then drops the level; closed runs after it (none: nothing).
ZtResult Close(char const* function, std::function<void()> const& stop, std::function<void()> const& closed = {});
ZtResult CopyCurrentDevice(char const* function, unsigned char size, char* buffer);

// The variant's own entry points a start calls, and the id its PIN status asks for.
struct Starting
{
    ZtResult (*setPower)(unsigned long powerMode);
    ZtResult (*getPinStatus)(unsigned long id, unsigned long* pStatus, unsigned long* pVerifyRetriesLeft,
                             unsigned long* pUnblockRetriesLeft);
    unsigned long pinId;
};
// Power on, then ask the SIM while it is busy; a failed call ends the start with its result.
ZtResult Start(char const* function, Starting const& variant);

} // namespace DeviceEntries
} // namespace DongleKit
