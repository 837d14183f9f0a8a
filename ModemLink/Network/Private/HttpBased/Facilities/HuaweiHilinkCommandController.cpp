/*
 * Adapts the common controller interface to the HiLink helpers: polling, commands, network list
 * and SMS each have an object of their own, and this class passes calls on with their results
 * unchanged. The helpers are all built on the one requests_ object, which in turn is given this
 * controller. Operations that the interface lacks return false without any request. The host
 * address starts at the default, and host resolution cannot move it because the address check
 * refuses everything.
 */
#include "ModemLink/Network/Private/HttpBased/Facilities/HuaweiHilinkCommandController.h"

namespace Zorv {
namespace Network {
namespace Private {
namespace Facilities {

char const* const HuaweiHilinkCommandController::DEFAULT_HOST_ADDRESS = "192.168.1.1";
// Because the name is not empty, PerformHostResolution does call the resolver before the result is
// refused.
char const* const HuaweiHilinkCommandController::HOST_NAME = "hilink.lan";

// The base is complete by the time requests_ receives this object. Members are built in the order
// of their declaration, so requests_ has to stay declared before the helpers that take it; sms_
// keeps a reference to it for its whole life.
HuaweiHilinkCommandController::HuaweiHilinkCommandController(PollingLogDelegate const& pollingLog)
    : HttpBasedCommandController(pollingLog),
      requests_(*this),
      poll_(*this, requests_),
      commands_(requests_),
      networkList_(requests_),
      sms_(requests_)
{
    SetHostAddress(DEFAULT_HOST_ADDRESS);
}

HuaweiHilinkCommandController::~HuaweiHilinkCommandController() = default;

bool HuaweiHilinkCommandController::TryFetchPolledProperties(System::PlainTextProperties& properties,
                                                             System::HttpTimeouts const& timeouts,
                                                             bool reportFailures)
{
    return poll_.TryFetchPolledProperties(properties, timeouts, reportFailures);
}

// The interface has no firmware, radio, relaxation or card-lock command.
bool HuaweiHilinkCommandController::TryStartFirmwareUpdate(System::HttpTimeouts const&)
{
    // False here means unsupported, and a caller cannot tell it from a command that the modem
    // refused.
    return false;
}

bool HuaweiHilinkCommandController::TryTurnOn(System::HttpTimeouts const&)
{
    return false;
}

bool HuaweiHilinkCommandController::TryTurnOff(System::HttpTimeouts const&)
{
    return false;
}

bool HuaweiHilinkCommandController::TryEnableRelaxation(System::HttpTimeouts const&)
{
    return false;
}

bool HuaweiHilinkCommandController::TryDisableRelaxation(System::HttpTimeouts const&)
{
    return false;
}

bool HuaweiHilinkCommandController::TryEnterCardUnlockCode(System::HttpTimeouts const&, QString)
{
    return false;
}

bool HuaweiHilinkCommandController::TryStartConnecting(System::HttpTimeouts const& timeouts)
{
    return commands_.TryStartConnecting(timeouts);
}

bool HuaweiHilinkCommandController::TryStartDisconnecting(System::HttpTimeouts const& timeouts)
{
    return commands_.TryStartDisconnecting(timeouts);
}

bool HuaweiHilinkCommandController::TryEnterPassword(System::HttpTimeouts const& timeouts, QString code)
{
    return commands_.TryEnterPassword(timeouts, code);
}

bool HuaweiHilinkCommandController::TryResetPassword(System::HttpTimeouts const& timeouts, QString puk,
                                                     QString newPin)
{
    // Both codes are plain strings, so swapping the PUK and the new PIN would compile. The order
    // must match the one in which the device passes them.
    return commands_.TryResetPassword(timeouts, puk, newPin);
}

bool HuaweiHilinkCommandController::TryChangePassword(System::HttpTimeouts const& timeouts, QString oldPin,
                                                      QString newPin)
{
    return commands_.TryChangePassword(timeouts, oldPin, newPin);
}

bool HuaweiHilinkCommandController::TryEnablePassword(System::HttpTimeouts const& timeouts, QString code)
{
    return commands_.TryEnablePassword(timeouts, code);
}

bool HuaweiHilinkCommandController::TryDisablePassword(System::HttpTimeouts const& timeouts, QString code)
{
    return commands_.TryDisablePassword(timeouts, code);
}

bool HuaweiHilinkCommandController::TrySetConnectionModePreference(System::HttpTimeouts const& timeouts,
                                                                   DEVICE_CONNECTION_MODE_PREFERENCE preference)
{
    return commands_.TrySetConnectionModePreference(timeouts, preference);
}

bool HuaweiHilinkCommandController::TrySendSms(System::HttpTimeouts const& timeouts,
                                               QSharedPointer<Messages::OutgoingSmsMessage> message)
{
    // The result is true only once the modem reports the message sent, so the call can last
    // through several status reads with a wait between them.
    return sms_.TrySendSms(timeouts, message);
}

bool HuaweiHilinkCommandController::TryReadSmses(System::HttpTimeouts const& timeouts,
                                                 QList<QSharedPointer<Messages::IncomingSimpleSmsMessage>>& messages)
{
    // A false result may still leave messages in the list, namely those taken before a page
    // failed. They have been marked read on the modem, so a caller that dropped them would not get
    // them again as unread.
    return sms_.TryReadSmses(timeouts, messages);
}

void HuaweiHilinkCommandController::TraceLastContent()
{
    poll_.TraceLastContent();
}

bool HuaweiHilinkCommandController::TryRetrieveNetworkList(System::HttpTimeouts const& timeouts,
                                                           QList<NetworkInfo>& networks)
{
    return networkList_.TryRetrieveNetworkList(timeouts, networks);
}

bool HuaweiHilinkCommandController::TrySelectNetwork(System::HttpTimeouts const& timeouts, unsigned int networkCode,
                                                     unsigned int radioTechnology)
{
    // The two numbers are the pair that a NetworkInfo entry carries. The code is the country and
    // network digits run together, so 250 and 01 give 25001.
    return commands_.TrySelectNetwork(timeouts, networkCode, radioTechnology);
}

bool HuaweiHilinkCommandController::TrySetAutoNetworkSelection(System::HttpTimeouts const& timeouts)
{
    return commands_.TrySetAutoNetworkSelection(timeouts);
}

QString HuaweiHilinkCommandController::GetHostName() const
{
    return HOST_NAME;
}

bool HuaweiHilinkCommandController::IsAddressValid(QString const&, System::HttpTimeouts const&) const
{
    // PerformHostResolution reaches this only when the name resolves to something other than the
    // present address, and the refusal keeps that address. A direct SetHostAddress call does not
    // pass through here.
    return false;
}

} // namespace Facilities
} // namespace Private
} // namespace Network
} // namespace Zorv
