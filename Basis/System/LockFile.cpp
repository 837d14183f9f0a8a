#include "Basis/System/LockFile.h"

#include "Basis/System/Folders.h"
#include "Basis/System/Logger.h"

#include <QFile>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Zorv {
namespace System {

namespace {

int CreateLockFile(QByteArray const& name, mode_t mode)
{
    int const fd = ::open(name.constData(), O_RDONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
    // Ours and just created: the mode whatever the umask.
    if (fd >= 0)
        ::fchmod(fd, mode);
    return fd;
}

} // namespace

int OpenLockFile(QString const& path, mode_t mode)
{
    QByteArray const name = QFile::encodeName(path);
    // An existing file is opened without O_CREAT: in a sticky shared folder the
    // kernel (protected_regular) refuses O_CREAT on another user's file.
    for (int attempt = 0; attempt < 3; ++attempt)
    {
        int fd = ::open(name.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
        if (fd >= 0 || errno != ENOENT)
            return fd;
        fd = CreateLockFile(name, mode);
        if (fd >= 0)
            return fd;
        if (errno != EEXIST)
            return -1;
    }
    return -1;
}

int OpenPrivateLockFile(QString const& path)
{
    int const fd = OpenLockFile(path, 0600);
    struct stat status{};
    // Made by an earlier version open to all: narrowed through the descriptor.
    if (fd >= 0 && ::fstat(fd, &status) == 0 && status.st_uid == ::geteuid() && (status.st_mode & 077) != 0)
        ::fchmod(fd, 0600);
    return fd;
}

int OpenOwnLockFile(QString const& path)
{
    int const fd = OpenLockFile(path);
    struct stat status{};
    // Root's file (the service's) is shared as it is, and so is one that
    // cannot be removed here.
    QByteArray const name = QFile::encodeName(path);
    if (fd < 0 || ::fstat(fd, &status) != 0 || status.st_uid == ::geteuid() || status.st_uid == 0 ||
        ::unlink(name.constData()) != 0)
        return fd;
    ::close(fd);
    LOG_WARN("Lock file " << path << " belonged to uid " << status.st_uid << "; it is replaced by one of our own");
    return CreateLockFile(name, 0644);
}

void EnsureSharedLockFolder(QString const& folder)
{
    CreateFolderPath(folder, 01777);
}

} // namespace System
} // namespace Zorv
