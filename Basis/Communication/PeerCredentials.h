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
    // When the process at pid started (clock ticks after boot), read when the
    // connection was taken while that process was of uid; 0 when it was gone
    // or of another uid. A pid alone names whichever process has it now.
    unsigned long long startTime = 0;

    // "uid N", for log lines and the sources of counted lines.
    QString Describe() const;
    // Whether pid still names the process that made the connection: the same
    // start time and uid as when it was taken.
    bool IsProcessUnchanged() const;

    // Reads SO_PEERCRED of a connected local socket, and the start time of its process.
    static PeerCredentials Read(int socket);
    // The process's start time when it runs as uid now, else 0.
    static unsigned long long ReadStartTime(pid_t pid, uid_t uid);
};

} // namespace Communication
} // namespace Zorv
