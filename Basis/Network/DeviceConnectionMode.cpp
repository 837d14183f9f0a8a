#include "Basis/Network/DeviceConnectionMode.h"

#include "Basis/Network/EnumNames.h"

#include <iterator>

namespace Zorv {
namespace Network {

namespace {

char const* const modeNames[] = {"DEVICE_CONNECTION_MODE_Unknown",  "DEVICE_CONNECTION_MODE_NoService",
                                 "DEVICE_CONNECTION_MODE_LimitedService", "DEVICE_CONNECTION_MODE_Gsm",
                                 "DEVICE_CONNECTION_MODE_Gprs",     "DEVICE_CONNECTION_MODE_Edge",
                                 "DEVICE_CONNECTION_MODE_Umts",     "DEVICE_CONNECTION_MODE_Hsdpa",
                                 "DEVICE_CONNECTION_MODE_Hsupa",    "DEVICE_CONNECTION_MODE_Hspa",
                                 "DEVICE_CONNECTION_MODE_HspaPlus", "DEVICE_CONNECTION_MODE_Lte",
                                 "DEVICE_CONNECTION_MODE_Wimax",    "DEVICE_CONNECTION_MODE_Cdma2000",
                                 "DEVICE_CONNECTION_MODE_Wifi",     "DEVICE_CONNECTION_MODE_Ethernet"};

char const* const preferenceNames[] = {
    "DEVICE_CONNECTION_MODE_PREFERENCE_Unknown",     "DEVICE_CONNECTION_MODE_PREFERENCE_2gOnly",
    "DEVICE_CONNECTION_MODE_PREFERENCE_3gOnly",      "DEVICE_CONNECTION_MODE_PREFERENCE_LteOnly",
    "DEVICE_CONNECTION_MODE_PREFERENCE_2gPreferred", "DEVICE_CONNECTION_MODE_PREFERENCE_3gPreferred",
    "DEVICE_CONNECTION_MODE_PREFERENCE_LtePreferred"};

int const technologies[] = {0,
                            0,
                            0,
                            NETWORK_TECHNOLOGY_2g,
                            NETWORK_TECHNOLOGY_2g,
                            NETWORK_TECHNOLOGY_2g,
                            NETWORK_TECHNOLOGY_3g,
                            NETWORK_TECHNOLOGY_3g,
                            NETWORK_TECHNOLOGY_3g,
                            NETWORK_TECHNOLOGY_3g,
                            NETWORK_TECHNOLOGY_3g,
                            NETWORK_TECHNOLOGY_Lte,
                            NETWORK_TECHNOLOGY_Wimax,
                            NETWORK_TECHNOLOGY_Cdma2000,
                            NETWORK_TECHNOLOGY_Wifi,
                            NETWORK_TECHNOLOGY_Ethernet};

} // namespace

QString DeviceConnectionModeHelper::DEVICE_CONNECTION_MODE_ToString(DEVICE_CONNECTION_MODE mode)
{
    return Private::StrictName(modeNames, mode);
}

QString DeviceConnectionModeHelper::DEVICE_CONNECTION_MODE_PREFERENCE_ToString(
    DEVICE_CONNECTION_MODE_PREFERENCE preference)
{
    return Private::StrictName(preferenceNames, preference);
}

NETWORK_TECHNOLOGY DeviceConnectionModeHelper::DEVICE_CONNECTION_MODE_To_NETWORK_TECHNOLOGY(DEVICE_CONNECTION_MODE mode)
{
    if (mode < 0 || mode >= static_cast<int>(std::size(technologies)))
        UNEXPECTED_SWITCH_VALUE(mode);
    return static_cast<NETWORK_TECHNOLOGY>(technologies[mode]);
}

} // namespace Network
} // namespace Zorv
