#include "Basis/System/LockFile.h"

#include "Basis/System/Folders.h"

#include <QFile>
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

void EnsureSharedLockFolder(QString const& folder)
{
    CreateFolderPath(folder, 01777);
}

} // namespace System
} // namespace Zorv
