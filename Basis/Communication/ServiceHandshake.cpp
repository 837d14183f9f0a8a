/*
 * Opens the client end of a service pipe and sends the first request over it. ConnectToService
 * returns a connection only if its holder passes IsServicePipeHolder; the caller then attaches it
 * to an invoker and passes both to StartServiceHandshake.
 */
#include "Basis/Communication/ServiceHandshake.h"

#include "Basis/Communication/PipeProtocol.h"
#include "Basis/Communication/SystemPeer.h"

namespace Zorv {
namespace Communication {

QSharedPointer<Protocol> ConnectToService(QString const& pipeName, char const* link)
{
    QSharedPointer<Protocol> connection = PipeProtocol::Connect(pipeName, FrameLimits::PeerEnd());
    if (connection && !IsServicePipeHolder(connection->GetPeerCredentials(), link))
    {
        connection->Disconnect();
        connection.reset();
    }
    return connection;
}

QSharedPointer<RemoteAsyncResult<void>> StartServiceHandshake(RemoteInvoker& link, Protocol& connection,
                                                              QString const& buildTag, uint32_t sessionId,
                                                              QString const& userSid, bool consoleAccess)
{
    connection.Start();
    // link needs its protocol set beforehand: without one, BeginInvoke logs an error and returns a
    // cancelled result.
    return link.BeginInvoke<void>("InitializeConnection", buildTag, sessionId, userSid, consoleAccess);
}

} // namespace Communication
} // namespace Zorv
