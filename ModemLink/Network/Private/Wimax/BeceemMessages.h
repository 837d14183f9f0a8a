#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>

namespace Zorv {
namespace Network {
namespace Private {

// The proprietary messages exchanged with a Beceem chipset: packed
// little-endian records that begin with a 16-bit type and a 16-bit subtype.
class BeceemMessages
{
public:
    static constexpr uint16_t TYPE_DEVICE_INFO = 7;
    static constexpr uint16_t SUBTYPE_DEVICE_INFO = 1;
    static constexpr uint16_t TYPE_GPIO = 22;
    static constexpr uint16_t SUBTYPE_GPIO_WRITE = 1;
    static constexpr uint16_t SUBTYPE_LED_CONFIGURATION = 3;
    static constexpr uint16_t TYPE_PACKET_COUNTER = 24;
    static constexpr uint16_t SUBTYPE_PACKET_COUNTER = 2;
    static constexpr uint16_t TYPE_NETWORK_LAYER_CONTROL = 25;
    static constexpr uint16_t SUBTYPE_IP_REFRESH_INDICATION = 1;
    static constexpr uint16_t TYPE_SET_WIMAX_OPTIONS = 29;
    static constexpr uint16_t SUBTYPE_SET_WIMAX_OPTIONS = 1;
    static constexpr uint16_t SUBTYPE_SET_WIMAX_OPTIONS_RESP = 1;

    static constexpr uint64_t RECEIVED_PACKETS_COUNTER = 1670;
    static constexpr uint64_t TRANSMITTED_PACKETS_COUNTER = 1669;

    // The longest message any reader here reads, the device-information
    // answer up to its MAC address; a received message is copied no further,
    // whatever length the library states.
    static constexpr int LONGEST_READ_BYTES = 218;

    // What the device reads of the chipset's device-information answer.
    struct DeviceInformation
    {
        QString driverVersion;
        QString firmwareVersion;
        unsigned char macAddress[6];
    };

    static QByteArray MakeDeviceInfoRequest();
    static QByteArray MakeGpioWrite(uint32_t gpio, uint32_t value);
    static QByteArray MakeLedConfiguration(bool mode);
    static QByteArray MakePacketCounterRequest(uint64_t counterId);
    // Switches the chipset to the split EAP supplicant mode.
    static QByteArray MakeSplitEapOptionsRequest();

    // False for a message too short for its type and subtype.
    static bool ReadHeader(QByteArray const& message, int16_t& type, uint16_t& subtype);
    // False when the message is shorter than the fields read.
    static bool ReadDeviceInformation(QByteArray const& message, DeviceInformation& information);
    static bool ReadPacketCounter(QByteArray const& message, uint64_t& counterId, uint64_t& value);
    static bool ReadOptionsStatus(QByteArray const& message, uint64_t& status);
};

} // namespace Private
} // namespace Network
} // namespace Zorv
