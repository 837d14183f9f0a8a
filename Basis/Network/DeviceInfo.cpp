#include "Basis/Network/DeviceInfo.h"

namespace Zorv {
namespace Network {

using Communication::ProtocolMessage;

QString DeviceInfo::GetDeviceId() const
{
    QString id;
    bool const hasMacIdentity = supportedNetworkTechnologies &
                                (NETWORK_TECHNOLOGY_Wimax | NETWORK_TECHNOLOGY_Wifi | NETWORK_TECHNOLOGY_Ethernet);
    bool const hasSimIdentity =
        supportedNetworkTechnologies & (NETWORK_TECHNOLOGY_Lte | NETWORK_TECHNOLOGY_2g | NETWORK_TECHNOLOGY_3g);
    if (hasMacIdentity)
        id += macAddress;
    if (hasSimIdentity)
    {
        if (hasMacIdentity)
            id += ' ';
        id += imei + ' ' + iccid + ' ' + imsi;
    }
    return id;
}

QString DeviceInfo::GetShortDeviceId() const
{
    if (iccid.length() == 20)
        return iccid.mid(9, 10);
    if (iccid.length() == 19)
        return iccid.mid(8, 10);
    return iccid;
}

ProtocolMessage& DeviceInfo::Serialize(ProtocolMessage& message, DeviceInfo const& value)
{
    return message << static_cast<int>(value.supportedNetworkTechnologies) << value.deviceModel
                   << value.driverVersion << value.modelName << value.firmwareVersion << value.isEmulated
                   << value.webGuiUrl << value.macAddress << value.imei << value.iccid << value.imsi
                   << value.availableAdapters << value.currentAdapterId << value.isAdapterAutoSelected;
}

ProtocolMessage& DeviceInfo::Deserialize(ProtocolMessage& message, DeviceInfo& value)
{
    int technologies = 0;
    message >> technologies;
    value.supportedNetworkTechnologies = NETWORK_TECHNOLOGIES(technologies);
    return message >> value.deviceModel >> value.driverVersion >> value.modelName >> value.firmwareVersion >>
           value.isEmulated >> value.webGuiUrl >> value.macAddress >> value.imei >> value.iccid >> value.imsi >>
           value.availableAdapters >> value.currentAdapterId >> value.isAdapterAutoSelected;
}

} // namespace Network
} // namespace Zorv
