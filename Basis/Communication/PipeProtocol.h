#pragma once

#include "Basis/Communication/FramedConnection.h"
#include "Basis/Communication/Listener.h"

#include <QMap>

namespace Zorv {
namespace Communication {

// Framed connections over local stream sockets named after their pipe, in the
// run-time pipe folder; the listening side keeps one accept thread per name.
class PipeProtocol : public FramedConnection
{
public:
    using ListeningInfo = Listener;

    explicit PipeProtocol(int socket);

    static void StartListening(QString const& pipeName, System::Delegate<void(QSharedPointer<Protocol>)> const& connected,
                               ListenerRules const& rules = {});
    static void StopListening(QString const& pipeName);
    // A new, not yet started connection, or null.
    static QSharedPointer<Protocol> Connect(QString const& pipeName, FrameLimits const& limits = {});
    // The bare socket of a new connection to the pipe, or -1.
    static int ConnectSocket(QString const& pipeName);

private:
    static QMap<QString, QSharedPointer<ListeningInfo>>& ListeningPipes();
};

} // namespace Communication
} // namespace Zorv
