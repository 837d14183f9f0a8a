#pragma once

#include "Basis/Communication/PeerCredentials.h"

namespace Zorv {
namespace Testing {

// A connection's peer as the kernel would give it for the process, its start
// time read now (0 when the process is not of that uid).
inline Communication::PeerCredentials ProcessPeer(pid_t pid, uid_t uid)
{
    Communication::PeerCredentials peer;
    peer.known = true;
    peer.uid = uid;
    peer.gid = uid;
    peer.pid = pid;
    peer.startTime = Communication::PeerCredentials::ReadStartTime(pid, uid);
    return peer;
}

} // namespace Testing
} // namespace Zorv
