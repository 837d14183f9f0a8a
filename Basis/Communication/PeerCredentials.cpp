#include "Basis/Communication/PeerCredentials.h"

#include <sys/socket.h>

namespace Zorv {
namespace Communication {

PeerCredentials PeerCredentials::Read(int socket)
{
    PeerCredentials peer;
    // Other families answer too, with made-up values (the overflow user).
    int family = 0;
    socklen_t familySize = sizeof family;
    if (::getsockopt(socket, SOL_SOCKET, SO_DOMAIN, &family, &familySize) != 0 || family != AF_UNIX)
        return peer;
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

QString PeerCredentials::Describe() const
{
    return known ? "uid " + QString::number(uid) : QString("a peer without credentials");
}

} // namespace Communication
} // namespace Zorv
