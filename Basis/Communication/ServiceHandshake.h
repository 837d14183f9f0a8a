#pragma once

#include "Basis/Communication/RemoteInvoker.h"

#include <cstdint>

namespace Zorv {
namespace Communication {

// A new, not yet started connection to a service pipe, with the frame limits of
// the service's peers: null when nobody listens or when the pipe's holder is not
// the service (an ERROR line naming link).
QSharedPointer<Protocol> ConnectToService(QString const& pipeName, char const* link);

// Starts the connection that link is attached to and sends "InitializeConnection":
// the handshake's result, sent or already cancelled.
QSharedPointer<RemoteAsyncResult<void>> StartServiceHandshake(RemoteInvoker& link, Protocol& connection,
                                                              QString const& buildTag, uint32_t sessionId,
                                                              QString const& userSid, bool consoleAccess);

} // namespace Communication
} // namespace Zorv
