#pragma once

#include "Basis/Communication/PeerCredentials.h"

namespace Zorv {
namespace Communication {

// Whether the other end of a local connection may act as one of the system's
// own processes: root, or under VELANTA_ROOT (tests, the developer run) this
// process's own user. Unknown credentials are never trusted.
bool IsSystemPeer(PeerCredentials const& peer);

// Root or this process's own user, whatever the run-time root: the peers a
// tool that plays a part of the system serves.
bool IsRootOrOwnUser(PeerCredentials const& peer);

// IsSystemPeer for the holder of a service pipe that a program connects to:
// any other holder gets an ERROR line naming the program's link and the uid.
bool IsServicePipeHolder(PeerCredentials const& peer, char const* link);

} // namespace Communication
} // namespace Zorv
