#pragma once

#include "Basis/Network/NetworkTechnology.h"

#include <QString>

namespace Zorv {
namespace Network {

// The radio access mode of the current connection.
enum DEVICE_CONNECTION_MODE : int
{
    DEVICE_CONNECTION_MODE_Unknown = 0,
    DEVICE_CONNECTION_MODE_NoService = 1,
    DEVICE_CONNECTION_MODE_LimitedService = 2,
    DEVICE_CONNECTION_MODE_Gsm = 3,
    DEVICE_CONNECTION_MODE_Gprs = 4,
    DEVICE_CONNECTION_MODE_Edge = 5,
    DEVICE_CONNECTION_MODE_Umts = 6,
    DEVICE_CONNECTION_MODE_Hsdpa = 7,
    DEVICE_CONNECTION_MODE_Hsupa = 8,
    DEVICE_CONNECTION_MODE_Hspa = 9,
    DEVICE_CONNECTION_MODE_HspaPlus = 10,
    DEVICE_CONNECTION_MODE_Lte = 11,
    DEVICE_CONNECTION_MODE_Wimax = 12,
    DEVICE_CONNECTION_MODE_Cdma2000 = 13,
    DEVICE_CONNECTION_MODE_Wifi = 14,
    DEVICE_CONNECTION_MODE_Ethernet = 15
};

// The radio technology a modem is asked to prefer.
enum DEVICE_CONNECTION_MODE_PREFERENCE : int
{
    DEVICE_CONNECTION_MODE_PREFERENCE_Unknown = 0,
    DEVICE_CONNECTION_MODE_PREFERENCE_2gOnly = 1,
    DEVICE_CONNECTION_MODE_PREFERENCE_3gOnly = 2,
    DEVICE_CONNECTION_MODE_PREFERENCE_LteOnly = 3,
    DEVICE_CONNECTION_MODE_PREFERENCE_2gPreferred = 4,
    DEVICE_CONNECTION_MODE_PREFERENCE_3gPreferred = 5,
    DEVICE_CONNECTION_MODE_PREFERENCE_LtePreferred = 6
};

class DeviceConnectionModeHelper
{
public:
    static QString DEVICE_CONNECTION_MODE_ToString(DEVICE_CONNECTION_MODE mode);
    static QString DEVICE_CONNECTION_MODE_PREFERENCE_ToString(DEVICE_CONNECTION_MODE_PREFERENCE preference);
    // 0 for the modes without service.
    static NETWORK_TECHNOLOGY DEVICE_CONNECTION_MODE_To_NETWORK_TECHNOLOGY(DEVICE_CONNECTION_MODE mode);
};

} // namespace Network
} // namespace Zorv
