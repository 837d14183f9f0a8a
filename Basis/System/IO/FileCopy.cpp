#include "Basis/System/IO/File.h"

#include "Basis/System/IO/FileSystemCalls.h"
#include "Basis/System/IO/IOException.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Zorv {
namespace System {
namespace IO {

namespace {

bool CopyContent(int input, int output)
{
    char buffer[64 * 1024];
    for (;;)
    {
        ssize_t const count = read(input, buffer, sizeof buffer);
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0)
            return count == 0;
        if (!WriteFully(output, buffer, static_cast<size_t>(count)))
            return false;
    }
}

// Owner and group only where permitted; the mode after them, since a change
// of owner clears the set-id bits.
bool CopyAttributes(int output, struct stat const& source)
{
    if (fchown(output, source.st_uid, source.st_gid) != 0)
    {
        // Not permitted: the copy belongs to this process's user.
    }
    timespec const times[2] = {source.st_atim, source.st_mtim};
    return fchmod(output, source.st_mode & 07777) == 0 && futimens(output, times) == 0;
}

bool IsSameFile(int output, struct stat const& source)
{
    struct stat target;
    return fstat(output, &target) != 0 || (target.st_dev == source.st_dev && target.st_ino == source.st_ino);
}

} // namespace

void File::Copy(QString const& source, QString const& destination, bool overwrite)
{
    QString const failure = "Cannot copy file \"" + source + "\" to \"" + destination + "\"";
    FileDescriptor const input(open(QFile::encodeName(source).constData(), O_RDONLY | O_CLOEXEC));
    struct stat status;
    if (!input.IsValid() || fstat(input.Get(), &status) != 0 || S_ISDIR(status.st_mode))
        throw IOException(failure);

    // No truncation on open: a copy onto the source itself must not empty it.
    // A symbolic link at the destination is refused, never written through.
    int const flags = O_WRONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC | (overwrite ? 0 : O_EXCL);
    FileDescriptor output(open(QFile::encodeName(destination).constData(), flags, status.st_mode & 0777));
    if (!output.IsValid() || IsSameFile(output.Get(), status) || ftruncate(output.Get(), 0) != 0
        || !CopyContent(input.Get(), output.Get()) || !CopyAttributes(output.Get(), status) || !output.Close())
    {
        throw IOException(failure);
    }
}

} // namespace IO
} // namespace System
} // namespace Zorv
