/*
 * Judges a peer by its uid; unknown credentials fail each of the checks.
 */
#include "Basis/Communication/SystemPeer.h"

#include "Basis/System/Logger.h"
#include "Basis/System/RuntimePaths.h"

#include <unistd.h>

namespace Zorv {
namespace Communication {

bool IsSystemPeer(PeerCredentials const& peer)
{
    if (!peer.known)
        return false;
    if (peer.uid == 0)
        return true;
    // The process's own user counts only while a runtime root is set. With both ends at uid 1000
    // and no root, this is false while IsRootOrOwnUser is true.
    return !System::RuntimePaths::GetRoot().isEmpty() && peer.uid == ::geteuid();
}

bool IsRootOrOwnUser(PeerCredentials const& peer)
{
    return peer.known && (peer.uid == 0 || peer.uid == ::geteuid());
}

bool IsServicePipeHolder(PeerCredentials const& peer, char const* link)
{
    if (IsSystemPeer(peer))
        return true;
    LOG_ERROR(link << ": the service pipe is held by uid "
                   << (peer.known ? QString::number(peer.uid) : QString("unknown"))
                   << ", not by the service: connection refused");
    return false;
}

} // namespace Communication
} // namespace Zorv
