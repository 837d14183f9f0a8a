#include "Basis/Network/BaseStationStatus.h"

namespace Zorv {
namespace Network {

using Communication::ProtocolMessage;

ProtocolMessage& BaseStationStatus::Serialize(ProtocolMessage& message, BaseStationStatus const& value)
{
    return message << value.networkTechnology << value.macAddress << value.imei << value.iccid << value.imsi
                   << value.referenceSignalQuality << value.referenceSignalStrength << value.baseStationId
                   << value.signalQuality << value.signalStrength << value.transmitPower << value.status
                   << value.cinrMinDl << value.cinrMaxDl << value.utilRateDl;
}

ProtocolMessage& BaseStationStatus::Deserialize(ProtocolMessage& message, BaseStationStatus& value)
{
    return message >> value.networkTechnology >> value.macAddress >> value.imei >> value.iccid >> value.imsi >>
           value.referenceSignalQuality >> value.referenceSignalStrength >> value.baseStationId >>
           value.signalQuality >> value.signalStrength >> value.transmitPower >> value.status >> value.cinrMinDl >>
           value.cinrMaxDl >> value.utilRateDl;
}

} // namespace Network
} // namespace Zorv
