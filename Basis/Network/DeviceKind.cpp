#include "Basis/Network/DeviceKind.h"

#include "Basis/Network/EnumNames.h"

namespace Zorv {
namespace Network {

namespace {
char const* const deviceKindNames[] = {
    "DEVICE_KIND_Null",    "DEVICE_KIND_Emulated", "DEVICE_KIND_EmulatedWifi", "DEVICE_KIND_Intel",
    "DEVICE_KIND_Beceem",  "DEVICE_KIND_Samsung",  "DEVICE_KIND_HttpBased",    "DEVICE_KIND_ComPort",
    "DEVICE_KIND_Wlan",    "DEVICE_KIND_Muroc",    "DEVICE_KIND_Airport",      "DEVICE_KIND_Mbn",
    "DEVICE_KIND_Ethernet", "DEVICE_KIND_Sierra",  "DEVICE_KIND_Vad"};
}

QString DeviceKindHelper::ToString(DEVICE_KIND kind)
{
    return Private::LenientName(deviceKindNames, kind, "unknown");
}

bool DeviceKindHelper::IsMainDeviceKind(DEVICE_KIND kind)
{
    switch (kind)
    {
    case DEVICE_KIND_Emulated:
    case DEVICE_KIND_Intel:
    case DEVICE_KIND_Beceem:
    case DEVICE_KIND_Samsung:
    case DEVICE_KIND_HttpBased:
    case DEVICE_KIND_ComPort:
    case DEVICE_KIND_Mbn:
    case DEVICE_KIND_Sierra:
    case DEVICE_KIND_Vad:
        return true;
    default:
        return false;
    }
}

bool DeviceKindHelper::IsWifiDeviceKind(DEVICE_KIND kind)
{
    switch (kind)
    {
    case DEVICE_KIND_EmulatedWifi:
    case DEVICE_KIND_Wlan:
    case DEVICE_KIND_Muroc:
    case DEVICE_KIND_Airport:
        return true;
    default:
        return false;
    }
}

bool DeviceKindHelper::IsFixedDeviceKind(DEVICE_KIND kind)
{
    return kind == DEVICE_KIND_Ethernet;
}

} // namespace Network
} // namespace Zorv
