#pragma once

#include "Basis/Network/Messages/IncomingSmsMessages.h"
#include "Basis/Network/Messages/OutgoingSmsMessages.h"
#include "ModemLink/Network/Private/HttpBased/Facilities/HttpBasedCommandController.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace Zorv {
namespace Testing {

using Network::Private::Facilities::HttpBasedCommandController;
using Network::Private::Facilities::NetworkInfo;

// A controller whose host name and address check the test sets; its own
// operations do nothing, so the shared parts are tested through it.
class ProbeController : public HttpBasedCommandController
{
public:
    explicit ProbeController(PollingLogDelegate const& log = PollingLogDelegate()) : HttpBasedCommandController(log)
    {
    }

    bool TryFetchPolledProperties(System::PlainTextProperties&, System::HttpTimeouts const&, bool) override
    {
        return false;
    }
    bool TryStartFirmwareUpdate(System::HttpTimeouts const&) override { return false; }
    bool TryStartConnecting(System::HttpTimeouts const&) override { return false; }
    bool TryStartDisconnecting(System::HttpTimeouts const&) override { return false; }
    bool TryTurnOn(System::HttpTimeouts const&) override { return false; }
    bool TryTurnOff(System::HttpTimeouts const&) override { return false; }
    bool TryEnableRelaxation(System::HttpTimeouts const&) override { return false; }
    bool TryDisableRelaxation(System::HttpTimeouts const&) override { return false; }
    bool TryEnterPassword(System::HttpTimeouts const&, QString) override { return false; }
    bool TryResetPassword(System::HttpTimeouts const&, QString, QString) override { return false; }
    bool TryChangePassword(System::HttpTimeouts const&, QString, QString) override { return false; }
    bool TryEnablePassword(System::HttpTimeouts const&, QString) override { return false; }
    bool TryDisablePassword(System::HttpTimeouts const&, QString) override { return false; }
    bool TryEnterCardUnlockCode(System::HttpTimeouts const&, QString) override { return false; }
    bool TrySetConnectionModePreference(System::HttpTimeouts const&,
                                        Network::DEVICE_CONNECTION_MODE_PREFERENCE) override
    {
        return false;
    }
    bool TrySendSms(System::HttpTimeouts const&, QSharedPointer<Network::Messages::OutgoingSmsMessage>) override
    {
        return false;
    }
    bool TryReadSmses(System::HttpTimeouts const&,
                      QList<QSharedPointer<Network::Messages::IncomingSimpleSmsMessage>>&) override
    {
        return false;
    }
    void TraceLastContent() override {}
    bool TryRetrieveNetworkList(System::HttpTimeouts const&, QList<NetworkInfo>&) override { return false; }
    bool TrySelectNetwork(System::HttpTimeouts const&, unsigned int, unsigned int) override { return false; }
    bool TrySetAutoNetworkSelection(System::HttpTimeouts const&) override { return false; }

    QString GetHostName() const override { return hostName; }

    bool IsAddressValid(QString const& address, System::HttpTimeouts const& timeouts) const override
    {
        checkedAddresses << address;
        checkedSendTimeouts << timeouts.GetSendTimeout();
        return accepts;
    }

    QString hostName;
    mutable QList<int> checkedSendTimeouts;
    bool accepts = false;
    mutable QStringList checkedAddresses;
};

} // namespace Testing
} // namespace Zorv
