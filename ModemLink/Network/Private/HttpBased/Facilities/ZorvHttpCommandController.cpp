/*
 * Drives a modem that answers plain GET requests: /status returns its properties as text, and /cmd
 * carries out a named action and replies with OK. Polling replaces the caller's properties with
 * the parsed reply and keeps the raw text for TraceLastContent. Commands go through Command to
 * DoHttpCmd, which turns HTTP failures and other replies into false. Before host resolution may
 * move the address, IsAddressValid demands a route through a supported USB modem and then a status
 * reply that names a device and its state.
 */
#include "ModemLink/Network/Private/HttpBased/Facilities/ZorvHttpCommandController.h"

#include "Basis/Network/NetworkInterfaceFiles.h"
#include "Basis/Network/RouteLookup.h"
#include "Basis/System/HttpException.h"
#include "Basis/System/Logger.h"
#include "Basis/System/PlainTextProperties.h"
#include "Basis/System/StringUtils.h"
#include "ModemLink/Network/Private/HttpBased/Facilities/ModemHttp.h"

namespace Zorv {
namespace Network {
namespace Private {
namespace Facilities {

char const* const ZorvHttpCommandController::DEFAULT_HOST_ADDRESS = "10.0.0.1";
// The final dot marks the name as complete, so a resolver does not try it with the search domains
// of the system appended.
char const* const ZorvHttpCommandController::HOST_NAME = "usbmodem.";

namespace {

char const OK_RESPONSE[] = "OK";
// The maker's USB vendor, all of whose products serve the API.
quint16 const MakerVendorId = 0x1076;
// A second vendor's product built on the maker's modem.
quint16 const PartnerVendorId = 0x216F;
// This counts only together with PartnerVendorId; other products of that vendor are not accepted.
quint16 const PartnerProductId = 0x0044;

} // namespace

// The route check starts as the real lookup of the outgoing interface and can be replaced through
// SetRouteCheck.
ZorvHttpCommandController::ZorvHttpCommandController(PollingLogDelegate const& pollingLog)
    : HttpBasedCommandController(pollingLog), routeCheck_(&RouteLookup::FindOutgoingInterface)
{
    SetHostAddress(DEFAULT_HOST_ADDRESS);
}

ZorvHttpCommandController::~ZorvHttpCommandController() = default;

// Fetches first and touches the caller's properties only after success, so a failed poll leaves
// the earlier values in place. The number in the query makes each URL differ: with the counter at
// 7 this poll asks for status?7 and the next one for status?8.
bool ZorvHttpCommandController::TryFetchPolledProperties(System::PlainTextProperties& properties,
                                                         System::HttpTimeouts const& timeouts, bool reportFailures)
{
    // A failed request uses its number up too.
    QString const url = "http://" + GetHostAddress() + "/status?" + QString::number(statusRequestCounter_++);
    QString reply;
    try
    {
        reply = ModemHttp::Get(url, timeouts);
    }
    catch (System::HttpException const& failure)
    {
        // The flag silences only the log entries; the result is false either way.
        if (reportFailures)
        {
            LOG_WARN(GetShortName() << ": Status request failed. Reason: " << failure.GetMessage());
            LogPolling(url + " failed. Reason: " + failure.GetMessage(), QString());
        }
        return false;
    }
    // This is stored on success only, so a trace after a failed poll still shows the last reply
    // that came.
    lastContent_ = reply;
    LogPolling(url + " succeeded", reply);
    // Without this, a key that the modem has stopped sending would keep its value from an earlier
    // poll.
    properties.Clear();
    ReadStatus(reply, properties);
    return true;
}

// Parses the reply into the properties and then adds what the API does not state itself. The reply
// has to go in first, because the LTE test reads the interface type from it. That comparison is
// case-sensitive, so "lte" sets SupportsLte to 1 and "LTE" does not.
void ZorvHttpCommandController::ReadStatus(QString const& reply, System::PlainTextProperties& properties)
{
    properties.Merge(reply);
    if (properties.GetString(GetPropertyName(PROPERTY_KIND_InterfaceType), QString()) == "lte")
        properties.Merge(GetPropertyName(PROPERTY_KIND_SupportsLte), "1");
    // The API has no SMS: the device must not go fetching any.
    properties.Merge(GetPropertyName(PROPERTY_KIND_NewSmsAvailable), "0");
}

// The action goes into the URL as it is, without escaping, so it has to be a literal fit for a
// query: "connect" gives cmd?action=connect. The command name appears only in the logs.
bool ZorvHttpCommandController::Command(System::HttpTimeouts const& timeouts, char const* action,
                                        QString const& commandName)
{
    return DoHttpCmd(timeouts, "http://" + GetHostAddress() + "/cmd?action=" + action, commandName);
}

// Sends one command by GET and gives true only when a reply came and begins with OK. An HTTP
// exception is caught and logged here, so callers see it as false.
bool ZorvHttpCommandController::DoHttpCmd(System::HttpTimeouts const& timeouts, QString const& url,
                                          QString const& commandName)
{
    QString reply;
    try
    {
        reply = ModemHttp::Get(url, timeouts);
    }
    catch (System::HttpException const& failure)
    {
        LOG_INFO(GetShortName() << ":  " << commandName << " failed. Reason: " << failure.GetMessage());
        LogPolling(url + " failed. Reason: " + failure.GetMessage(), QString());
        return false;
    }
    // Only the beginning is compared, so text or a line break after OK does no harm. An empty
    // reply fails, and this exit writes no log entry.
    if (!reply.startsWith(OK_RESPONSE))
        return false;
    LOG_INFO(GetShortName() << ": " << commandName << " succeeded");
    LogPolling(url + " succeeded", reply);
    return true;
}

// True means that the modem accepted the action, not that the update is finished.
bool ZorvHttpCommandController::TryStartFirmwareUpdate(System::HttpTimeouts const& timeouts)
{
    return Command(timeouts, "start-update", "StartFirmwareUpdate");
}

bool ZorvHttpCommandController::TryStartConnecting(System::HttpTimeouts const& timeouts)
{
    return Command(timeouts, "connect", "StartConnecting");
}

bool ZorvHttpCommandController::TryTurnOn(System::HttpTimeouts const& timeouts)
{
    // Turning on permits connecting, while the connect itself is the separate action that
    // TryStartConnecting sends.
    return Command(timeouts, "enable-connect", "TurnOn");
}

bool ZorvHttpCommandController::TryTurnOff(System::HttpTimeouts const& timeouts)
{
    return Command(timeouts, "disable-connect", "TurnOff");
}

bool ZorvHttpCommandController::TryEnableRelaxation(System::HttpTimeouts const& timeouts)
{
    return Command(timeouts, "enable-relaxation", "EnableRelaxation");
}

bool ZorvHttpCommandController::TryDisableRelaxation(System::HttpTimeouts const& timeouts)
{
    return Command(timeouts, "disable-relaxation", "DisableRelaxation");
}

// The API has no disconnect, SIM, mode, SMS or operator command.
bool ZorvHttpCommandController::TryStartDisconnecting(System::HttpTimeouts const&)
{
    return false;
}

bool ZorvHttpCommandController::TryEnterPassword(System::HttpTimeouts const&, QString)
{
    return false;
}

bool ZorvHttpCommandController::TryResetPassword(System::HttpTimeouts const&, QString, QString)
{
    return false;
}

bool ZorvHttpCommandController::TryChangePassword(System::HttpTimeouts const&, QString, QString)
{
    return false;
}

bool ZorvHttpCommandController::TryEnablePassword(System::HttpTimeouts const&, QString)
{
    return false;
}

bool ZorvHttpCommandController::TryDisablePassword(System::HttpTimeouts const&, QString)
{
    return false;
}

bool ZorvHttpCommandController::TryEnterCardUnlockCode(System::HttpTimeouts const&, QString)
{
    return false;
}

bool ZorvHttpCommandController::TrySetConnectionModePreference(System::HttpTimeouts const&,
                                                               DEVICE_CONNECTION_MODE_PREFERENCE)
{
    return false;
}

bool ZorvHttpCommandController::TrySendSms(System::HttpTimeouts const&, QSharedPointer<Messages::OutgoingSmsMessage>)
{
    return false;
}

bool ZorvHttpCommandController::TryReadSmses(System::HttpTimeouts const&,
                                             QList<QSharedPointer<Messages::IncomingSimpleSmsMessage>>&)
{
    // The list stays untouched. ReadStatus reports NewSmsAvailable as 0 to match.
    return false;
}

bool ZorvHttpCommandController::TryRetrieveNetworkList(System::HttpTimeouts const&, QList<NetworkInfo>&)
{
    return false;
}

bool ZorvHttpCommandController::TrySelectNetwork(System::HttpTimeouts const&, unsigned int, unsigned int)
{
    return false;
}

bool ZorvHttpCommandController::TrySetAutoNetworkSelection(System::HttpTimeouts const&)
{
    return false;
}

// Logs the last successful status reply with one entry per line, each with the class name in front
// so that it can be found in a shared log. Empty lines are skipped.
void ZorvHttpCommandController::TraceLastContent()
{
    QString const prefix = GetShortName() + ": ";
    LOG_INFO(prefix << "Content:");
    for (QString const& line : System::StringUtils::SplitLines(lastContent_, Qt::SkipEmptyParts))
        LOG_INFO(prefix << line);
}

QString ZorvHttpCommandController::GetHostName() const
{
    return HOST_NAME;
}

// Runs two tests in a fixed order: the route is looked up first, so an address that does not lie
// behind a supported modem never receives a request. Only then is its status page fetched.
bool ZorvHttpCommandController::IsAddressValid(QString const& address, System::HttpTimeouts const& timeouts) const
{
    // A name service answer alone must not move connect and firmware commands
    // to another machine: the address has to lie behind the modem itself.
    QString const interfaceName = routeCheck_(address);
    if (!IsSupportedUsbInterface(interfaceName))
    {
        LOG_WARN(GetShortName() << ": refusing host address " << address << ": its route leaves through "
                                << (interfaceName.isEmpty() ? QString("no interface") : interfaceName)
                                << ", not a supported USB modem");
        return false;
    }
    // The reply stays local, so a check of a candidate address does not replace the polled content
    // that TraceLastContent prints.
    QString reply;
    try
    {
        reply = ModemHttp::Get("http://" + address + "/status", timeouts);
    }
    catch (System::HttpException const& failure)
    {
        LOG_WARN(GetShortName() << ": Cannot request status on the new host address. Reason: "
                                << failure.GetMessage());
        return false;
    }
    // An answer alone is not enough. A web server whose page lacks a device name or a state, or
    // leaves either empty, is refused.
    System::PlainTextProperties const status(reply);
    return !status.GetString(GetPropertyName(PROPERTY_KIND_DeviceName), QString()).isEmpty() &&
           !status.GetString(GetPropertyName(PROPERTY_KIND_State), QString()).isEmpty();
}

// Judges an interface by the USB ids of the device behind it, not by its name.
bool ZorvHttpCommandController::IsSupportedUsbInterface(QString const& interfaceName)
{
    quint16 vendorId = 0;
    quint16 productId = 0;
    // No interface, or one whose USB ids cannot be read, counts as unsupported.
    if (interfaceName.isEmpty() || !NetworkInterfaceFiles::TryReadUsbIds(interfaceName, vendorId, productId))
        return false;
    // Vendor 0x1076 passes with any product. Vendor 0x216F passes with product 0x0044 and fails
    // with 0x0045.
    return vendorId == MakerVendorId || (vendorId == PartnerVendorId && productId == PartnerProductId);
}

// The replacement has to return an interface name, or an empty string when there is no route. The
// USB id test still applies to whatever name it gives.
void ZorvHttpCommandController::SetRouteCheck(RouteCheck const& routeCheck)
{
    routeCheck_ = routeCheck;
}

} // namespace Facilities
} // namespace Private
} // namespace Network
} // namespace Zorv
