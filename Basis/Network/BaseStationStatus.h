#pragma once

#include "Basis/Communication/ProtocolMessage.h"
#include "Basis/Network/NetworkTechnology.h"

#include <QString>

namespace Zorv {
namespace Network {

// The network-status server's view of the serving base station, with the
// identities and radio measurements of the request that obtained it.
class BaseStationStatus
{
public:
    NETWORK_TECHNOLOGY networkTechnology = NETWORK_TECHNOLOGY(0);
    QString macAddress;
    QString imei;
    QString iccid;
    QString imsi;
    double referenceSignalQuality = 0.0;
    int referenceSignalStrength = 0;
    QString baseStationId;
    int signalQuality = 0;
    int signalStrength = 0;
    double transmitPower = 0.0;
    // From the server's answer; -1 while no status is known.
    int status = -1;
    int cinrMinDl = 10;
    int cinrMaxDl = 20;
    int utilRateDl = 80;

    static Communication::ProtocolMessage& Serialize(Communication::ProtocolMessage& message,
                                                     BaseStationStatus const& value);
    static Communication::ProtocolMessage& Deserialize(Communication::ProtocolMessage& message,
                                                       BaseStationStatus& value);
};

} // namespace Network
} // namespace Zorv
