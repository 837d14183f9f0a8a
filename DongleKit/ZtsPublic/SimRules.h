#pragma once

#include "DongleKit/DongleKitApi.h"

// What both variants share about the SIM: its status values, what a start
// makes of them, and which PIN and PUK texts may reach the modem.
namespace DongleKit {

enum SimStatus
{
    kSimStatusUnknown = 0,
    kSimStatusReadyProtected = 1,
    kSimStatusReady = 2,
    kSimStatusNoSim = 3,
    kSimStatusPinRequired = 4,
    kSimStatusPukRequired = 5,
    kSimStatusFailure = 6,
    kSimStatusBusy = 7,
    kSimStatusInvalid = 8
};

// The start's result for a SIM status that is not busy.
ZtResult StartResultOfSimStatus(unsigned long status);

// A PIN has 4 to 8 digits and a PUK 8: anything else never reaches the modem.
bool IsPinText(char const* value);
bool IsPukText(char const* value);

} // namespace DongleKit
