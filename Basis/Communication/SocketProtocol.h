#pragma once

#include "Basis/Communication/FramedConnection.h"
#include "Basis/Communication/Listener.h"

#include <QMap>

namespace Zorv {
namespace Communication {

// Framed connections over TCP on 127.0.0.1, addressed by port.
class SocketProtocol : public FramedConnection
{
public:
    using ListeningInfo = Listener;

    explicit SocketProtocol(int socket);

    static void StartListening(int port, System::Delegate<void(QSharedPointer<Protocol>)> const& connected);
    static void StopListening(int port);
    // A new, not yet started connection, or null.
    static QSharedPointer<Protocol> Connect(int port);

private:
    static QMap<int, QSharedPointer<ListeningInfo>>& ListeningPorts();
};

} // namespace Communication
} // namespace Zorv
