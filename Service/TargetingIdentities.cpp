/*
 * Picks, by the technology of the main link, which of a device's identities are filled in; the
 * others stay empty strings.
 */
#include "Service/TargetingIdentities.h"

#include "Basis/System/Assert.h"

namespace Zorv {

TargetingIdentities TargetingIdentities::For(int technology, Network::DeviceInfo const& information)
{
    TargetingIdentities identities;
    switch (technology)
    {
    // No technology: returned before hasService is set, with everything empty.
    case 0:
        return identities;
    case Network::NETWORK_TECHNOLOGY_2g:
    case Network::NETWORK_TECHNOLOGY_3g:
    case Network::NETWORK_TECHNOLOGY_Lte:
        identities.imsi = information.imsi;
        identities.imei = information.imei;
        identities.iccid = information.iccid;
        identities.shortDeviceId =
            technology == Network::NETWORK_TECHNOLOGY_Lte ? information.GetShortDeviceId() : information.imsi;
        break;
    case Network::NETWORK_TECHNOLOGY_Wimax:
        // Works on a copy, so information keeps its colons: "00:1A:2B:3C:4D:5E" becomes
        // "001A2B3C4D5E".
        identities.mac = QString(information.macAddress).remove(':');
        identities.shortDeviceId = identities.mac;
        break;
    // Has service but gives no identity, so hasService cannot be taken to mean that a field is
    // filled.
    case Network::NETWORK_TECHNOLOGY_Cdma2000:
        break;
    default:
        UNEXPECTED_SWITCH_VALUE(technology);
    }
    identities.hasService = true;
    return identities;
}

} // namespace Zorv
