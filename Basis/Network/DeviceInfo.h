#pragma once

#include "Basis/Communication/ProtocolMessage.h"
#include "Basis/Network/DeviceModel.h"
#include "Basis/Network/NetworkTechnology.h"

#include <QMap>
#include <QString>

namespace Zorv {
namespace Network {

// What one device supports, what it is, its versions and identities.
class DeviceInfo
{
public:
    NETWORK_TECHNOLOGIES supportedNetworkTechnologies;
    DEVICE_MODEL deviceModel = DEVICE_MODEL_Unknown;
    QString driverVersion;
    QString modelName;
    QString firmwareVersion;
    bool isEmulated = false;
    QString webGuiUrl;
    QString macAddress;
    QString imei;
    QString iccid;
    QString imsi;
    // Adapter id to display name: the adapters a fixed device can use.
    QMap<QString, QString> availableAdapters;
    QString currentAdapterId;
    bool isAdapterAutoSelected = false;

    // Keys the statistics and is the "deviceId" of every message.
    QString GetDeviceId() const;
    // Ten characters of the ICCID without its leading digits and its check digit.
    QString GetShortDeviceId() const;

    static Communication::ProtocolMessage& Serialize(Communication::ProtocolMessage& message, DeviceInfo const& value);
    static Communication::ProtocolMessage& Deserialize(Communication::ProtocolMessage& message, DeviceInfo& value);
};

} // namespace Network
} // namespace Zorv
