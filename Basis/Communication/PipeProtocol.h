#pragma once

#include "Basis/Communication/FramedConnection.h"
#include "Basis/Communication/Listener.h"

#include <QString>

namespace Zorv {
namespace Communication {

// Framed connections over local stream sockets named after their pipe, in the
// run-time pipe folder; the listening side keeps one accept thread per name.
class PipeProtocol : public FramedConnection
{
public:
    using ListeningInfo = Listener;

    // What a stop does with the socket file its start bound.
    enum class SocketFile
    {
        Kept,    // stays until the next start on the name removes it
        Removed, // goes, unless the path names another file by then
    };

    explicit PipeProtocol(int socket);

    // A socket file found at the pipe's path is a crashed run's: it goes.
    static void StartListening(QString const& pipeName, System::Delegate<void(QSharedPointer<Protocol>)> const& connected,
                               ListenerRules const& rules = {});
    static void StopListening(QString const& pipeName, SocketFile file = SocketFile::Kept);
    // Whether a start on the name bound and listens: a failed one only logs.
    static bool IsListening(QString const& pipeName);
    // A new, not yet started connection, or null.
    static QSharedPointer<Protocol> Connect(QString const& pipeName, FrameLimits const& limits = {});
    // The bare socket of a new connection to the pipe, or -1.
    static int ConnectSocket(QString const& pipeName);
};

} // namespace Communication
} // namespace Zorv
