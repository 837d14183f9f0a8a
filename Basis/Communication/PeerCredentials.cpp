#include "Basis/Communication/PeerCredentials.h"

#include <QByteArray>
#include <QList>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace Zorv {
namespace Communication {

namespace {

// /proc/PID/stat is one line of a few hundred bytes; status a few KiB.
constexpr int StatFileLimit = 4096;
constexpr int StatusFileLimit = 16384;

QByteArray ReadAt(int folder, char const* name, int limit)
{
    int const file = ::openat(folder, name, O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (file < 0)
        return QByteArray();
    QByteArray content(limit, '\0');
    int length = 0;
    while (length < limit)
    {
        ssize_t const got = ::read(file, content.data() + length, static_cast<size_t>(limit - length));
        if (got <= 0)
            break;
        length += static_cast<int>(got);
    }
    ::close(file);
    content.truncate(length);
    return content;
}

// Field 22 of stat; the name before it (field 2, in parentheses) may hold blanks and parentheses.
unsigned long long StartTimeOf(QByteArray const& stat)
{
    int const nameEnd = stat.lastIndexOf(')');
    if (nameEnd < 0)
        return 0;
    QList<QByteArray> const fields = stat.mid(nameEnd + 1).simplified().split(' ');
    constexpr int StartTimeAfterName = 22 - 3;
    return fields.size() > StartTimeAfterName ? fields.at(StartTimeAfterName).toULongLong() : 0;
}

// Not the owner of /proc/PID: a process that changed its uid is no longer
// dumpable and may show as root's there. Its status holds the real, effective,
// saved and file-system uids.
bool HasEffectiveUid(QByteArray const& status, uid_t uid)
{
    for (QByteArray const& line : status.split('\n'))
    {
        if (line.startsWith("Uid:"))
        {
            QList<QByteArray> const uids = line.mid(4).simplified().split(' ');
            bool ok = false;
            return uids.size() > 1 && uids.at(1).toUInt(&ok) == uid && ok;
        }
    }
    return false;
}

} // namespace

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
        peer.startTime = ReadStartTime(peer.pid, peer.uid);
    }
    return peer;
}

// Both files are read through one open folder of the process: once that
// process has ended the folder answers nothing, even when its pid is reused.
unsigned long long PeerCredentials::ReadStartTime(pid_t pid, uid_t uid)
{
    if (pid <= 0)
        return 0;
    QByteArray const path = "/proc/" + QByteArray::number(pid);
    int const folder = ::open(path.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NOFOLLOW);
    if (folder < 0)
        return 0;
    unsigned long long const startTime = StartTimeOf(ReadAt(folder, "stat", StatFileLimit));
    bool const sameUid = HasEffectiveUid(ReadAt(folder, "status", StatusFileLimit), uid);
    ::close(folder);
    return sameUid ? startTime : 0;
}

bool PeerCredentials::IsProcessUnchanged() const
{
    return known && startTime != 0 && ReadStartTime(pid, uid) == startTime;
}

QString PeerCredentials::Describe() const
{
    return known ? "uid " + QString::number(uid) : QString("a peer without credentials");
}

} // namespace Communication
} // namespace Zorv
