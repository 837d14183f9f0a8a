/*
 * Holds what modem controllers have in common whatever their protocol: the host address, the move
 * of that address to where a host name resolves, the polling log and the table of property keys. A
 * concrete controller supplies GetHostName and IsAddressValid, and PerformHostResolution calls
 * both before it stores a new address. The address is read and written only under lock_, while
 * name resolution and the address check run with the lock free. The key table turns a
 * PROPERTY_KIND into its text and also serves as the filter for polled properties.
 */
#include "ModemLink/Network/Private/HttpBased/Facilities/HttpBasedCommandController.h"

#include "Basis/System/Assert.h"
#include "Basis/System/HttpUtils.h"
#include "Basis/System/Logger.h"
#include "Basis/System/Type.h"

#include <typeinfo>

namespace Zorv {
namespace Network {
namespace Private {
namespace Facilities {

namespace {

// Indexed by PROPERTY_KIND.
char const* const PropertyNames[] = {"InterfaceType",
                                     "MAC",
                                     "DeviceName",
                                     "RfVersion",
                                     "AsicVersion",
                                     "FirmwareVersion",
                                     "State",
                                     "NetworkName",
                                     "NSPID",
                                     "ConnectedTime",
                                     "BSID",
                                     "CenterFreq",
                                     "CINR",
                                     "RSSI",
                                     "TxPWR",
                                     "ReceivedBytes",
                                     "SentBytes",
                                     "IP",
                                     "DefaultGateway",
                                     "NextConnectTime",
                                     "SessionID",
                                     "IsReadyForUpdate",
                                     "UpdateState",
                                     "UpdateProgress",
                                     "3GPP.IMEI",
                                     "3GPP.UICC-ID",
                                     "3GPP.IMSI",
                                     "3GPP.CGI",
                                     "3GPP.CenterFreq",
                                     "3GPP.SINR",
                                     "3GPP.RSSI",
                                     "3GPP.RSRP",
                                     "3GPP.RSRQ",
                                     "3GPP.TxPWR",
                                     "3GPP.SPN",
                                     "3GPP.PLMN",
                                     "BatteryState",
                                     "BatteryLevel",
                                     "WifiSecurityMode",
                                     "WebGuiUrl",
                                     "ConnectingPhase",
                                     "SupportsConnectDisabling",
                                     "SupportsReadyToConnect",
                                     "PinTries",
                                     "PukTries",
                                     "PinEnabled",
                                     "Supports2g3g",
                                     "SupportsLte",
                                     "ConnectionMode",
                                     "ConnectionModePreference",
                                     "NewSmsAvailable",
                                     "IsRoaming",
                                     "IsAutoNetworkSelection"};

int const PropertyNameCount = int(sizeof(PropertyNames) / sizeof(PropertyNames[0]));
// The last kind is 52, so the table needs 53 entries. This catches a missing or extra key but not
// two swapped ones, so the order has to be kept by hand.
static_assert(PropertyNameCount == PROPERTY_KIND_IsAutoNetworkSelection + 1, "one key per property kind");

} // namespace

// The resolver starts as the real name lookup. The host address stays empty here, and a concrete
// controller sets its default in its own constructor.
HttpBasedCommandController::HttpBasedCommandController(PollingLogDelegate const& pollingLog)
    : pollingLog_(pollingLog), resolver_(&System::HttpUtils::ResolveHost)
{
}

HttpBasedCommandController::~HttpBasedCommandController() = default;

void HttpBasedCommandController::LogPolling(QString const& title, QString const& content)
{
    // A controller may be built without a polling log, in which case the entry is dropped.
    if (!pollingLog_.IsEmpty())
        pollingLog_(title, content);
}

QString HttpBasedCommandController::GetHostAddress() const
{
    System::CriticalSectionLock guard(lock_);
    // The copy is made while the guard is still held, so the caller gets its own string and needs
    // no lock to use it.
    return hostAddress_;
}

void HttpBasedCommandController::SetHostAddress(QString const& address)
{
    System::CriticalSectionLock guard(lock_);
    hostAddress_ = address;
}

void HttpBasedCommandController::PerformHostResolution(System::HttpTimeouts const& timeouts)
{
    // An empty name ends the method before the resolver is called, which is how a controller opts
    // out.
    QString const hostName = GetHostName();
    if (hostName.isEmpty())
        return;
    QString const resolved = resolver_(hostName);
    // A failed lookup keeps the present address, and an unchanged one skips the check and its
    // request.
    if (resolved.isEmpty() || resolved == GetHostAddress())
        return;

    // No request is made under the lock: a concurrent SetHostAddress in
    // between is overwritten.
    LOG_INFO(GetShortName() << ": trying to change host address to " << resolved);
    // The check has to pass before the address is stored, because other threads build their
    // request URLs from it as soon as it is set.
    if (!IsAddressValid(resolved, timeouts))
        return;
    LOG_INFO(GetShortName() << ": changed host address to " << resolved);
    SetHostAddress(resolved);
}

void HttpBasedCommandController::SetHostResolver(HostResolver const& resolver)
{
    // This is stored without the lock, so it has to be set before other threads start using the
    // controller.
    resolver_ = resolver;
}

QString HttpBasedCommandController::GetPropertyName(PROPERTY_KIND kind)
{
    if (kind < 0 || kind >= PropertyNameCount)
        UNEXPECTED_SWITCH_VALUE(kind);
    return QString::fromLatin1(PropertyNames[kind]);
}

// Walks the table instead of the input, so the result never has more than 53 keys however many the
// modem sends.
System::PlainTextProperties HttpBasedCommandController::KeepKnownProperties(
    System::PlainTextProperties const& properties)
{
    System::PlainTextProperties known;
    for (int kind = 0; kind < PropertyNameCount; ++kind)
    {
        QString const name = QString::fromLatin1(PropertyNames[kind]);
        // Presence is tested, not the value, so a known key with an empty value is kept and an
        // absent one is not invented.
        if (properties.Contains(name))
            known.Merge(name, properties.GetString(name, QString()));
    }
    return known;
}

QString HttpBasedCommandController::GetShortName() const
{
    // Since the class is polymorphic, typeid gives the concrete type of the object. Within a
    // constructor or destructor it would give the class being built or torn down instead.
    return System::Type::GetShortName(typeid(*this));
}

} // namespace Facilities
} // namespace Private
} // namespace Network
} // namespace Zorv
