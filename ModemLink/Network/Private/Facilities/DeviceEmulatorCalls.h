#pragma once

#include "Basis/Communication/ProtocolMessage.h"
#include "Basis/Network/DeviceState.h"
#include "Basis/Network/NetworkTechnology.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace Zorv {
namespace Network {

// A technology bit set travels as one 32-bit integer; bits outside the
// enumeration pass unchanged.
inline Communication::ProtocolMessage& operator<<(Communication::ProtocolMessage& message,
                                                  NETWORK_TECHNOLOGIES const& value)
{
    return message << static_cast<int>(value);
}

inline Communication::ProtocolMessage& operator>>(Communication::ProtocolMessage& message, NETWORK_TECHNOLOGIES& value)
{
    int bits = 0;
    message >> bits;
    value = NETWORK_TECHNOLOGIES(QFlag(bits));
    return message;
}

namespace Private {
namespace Facilities {

// The arguments of an incoming call, in wire order.
enum class EmulatorArguments
{
    None,
    TwoTexts,
    Text,
    TextList,
    Bool,
    Int,
    Double,
    DeviceModel,
    ConnectionMode,
    RegistrationStatus,
    UssdStatus,
    NetworkTechnologies
};

// Which emulated device an incoming call reaches.
enum class EmulatedTarget
{
    MainDevice,
    WifiDevice,
    BothDevices
};

struct DeviceEmulatorCall
{
    QString name;
    EmulatorArguments arguments;
    EmulatedTarget target;
};

// The vocabulary of the device-emulator pipe in both directions.
class DeviceEmulatorCalls
{
public:
    static QString const PipeName;
    // Added to a property's name to make the call that sets it.
    static QString const ValueChangedSuffix;

    // Calls the service sends: the handshake request, then the one-way calls.
    static QString const InitializeConnection;
    static QString const RefreshConfiguration;
    static QString const SetMainState;
    static QString const SetWifiState;
    static QString const SetLedState;
    static QString const SetPasswordProtectionEnabled;
    static QString const SetPin;
    static QString const SetPinTries;
    static QString const SetPukTries;
    static QString const SetCardUnlockTries;
    static QString const MessagesLog;
    static QString const MessagesRawLog;
    static QStringList const& GetOutgoingCallNames();

    // The 84 calls the emulator sends, in catalogue order.
    static QList<DeviceEmulatorCall> const& GetIncomingCalls();
    // The incoming call of that exact name (letter case included), or null.
    static DeviceEmulatorCall const* FindIncomingCall(QString const& name);

    // A state as the pushes carry it: "Ready", "HardwareOff", ...
    static QString GetStateText(DEVICE_STATE state);
};

} // namespace Facilities
} // namespace Private
} // namespace Network
} // namespace Zorv
