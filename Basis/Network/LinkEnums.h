#pragma once

namespace Zorv {
namespace Network {

// Enumerations of a link's registration, SIM protection and quality; no text forms.

enum DEVICE_REGISTRATION_STATUS : int
{
    DEVICE_REGISTRATION_STATUS_Unknown = 0,
    DEVICE_REGISTRATION_STATUS_NotRegistered = 1,
    DEVICE_REGISTRATION_STATUS_HomeNetwork = 2,
    DEVICE_REGISTRATION_STATUS_Searching = 3,
    DEVICE_REGISTRATION_STATUS_Denied = 4,
    DEVICE_REGISTRATION_STATUS_Roaming = 5
};

enum PASSWORD_PROTECTION_MODE : int
{
    PASSWORD_PROTECTION_MODE_Unknown = 0,
    PASSWORD_PROTECTION_MODE_On = 1,
    PASSWORD_PROTECTION_MODE_Off = 2
};

// The service meter's level.
enum SERVICE_LEVEL : int
{
    SERVICE_LEVEL_0 = 0,
    SERVICE_LEVEL_1 = 1,
    SERVICE_LEVEL_2 = 2,
    SERVICE_LEVEL_3 = 3,
    SERVICE_LEVEL_4 = 4,
    SERVICE_LEVEL_5 = 5
};

// The bars of the signal indicator.
enum SIGNAL_LEVEL : int
{
    SIGNAL_LEVEL_1 = 1,
    SIGNAL_LEVEL_2 = 2,
    SIGNAL_LEVEL_3 = 3,
    SIGNAL_LEVEL_4 = 4,
    SIGNAL_LEVEL_5 = 5
};

} // namespace Network
} // namespace Zorv
