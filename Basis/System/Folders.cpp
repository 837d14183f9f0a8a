#include "Basis/System/Folders.h"

#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Zorv {
namespace System {

namespace {

// True when a folder stands at the name (through a link too); otherwise errno.
bool IsFolder(QByteArray const& name)
{
    struct stat existing{};
    if (::stat(name.constData(), &existing) != 0)
        return false;
    errno = EEXIST;
    return S_ISDIR(existing.st_mode);
}

} // namespace

bool MakeFolder(QByteArray const& name, mode_t mode)
{
    // A look-up first: a create, even of a name that stands, takes the lock of
    // the folder above, which another user's held listing of it may keep.
    if (IsFolder(name))
        return true;
    if (errno != ENOENT)
        return false;
    if (::mkdir(name.constData(), 0700) != 0)
    {
        int const error = errno;
        if (error == EEXIST && IsFolder(name))
            return true;
        errno = error;
        return false;
    }
    int const fd = ::open(name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return false;
    ::fchmod(fd, mode);
    ::close(fd);
    return true;
}

bool CreateFolderPath(QString const& path, mode_t mode)
{
    QString const absolute = QFileInfo(path).absoluteFilePath();
    if (QFileInfo(absolute).isDir())
        return true;
    int position = 0;
    while ((position = absolute.indexOf('/', position + 1)) > 0)
    {
        if (!MakeFolder(QFile::encodeName(absolute.left(position)), 0755))
            return false;
    }
    return MakeFolder(QFile::encodeName(absolute), mode) && QFileInfo(absolute).isDir();
}

bool MakeFolderWithMode(QString const& path, mode_t mode, uid_t* owner)
{
    QString const absolute = QFileInfo(path).absoluteFilePath();
    QByteArray const name = QFile::encodeName(absolute);
    int const openFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;
    // A look-up first: a create, even of a name that stands, takes the lock of
    // the folder above, which another user's held listing of it may keep.
    int fd = ::open(name.constData(), openFlags);
    if (fd < 0 && errno == ENOENT)
    {
        // 0700 until the bits are set: nobody lists it meanwhile.
        bool made = ::mkdir(name.constData(), 0700) == 0;
        if (!made && errno == ENOENT && CreateFolderPath(QFileInfo(absolute).absolutePath()))
            made = ::mkdir(name.constData(), 0700) == 0;
        if (!made && errno != EEXIST)
            return false;
        fd = ::open(name.constData(), openFlags);
    }
    if (fd < 0)
        return false;
    struct stat status{};
    bool ready = ::fstat(fd, &status) == 0;
    if (ready && status.st_uid == ::geteuid() && (status.st_mode & 07777) != mode)
        ready = ::fchmod(fd, mode) == 0;
    int const error = errno;
    ::close(fd);
    errno = error;
    *owner = status.st_uid;
    return ready;
}

void SyncFolderOf(QString const& path)
{
    QByteArray const folder = QFile::encodeName(QFileInfo(path).absolutePath());
    int const fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

} // namespace System
} // namespace Zorv
