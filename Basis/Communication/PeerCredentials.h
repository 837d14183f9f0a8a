#pragma once

#include <QString>
#include <sys/types.h>

namespace Zorv {
namespace Communication {

// Who is at the other end of a local connection, as the kernel saw it when
// the connection was made. Unknown for connections that carry no credentials
// (TCP).
struct PeerCredentials
{
    bool known = false;
    uid_t uid = static_cast<uid_t>(-1);
    gid_t gid = static_cast<gid_t>(-1);
    pid_t pid = -1;

    // "uid N", for log lines and the sources of counted lines.
    QString Describe() const;

    // Reads SO_PEERCRED of a connected local socket.
    static PeerCredentials Read(int socket);
};

} // namespace Communication
} // namespace Zorv
