/*
 * Wraps the POSIX calls for closing, existence tests, renaming and writing, and reports failure as
 * false, leaving it to the caller whether to throw.
 */
#include "Basis/System/IO/FileSystemCalls.h"

#include <QFile>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Zorv {
namespace System {
namespace IO {

FileDescriptor::~FileDescriptor()
{
    Close();
}

bool FileDescriptor::Close()
{
    // Nothing to close counts as success, so a failed open has to be noticed through IsValid.
    if (fd_ < 0)
        return true;
    int const result = close(fd_);
    // Cleared even when close failed: the number may be reused by another open, which a second
    // close from the destructor would hit.
    fd_ = -1;
    return result == 0;
}

bool EntryExists(QString const& path)
{
    struct stat status;
    return stat(QFile::encodeName(path).constData(), &status) == 0;
}

bool RenameWithoutReplacing(QString const& from, QString const& to)
{
    QByteArray const fromName = QFile::encodeName(from);
    QByteArray const toName = QFile::encodeName(to);
    if (renameat2(AT_FDCWD, fromName.constData(), AT_FDCWD, toName.constData(), RENAME_NOREPLACE) == 0)
        return true;
    // These two errors can mean that the flag or the call is unsupported; any other, such as
    // EEXIST, is final.
    if (errno != EINVAL && errno != ENOSYS)
        return false;
    // A file system without the no-replace flag: check first, then rename.
    struct stat status;
    if (lstat(toName.constData(), &status) == 0)
        return false;
    return rename(fromName.constData(), toName.constData()) == 0;
}

bool WriteFully(int fd, char const* data, size_t count)
{
    while (count > 0)
    {
        ssize_t const written = write(fd, data, count);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        // After 4 of 10 bytes, the next write starts at the fifth and asks for 6.
        data += written;
        count -= static_cast<size_t>(written);
    }
    return true;
}

} // namespace IO
} // namespace System
} // namespace Zorv
