#include "Basis/System/LockFile.h"

#include "Basis/System/Folders.h"
#include "Basis/System/Logger.h"
#include "Basis/System/SystemError.h"

#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Zorv {
namespace System {

namespace {

// Never through a link, and never waiting on a FIFO planted in the file's place.
int const OpenFlags = O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;

int CreateLockFile(QByteArray const& name, mode_t mode)
{
    int const fd = ::open(name.constData(), OpenFlags | O_CREAT | O_EXCL, mode);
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
        int fd = ::open(name.constData(), OpenFlags);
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

int OpenExistingLockFile(QString const& path)
{
    return ::open(QFile::encodeName(path).constData(), OpenFlags);
}

int OpenOwnLockFile(QString const& path)
{
    mode_t const mode = 0600;
    QByteArray const name = QFile::encodeName(path);
    int const fd = OpenLockFile(path, mode);
    // A link fails to open (ELOOP): it is looked at without following it.
    struct stat status{};
    bool const known =
        fd >= 0 ? ::fstat(fd, &status) == 0 : errno == ELOOP && ::lstat(name.constData(), &status) == 0;
    if (!known)
        return fd;
    // A regular file of root's (the service's) is shared as it is. One open to
    // others may already be held through that opening: it is replaced, and
    // only where it cannot be removed here narrowed through its descriptor.
    bool const regular = S_ISREG(status.st_mode);
    bool const ours = regular && (status.st_uid == ::geteuid() || status.st_uid == 0);
    bool const wider = (status.st_mode & 0777 & ~mode) != 0;
    if (ours && !wider)
        return fd;
    if (::unlink(name.constData()) != 0)
    {
        if (ours && fd >= 0)
            ::fchmod(fd, mode);
        return fd;
    }
    if (fd >= 0)
        ::close(fd);
    if (!regular)
        LOG_WARN("Lock file " << path << " was no regular file (mode " << QString::number(status.st_mode, 8)
                              << ", uid " << status.st_uid << "); it is replaced by one of our own");
    else if (!ours)
        LOG_WARN("Lock file " << path << " belonged to uid " << status.st_uid << "; it is replaced by one of our own");
    else
        LOG_WARN("Lock file " << path << " was open to others (mode " << QString::number(status.st_mode & 07777, 8)
                              << "); it is replaced by one of our own");
    return CreateLockFile(name, mode);
}

bool MakeLockFolder(QString const& folder)
{
    // Lock files are opened by the names they have, so the folder and the one
    // holding it (the pipes') are reached by name only. The folder above must
    // be this user's or root's too: its owner could move the lock folder away.
    uid_t parentOwner = 0;
    uid_t owner = ::geteuid();
    if (!MakeFolderWithMode(QFileInfo(folder).absolutePath(), NamedOnlyFolderMode, &parentOwner) ||
        ((parentOwner == owner || parentOwner == 0) && !MakeFolderWithMode(folder, NamedOnlyFolderMode, &owner)))
    {
        int const error = errno;
        LOG_ERROR("Cannot create the lock folder " << folder << ": " << SystemErrorText(error));
        return false;
    }
    bool const own = owner == ::geteuid() && (parentOwner == owner || parentOwner == 0);
    if (!own)
        LOG_ERROR("The lock folder " << folder << " is not this user's own folder (uid " << owner << ", the folder above uid "
                                     << parentOwner << "); its locks stay unused");
    return own;
}

} // namespace System
} // namespace Zorv
