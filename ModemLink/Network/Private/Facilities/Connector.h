#pragma once

#include "Basis/System/Event.h"

#include <QString>

namespace Zorv {
namespace Network {
namespace Private {
namespace Facilities {

// What carries a modem's data connection: the modem's own data session, the
// PPP dialer or the maker's NDIS library. Connect and Disconnect return at once;
// after a true result the outcome comes only through the events, after a false
// one no event follows.
class Connector
{
public:
    Connector() = default;
    virtual ~Connector() = default;
    Connector(Connector const&) = delete;
    Connector& operator=(Connector const&) = delete;

    virtual bool IsInitialized() = 0;
    virtual bool IsConnected() = 0;
    virtual bool Connect() = 0;
    virtual bool Disconnect() = 0;
    // Lets the connector notice a connection made or broken outside it.
    virtual void CheckExternalConnection() = 0;
    // The network adapter that carries the connection; empty when there is none of its own.
    virtual QString GetAdapterId() { return QString(); }
    virtual bool TryGetConnectionStatistics(unsigned int& bytesReceived, unsigned int& bytesSent) = 0;
    virtual void SetPdpContextParameters(QString const& pdpType, QString const& apn) = 0;
    virtual void SetDialParams(QString const& number, QString const& userName, QString const& password) = 0;

    System::Event<void()> Connected;
    // Raised only when the command a started Connect sent was refused.
    System::Event<void()> ConnectionFailed;
    // Also raised when a started attempt ends without coming up.
    System::Event<void()> Disconnected;
    System::Event<void()> DisconnectionFailed;
};

} // namespace Facilities
} // namespace Private
} // namespace Network
} // namespace Zorv
