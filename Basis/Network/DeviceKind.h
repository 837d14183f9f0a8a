#pragma once

#include <QString>

namespace Zorv {
namespace Network {

// The device implementation; each kind belongs to one class: main, Wi-Fi or fixed.
enum DEVICE_KIND : int
{
    DEVICE_KIND_Null = 0,
    DEVICE_KIND_Emulated = 1,
    DEVICE_KIND_EmulatedWifi = 2,
    DEVICE_KIND_Intel = 3,
    DEVICE_KIND_Beceem = 4,
    DEVICE_KIND_Samsung = 5,
    DEVICE_KIND_HttpBased = 6,
    DEVICE_KIND_ComPort = 7,
    DEVICE_KIND_Wlan = 8,
    DEVICE_KIND_Muroc = 9,
    DEVICE_KIND_Airport = 10,
    DEVICE_KIND_Mbn = 11,
    DEVICE_KIND_Ethernet = 12,
    DEVICE_KIND_Sierra = 13,
    DEVICE_KIND_Vad = 14
};

class DeviceKindHelper
{
public:
    // "unknown" for a value outside the enumeration, without a report.
    static QString ToString(DEVICE_KIND kind);
    static bool IsMainDeviceKind(DEVICE_KIND kind);
    static bool IsWifiDeviceKind(DEVICE_KIND kind);
    static bool IsFixedDeviceKind(DEVICE_KIND kind);
};

} // namespace Network
} // namespace Zorv
