#include "Basis/System/LockFile.h"

#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Zorv {
namespace System {

int OpenLockFile(QString const& path)
{
    QByteArray const name = QFile::encodeName(path);
    // An existing file is opened without O_CREAT: in a sticky shared folder the
    // kernel (protected_regular) refuses O_CREAT on another user's file.
    for (int attempt = 0; attempt < 3; ++attempt)
    {
        int fd = ::open(name.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
        if (fd >= 0 || errno != ENOENT)
            return fd;
        fd = ::open(name.constData(), O_RDONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (fd >= 0)
        {
            // Ours and just created: make it usable by every user whatever the umask.
            ::fchmod(fd, 0644);
            return fd;
        }
        if (errno != EEXIST)
            return -1;
    }
    return -1;
}

namespace {

// mkdir, then the wanted bits set on the new folder itself (the umask would narrow them).
bool MakeFolder(QByteArray const& name, mode_t mode)
{
    if (::mkdir(name.constData(), 0700) != 0)
        return errno == EEXIST;
    int const fd = ::open(name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return false;
    ::fchmod(fd, mode);
    ::close(fd);
    return true;
}

} // namespace

void EnsureSharedLockFolder(QString const& folder)
{
    QString const path = QFileInfo(folder).absoluteFilePath();
    if (QFileInfo::exists(path))
        return;
    // Missing parents are made 0755 so that every user can reach the lock folder.
    int position = 0;
    while ((position = path.indexOf('/', position + 1)) > 0)
    {
        if (!MakeFolder(QFile::encodeName(path.left(position)), 0755))
            return;
    }
    MakeFolder(QFile::encodeName(path), 01777);
}

} // namespace System
} // namespace Zorv
