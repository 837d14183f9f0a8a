#include "Basis/System/Process.h"

#include "Basis/System/IO/WithinMount.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <cerrno>
#include <climits>
#include <csignal>
#include <fcntl.h>
#include <limits>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/types.h>
#include <unistd.h>

namespace Zorv {
namespace System {

QList<uint32_t> Process::GetProcesses()
{
    QList<uint32_t> ids;
    QStringList const entries = QDir("/proc").entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::NoSort);
    for (QString const& entry : entries)
    {
        bool ok = false;
        uint32_t const id = entry.toUInt(&ok);
        if (ok && id != 0)
            ids.append(id);
    }
    return ids;
}

namespace {

QByteArray ExePath(uint32_t pid)
{
    return "/proc/" + QByteArray::number(pid) + "/exe";
}

} // namespace

QString Process::GetProcessPath(uint32_t pid)
{
    // The link's own text: QFileInfo would look at the file it names too.
    char target[PATH_MAX + 1];
    ssize_t const length = pid == 0 ? -1 : ::readlink(ExePath(pid).constData(), target, sizeof target);
    return length > 0 && length < ssize_t(sizeof target) ? QFile::decodeName(QByteArray(target, int(length)))
                                                         : QString();
}

bool Process::IsRunningFile(uint32_t pid, QString const& path)
{
    // What the kernel holds of the running file: a file system another user
    // may run (FUSE) is not asked, so its server cannot hold the caller.
    dev_t device = 0;
    ino_t inode = 0;
    struct stat file;
    if (pid == 0 || IO::ReadHeldIdentity(AT_FDCWD, ExePath(pid).constData(), &device, &inode) != 0 ||
        ::stat(QFile::encodeName(path).constData(), &file) != 0)
        return false;
    return device == file.st_dev && inode == file.st_ino;
}

bool Process::GetProcessUid(uint32_t pid, uint32_t* uid)
{
    if (pid == 0 || pid > static_cast<uint32_t>(std::numeric_limits<pid_t>::max()))
        return false;
    // /proc answers for a thread's id too. A signal to the group of the id
    // reaches only a process's first thread; the kernel says whether one is
    // there before it asks whether the caller may signal it.
    pid_t const id = static_cast<pid_t>(pid);
    if (::syscall(SYS_tgkill, id, id, 0) != 0 && errno != EPERM)
        return false;
    // The owner of a process's /proc folder is its effective user id, even
    // where the process is not dumpable: far cheaper than its status file.
    struct statx status;
    QByteArray const folder = "/proc/" + QByteArray::number(pid);
    if (::statx(AT_FDCWD, folder.constData(), AT_STATX_DONT_SYNC | AT_SYMLINK_NOFOLLOW, STATX_UID, &status) != 0 ||
        (status.stx_mask & STATX_UID) == 0)
        return false;
    *uid = status.stx_uid;
    return true;
}

bool Process::Kill(uint32_t pid, uint32_t)
{
    // kill() reads ids above INT_MAX as negative: a process group, or with -1 every
    // process we may signal.
    if (pid == 0 || pid > static_cast<uint32_t>(std::numeric_limits<pid_t>::max()))
        return false;
    return ::kill(static_cast<pid_t>(pid), SIGKILL) == 0;
}

} // namespace System
} // namespace Zorv
