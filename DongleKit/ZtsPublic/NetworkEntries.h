#pragma once

#include "DongleKit/DongleKitApi.h"

#include <functional>

// The network-service entry points both variants share, around the variant's own calls.
namespace DongleKit {
namespace NetworkEntries {

// Refused below the online level and when started already; the start sets the service flag.
ZtResult StartService(char const* function, std::function<ZtResult()> const& start);
// Refused when not started; the stop clears the service flag.
ZtResult StopService(char const* function, std::function<void()> const& stop);
// A scan also needs the SIM ready.
ZtResult CheckScan();
// Mode 0 is automatic registration; any other goes to the variant's manual registration.
ZtResult SetRegistrationMode(char const* function, unsigned long mode, char const* pCode, unsigned long Status,
                             unsigned long dwAcT, std::function<ZtResult()> const& automatic,
                             std::function<ZtResult()> const& manual);

} // namespace NetworkEntries
} // namespace DongleKit
