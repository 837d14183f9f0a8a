#include "Basis/Communication/PeerCredentials.h"

#include <sys/socket.h>

namespace Zorv {
namespace Communication {

PeerCredentials PeerCredentials::Read(int socket)
{
    PeerCredentials peer;
    ucred credentials{};
    socklen_t size = sizeof credentials;
    if (::getsockopt(socket, SOL_SOCKET, SO_PEERCRED, &credentials, &size) == 0 && size == sizeof credentials)
    {
        peer.known = true;
        peer.uid = credentials.uid;
        peer.gid = credentials.gid;
        peer.pid = credentials.pid;
    }
    return peer;
}

} // namespace Communication
} // namespace Zorv
