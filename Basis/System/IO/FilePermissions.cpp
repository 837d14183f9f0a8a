#include "Basis/System/IO/File.h"

#include "Basis/System/IO/ExecutableFormat.h"
#include "Basis/System/IO/FileSystemCalls.h"
#include "Basis/System/IO/OpenPermissions.h"

#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>

namespace Zorv {
namespace System {
namespace IO {

namespace {

// Modes are changed through a descriptor of the entry itself, never through
// a symbolic link: a link fails to open here.
int OpenWithoutFollowing(QString const& path)
{
    return open(QFile::encodeName(path).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
}

} // namespace

void ApplyOpenPermissions(int fd)
{
    struct stat status;
    if (fstat(fd, &status) != 0)
        return;
    mode_t const mode = S_ISDIR(status.st_mode) ? 01777 : IsExecutableFile(fd) ? 0777 : 0666;
    // A change of mode waits for the entry's own lock, which another user's
    // listing of an open folder can hold as long as he likes: only a mode
    // that differs is changed.
    if ((status.st_mode & 07777) != mode)
        fchmod(fd, mode); // a failure leaves the mode as it was; callers go on
}

void File::SetEmptyAcl(QString const& path)
{
    FileDescriptor const file(OpenWithoutFollowing(path));
    if (file.IsValid())
        ApplyOpenPermissions(file.Get());
}

void File::SetReadOnly(QString const& path)
{
    FileDescriptor const file(OpenWithoutFollowing(path));
    if (file.IsValid())
        fchmod(file.Get(), 0444); // failures are ignored
}

bool File::IsExecutable(QString const& path)
{
    FileDescriptor const file(OpenWithoutFollowing(path));
    return file.IsValid() && IsExecutableFile(file.Get());
}

} // namespace IO
} // namespace System
} // namespace Zorv
