#pragma once

#include "Basis/Network/DeviceConnectionMode.h"
#include "Basis/System/Delegate.h"
#include "Basis/System/EventHandle.h"
#include "Basis/System/HttpTimeouts.h"
#include "Basis/System/PlainTextProperties.h"
#include "ModemLink/Network/Private/HttpBased/Facilities/NetworkInfo.h"
#include "ModemLink/Network/Private/HttpBased/Facilities/PropertyKind.h"

#include <QList>
#include <QSharedPointer>
#include <QString>
#include <functional>

namespace Zorv {
namespace System {
class PlainTextProperties;
}
namespace Network {
namespace Messages {
class OutgoingSmsMessage;
class IncomingSimpleSmsMessage;
} // namespace Messages
namespace Private {
namespace Facilities {

// Drives a modem or router through its own web interface. The device calls one
// controller from its worker, its callers' threads and its resolver queue; the
// host address is the only state those threads share.
class HttpBasedCommandController
{
public:
    using PollingLogDelegate = System::Delegate<void(QString, QString)>;
    // Host name to address text, empty when it does not resolve.
    using HostResolver = std::function<QString(QString const&)>;

    explicit HttpBasedCommandController(PollingLogDelegate const& pollingLog);
    virtual ~HttpBasedCommandController();
    HttpBasedCommandController(HttpBasedCommandController const&) = delete;
    HttpBasedCommandController& operator=(HttpBasedCommandController const&) = delete;

    virtual bool TryFetchPolledProperties(System::PlainTextProperties& properties,
                                          System::HttpTimeouts const& timeouts, bool reportFailures) = 0;
    virtual bool TryStartFirmwareUpdate(System::HttpTimeouts const& timeouts) = 0;
    virtual bool TryStartConnecting(System::HttpTimeouts const& timeouts) = 0;
    virtual bool TryStartDisconnecting(System::HttpTimeouts const& timeouts) = 0;
    virtual bool TryTurnOn(System::HttpTimeouts const& timeouts) = 0;
    virtual bool TryTurnOff(System::HttpTimeouts const& timeouts) = 0;
    virtual bool TryEnableRelaxation(System::HttpTimeouts const& timeouts) = 0;
    virtual bool TryDisableRelaxation(System::HttpTimeouts const& timeouts) = 0;
    virtual bool TryEnterPassword(System::HttpTimeouts const& timeouts, QString code) = 0;
    virtual bool TryResetPassword(System::HttpTimeouts const& timeouts, QString first, QString second) = 0;
    virtual bool TryChangePassword(System::HttpTimeouts const& timeouts, QString oldCode, QString newCode) = 0;
    virtual bool TryEnablePassword(System::HttpTimeouts const& timeouts, QString code) = 0;
    virtual bool TryDisablePassword(System::HttpTimeouts const& timeouts, QString code) = 0;
    virtual bool TryEnterCardUnlockCode(System::HttpTimeouts const& timeouts, QString code) = 0;
    virtual bool TrySetConnectionModePreference(System::HttpTimeouts const& timeouts,
                                                DEVICE_CONNECTION_MODE_PREFERENCE preference) = 0;
    virtual bool TrySendSms(System::HttpTimeouts const& timeouts,
                            QSharedPointer<Messages::OutgoingSmsMessage> message) = 0;
    virtual bool TryReadSmses(System::HttpTimeouts const& timeouts,
                              QList<QSharedPointer<Messages::IncomingSimpleSmsMessage>>& messages) = 0;
    virtual void TraceLastContent() = 0;
    virtual bool TryRetrieveNetworkList(System::HttpTimeouts const& timeouts, QList<NetworkInfo>& networks) = 0;
    virtual bool TrySelectNetwork(System::HttpTimeouts const& timeouts, unsigned int first, unsigned int second) = 0;
    virtual bool TrySetAutoNetworkSelection(System::HttpTimeouts const& timeouts) = 0;
    // Empty: the controller resolves nothing.
    virtual QString GetHostName() const = 0;
    // Whether a resolved address may become the host address.
    virtual bool IsAddressValid(QString const& address, System::HttpTimeouts const& timeouts) const = 0;

    void LogPolling(QString const& title, QString const& content);

    QString GetHostAddress() const;
    void SetHostAddress(QString const& address);

    // Moves the host address to where the fixed host name resolves, when the
    // controller accepts that address; the time-outs go to that check only.
    void PerformHostResolution(System::HttpTimeouts const& timeouts);
    // Tests resolve without a name service.
    void SetHostResolver(HostResolver const& resolver);

    // The concrete controller's class name, which begins its log lines.
    QString GetShortName() const;

    // Throws int 0 (after the assertion report) for a kind outside the table.
    static QString GetPropertyName(PROPERTY_KIND kind);
    // Only the values of keys that a property kind names: a modem that sends
    // new keys at every poll cannot grow what the device keeps.
    static System::PlainTextProperties KeepKnownProperties(System::PlainTextProperties const& properties);

private:
    mutable System::CriticalSection lock_;
    QString hostAddress_;
    PollingLogDelegate pollingLog_;
    HostResolver resolver_;
};

} // namespace Facilities
} // namespace Private
} // namespace Network
} // namespace Zorv
