#include "Basis/Communication/SystemPeer.h"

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
    return !System::RuntimePaths::GetRoot().isEmpty() && peer.uid == ::geteuid();
}

bool IsRootOrOwnUser(PeerCredentials const& peer)
{
    return peer.known && (peer.uid == 0 || peer.uid == ::geteuid());
}

} // namespace Communication
} // namespace Zorv
