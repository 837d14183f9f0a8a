#pragma once

#include "Basis/Network/DeviceInfo.h"
#include "Basis/Network/NetworkTechnology.h"

#include <QString>

namespace Zorv {

// The subscriber and device identities the update server is told, by the
// technology of the main link: a link without service tells none.
struct TargetingIdentities
{
    QString imsi;
    QString imei;
    QString iccid;
    QString mac;
    QString shortDeviceId;
    bool hasService = false;

    // Throws the integer 0 after the assertion report for Wi-Fi, Ethernet and
    // values outside the enumeration.
    static TargetingIdentities For(int technology, Network::DeviceInfo const& information);
};

} // namespace Zorv
