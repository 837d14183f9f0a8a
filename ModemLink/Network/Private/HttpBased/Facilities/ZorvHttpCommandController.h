#pragma once

#include "ModemLink/Network/Private/HttpBased/Facilities/HttpBasedCommandController.h"

#include <functional>

namespace Zorv {
namespace Network {
namespace Private {
namespace Facilities {

// The controller of modems with the maker's own web API: a status page of
// key=value lines and a command page that answers "OK". The modem's address
// follows its host name, but only to a modem of the maker on USB.
class ZorvHttpCommandController : public HttpBasedCommandController
{
public:
    // Where the modem serves its API until host resolution finds it elsewhere.
    static char const* const DEFAULT_HOST_ADDRESS;
    // The name the modem answers to on its own network: one label, rooted.
    static char const* const HOST_NAME;
    // The interface name that carries traffic to an address; empty when none does.
    using RouteCheck = std::function<QString(QString const& address)>;

    explicit ZorvHttpCommandController(PollingLogDelegate const& pollingLog);
    ~ZorvHttpCommandController() override;

    // Replaces the properties with the status page's; true when it answered.
    bool TryFetchPolledProperties(System::PlainTextProperties& properties, System::HttpTimeouts const& timeouts,
                                  bool reportFailures) override;
    bool TryStartFirmwareUpdate(System::HttpTimeouts const& timeouts) override;
    bool TryStartConnecting(System::HttpTimeouts const& timeouts) override;
    bool TryStartDisconnecting(System::HttpTimeouts const& timeouts) override;
    bool TryTurnOn(System::HttpTimeouts const& timeouts) override;
    bool TryTurnOff(System::HttpTimeouts const& timeouts) override;
    bool TryEnableRelaxation(System::HttpTimeouts const& timeouts) override;
    bool TryDisableRelaxation(System::HttpTimeouts const& timeouts) override;
    bool TryEnterPassword(System::HttpTimeouts const& timeouts, QString code) override;
    bool TryResetPassword(System::HttpTimeouts const& timeouts, QString first, QString second) override;
    bool TryChangePassword(System::HttpTimeouts const& timeouts, QString oldCode, QString newCode) override;
    bool TryEnablePassword(System::HttpTimeouts const& timeouts, QString code) override;
    bool TryDisablePassword(System::HttpTimeouts const& timeouts, QString code) override;
    bool TryEnterCardUnlockCode(System::HttpTimeouts const& timeouts, QString code) override;
    bool TrySetConnectionModePreference(System::HttpTimeouts const& timeouts,
                                        DEVICE_CONNECTION_MODE_PREFERENCE preference) override;
    bool TrySendSms(System::HttpTimeouts const& timeouts,
                    QSharedPointer<Messages::OutgoingSmsMessage> message) override;
    bool TryReadSmses(System::HttpTimeouts const& timeouts,
                      QList<QSharedPointer<Messages::IncomingSimpleSmsMessage>>& messages) override;
    // The last status reply, line by line, into the log.
    void TraceLastContent() override;
    bool TryRetrieveNetworkList(System::HttpTimeouts const& timeouts, QList<NetworkInfo>& networks) override;
    bool TrySelectNetwork(System::HttpTimeouts const& timeouts, unsigned int networkCode,
                          unsigned int radioTechnology) override;
    bool TrySetAutoNetworkSelection(System::HttpTimeouts const& timeouts) override;
    QString GetHostName() const override;
    // Only an address routed through a supported USB modem whose status page
    // names a device and a state.
    bool IsAddressValid(QString const& address, System::HttpTimeouts const& timeouts) const override;

    // One command GET; true when the reply begins with "OK".
    bool DoHttpCmd(System::HttpTimeouts const& timeouts, QString const& url, QString const& commandName);

    // The status reply as the device reads it: the page's properties with
    // "SupportsLte" set for an "lte" interface and "NewSmsAvailable" always 0.
    static void ReadStatus(QString const& reply, System::PlainTextProperties& properties);
    // The maker's USB modems: vendor 1076, or 216F with product 0044.
    static bool IsSupportedUsbInterface(QString const& interfaceName);

    // Tests route without a kernel table of their own.
    void SetRouteCheck(RouteCheck const& routeCheck);

private:
    bool Command(System::HttpTimeouts const& timeouts, char const* action, QString const& commandName);

    int statusRequestCounter_ = 0;
    QString lastContent_;
    RouteCheck routeCheck_;
};

} // namespace Facilities
} // namespace Private
} // namespace Network
} // namespace Zorv
