#pragma once

#include "ModemLink/Network/Private/HttpBased/Facilities/HilinkCommands.h"
#include "ModemLink/Network/Private/HttpBased/Facilities/HilinkNetworkList.h"
#include "ModemLink/Network/Private/HttpBased/Facilities/HilinkPoll.h"
#include "ModemLink/Network/Private/HttpBased/Facilities/HilinkRequests.h"
#include "ModemLink/Network/Private/HttpBased/Facilities/HilinkSms.h"
#include "ModemLink/Network/Private/HttpBased/Facilities/HttpBasedCommandController.h"

namespace Zorv {
namespace Network {
namespace Private {
namespace Facilities {

// The controller of modems with the HiLink web interface: XML reads by GET,
// "request" documents by POST, a login where the modem asks for one. The
// modem always answers on its own network's fixed address.
class HuaweiHilinkCommandController : public HttpBasedCommandController
{
public:
    // Where the modem serves its interface on its own network.
    static char const* const DEFAULT_HOST_ADDRESS;
    // The name the modem answers to on its own network.
    static char const* const HOST_NAME;

    explicit HuaweiHilinkCommandController(PollingLogDelegate const& pollingLog);
    ~HuaweiHilinkCommandController() override;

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
    // The device passes the PUK first and the new PIN second.
    bool TryResetPassword(System::HttpTimeouts const& timeouts, QString puk, QString newPin) override;
    bool TryChangePassword(System::HttpTimeouts const& timeouts, QString oldPin, QString newPin) override;
    bool TryEnablePassword(System::HttpTimeouts const& timeouts, QString code) override;
    bool TryDisablePassword(System::HttpTimeouts const& timeouts, QString code) override;
    bool TryEnterCardUnlockCode(System::HttpTimeouts const& timeouts, QString code) override;
    bool TrySetConnectionModePreference(System::HttpTimeouts const& timeouts,
                                        DEVICE_CONNECTION_MODE_PREFERENCE preference) override;
    bool TrySendSms(System::HttpTimeouts const& timeouts,
                    QSharedPointer<Messages::OutgoingSmsMessage> message) override;
    bool TryReadSmses(System::HttpTimeouts const& timeouts,
                      QList<QSharedPointer<Messages::IncomingSimpleSmsMessage>>& messages) override;
    void TraceLastContent() override;
    bool TryRetrieveNetworkList(System::HttpTimeouts const& timeouts, QList<NetworkInfo>& networks) override;
    bool TrySelectNetwork(System::HttpTimeouts const& timeouts, unsigned int networkCode,
                          unsigned int radioTechnology) override;
    bool TrySetAutoNetworkSelection(System::HttpTimeouts const& timeouts) override;
    QString GetHostName() const override;
    // Refuses every address: the modem does not move.
    bool IsAddressValid(QString const& address, System::HttpTimeouts const& timeouts) const override;

private:
    HilinkRequests requests_;
    HilinkPoll poll_;
    HilinkCommands commands_;
    HilinkNetworkList networkList_;
    HilinkSms sms_;
};

} // namespace Facilities
} // namespace Private
} // namespace Network
} // namespace Zorv
