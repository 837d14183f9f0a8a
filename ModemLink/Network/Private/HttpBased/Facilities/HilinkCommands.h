#pragma once

#include "Basis/Network/DeviceConnectionMode.h"
#include "Basis/System/HttpTimeouts.h"

#include <QString>

namespace Zorv {
namespace Network {
namespace Private {
namespace Facilities {

class HilinkRequests;

// The connection, PIN, mode and operator commands of a HiLink modem. Each is
// one "request" document, sent with a login when the modem asks for one;
// texts of the caller are escaped inside it.
class HilinkCommands
{
public:
    explicit HilinkCommands(HilinkRequests& requests) : requests_(requests) {}

    bool TryStartConnecting(System::HttpTimeouts const& timeouts);
    bool TryStartDisconnecting(System::HttpTimeouts const& timeouts);
    // A PIN or PUK of the wrong form is refused without a request.
    bool TryEnterPassword(System::HttpTimeouts const& timeouts, QString const& pin);
    bool TryEnablePassword(System::HttpTimeouts const& timeouts, QString const& pin);
    bool TryDisablePassword(System::HttpTimeouts const& timeouts, QString const& pin);
    bool TryChangePassword(System::HttpTimeouts const& timeouts, QString const& oldPin, QString const& newPin);
    bool TryResetPassword(System::HttpTimeouts const& timeouts, QString const& puk, QString const& newPin);
    // Unknown: false without a request; outside the enumeration: throws int 0 after the report.
    bool TrySetConnectionModePreference(System::HttpTimeouts const& timeouts,
                                        DEVICE_CONNECTION_MODE_PREFERENCE preference);
    bool TrySelectNetwork(System::HttpTimeouts const& timeouts, unsigned int networkCode,
                          unsigned int radioTechnology);
    bool TrySetAutoNetworkSelection(System::HttpTimeouts const& timeouts);

private:
    bool OperatePin(System::HttpTimeouts const& timeouts, int operateType, QString const& currentPin,
                    QString const& newPin, QString const& puk, QString const& name);

    HilinkRequests& requests_;
};

} // namespace Facilities
} // namespace Private
} // namespace Network
} // namespace Zorv
