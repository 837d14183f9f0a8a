#include "ModemLink/Network/Private/Wimax/BeceemMessages.h"

#include <QStringList>
#include <QtEndian>
#include <cstring>

namespace Zorv {
namespace Network {
namespace Private {

namespace {

constexpr int HEADER_SIZE = 4;
constexpr int GPIO_WRITE_SIZE = 12;
constexpr int LED_CONFIGURATION_SIZE = 24;
constexpr int PACKET_COUNTER_REQUEST_SIZE = 62;
constexpr int OPTIONS_REQUEST_SIZE = 13;

// Fields of the chipset's answers.
constexpr int FIRMWARE_PARTS_AT = 4;
constexpr int DRIVER_VERSION_AT = 28;
constexpr int MAC_ADDRESS_AT = 212;
constexpr int DEVICE_INFORMATION_SIZE = MAC_ADDRESS_AT + 6;
static_assert(DEVICE_INFORMATION_SIZE == BeceemMessages::LONGEST_READ_BYTES, "the longest message read");
constexpr int COUNTER_ID_AT = 4;
constexpr int COUNTER_VALUE_AT = 54;
constexpr int OPTIONS_STATUS_AT = 5;

constexpr unsigned char SPLIT_EAP_OPTION = 0x10;

QByteArray MakeMessage(int size, uint16_t type, uint16_t subtype)
{
    QByteArray message(size, '\0');
    qToLittleEndian<quint16>(type, message.data());
    qToLittleEndian<quint16>(subtype, message.data() + 2);
    return message;
}

template <typename T>
T ReadAt(QByteArray const& message, int offset)
{
    return qFromLittleEndian<T>(message.constData() + offset);
}

} // namespace

QByteArray BeceemMessages::MakeDeviceInfoRequest()
{
    return MakeMessage(HEADER_SIZE, TYPE_DEVICE_INFO, SUBTYPE_DEVICE_INFO);
}

QByteArray BeceemMessages::MakeGpioWrite(uint32_t gpio, uint32_t value)
{
    QByteArray message = MakeMessage(GPIO_WRITE_SIZE, TYPE_GPIO, SUBTYPE_GPIO_WRITE);
    qToLittleEndian<quint32>(gpio, message.data() + 4);
    qToLittleEndian<quint32>(value, message.data() + 8);
    return message;
}

QByteArray BeceemMessages::MakeLedConfiguration(bool mode)
{
    QByteArray message = MakeMessage(LED_CONFIGURATION_SIZE, TYPE_GPIO, SUBTYPE_LED_CONFIGURATION);
    unsigned char const on = mode ? 1 : 0;
    unsigned char const settings[12] = {0x81,
                                        static_cast<unsigned char>(4 * on),
                                        static_cast<unsigned char>(2 * on),
                                        static_cast<unsigned char>(mode ? 0x7F : 0x82),
                                        0,
                                        0,
                                        static_cast<unsigned char>(mode ? 0x7F : 0x83),
                                        0,
                                        0,
                                        static_cast<unsigned char>(mode ? 0x7F : 0x84),
                                        0,
                                        0};
    std::memcpy(message.data() + 12, settings, sizeof settings);
    return message;
}

QByteArray BeceemMessages::MakePacketCounterRequest(uint64_t counterId)
{
    QByteArray message = MakeMessage(PACKET_COUNTER_REQUEST_SIZE, TYPE_PACKET_COUNTER, SUBTYPE_PACKET_COUNTER);
    qToLittleEndian<quint64>(counterId, message.data() + COUNTER_ID_AT);
    return message;
}

QByteArray BeceemMessages::MakeSplitEapOptionsRequest()
{
    QByteArray message = MakeMessage(OPTIONS_REQUEST_SIZE, TYPE_SET_WIMAX_OPTIONS, SUBTYPE_SET_WIMAX_OPTIONS);
    message[4] = static_cast<char>(SPLIT_EAP_OPTION);
    qToLittleEndian<quint64>(1, message.data() + 5);
    return message;
}

bool BeceemMessages::ReadHeader(QByteArray const& message, int16_t& type, uint16_t& subtype)
{
    if (message.size() < HEADER_SIZE)
        return false;
    type = ReadAt<qint16>(message, 0);
    subtype = ReadAt<quint16>(message, 2);
    return true;
}

bool BeceemMessages::ReadDeviceInformation(QByteArray const& message, DeviceInformation& information)
{
    if (message.size() < DEVICE_INFORMATION_SIZE)
        return false;
    QStringList parts;
    for (int part = 0; part < 3; ++part)
        parts << QString::number(ReadAt<quint64>(message, FIRMWARE_PARTS_AT + 8 * part));
    information.firmwareVersion = parts.join('.');
    // The text ends at its NUL or, without one, where the MAC address begins.
    QByteArray const field = message.mid(DRIVER_VERSION_AT, MAC_ADDRESS_AT - DRIVER_VERSION_AT);
    int const end = field.indexOf('\0');
    information.driverVersion = QString::fromLatin1(end >= 0 ? field.left(end) : field);
    std::memcpy(information.macAddress, message.constData() + MAC_ADDRESS_AT, sizeof information.macAddress);
    return true;
}

bool BeceemMessages::ReadPacketCounter(QByteArray const& message, uint64_t& counterId, uint64_t& value)
{
    if (message.size() < COUNTER_VALUE_AT + 8)
        return false;
    counterId = ReadAt<quint64>(message, COUNTER_ID_AT);
    value = ReadAt<quint64>(message, COUNTER_VALUE_AT);
    return true;
}

bool BeceemMessages::ReadOptionsStatus(QByteArray const& message, uint64_t& status)
{
    if (message.size() < OPTIONS_STATUS_AT + 8)
        return false;
    status = ReadAt<quint64>(message, OPTIONS_STATUS_AT);
    return true;
}

} // namespace Private
} // namespace Network
} // namespace Zorv
