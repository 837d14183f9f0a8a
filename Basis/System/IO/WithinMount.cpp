#include "Basis/System/IO/WithinMount.h"

#include <cerrno>
#include <fcntl.h>
#include <linux/openat2.h>
#include <sys/syscall.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace Zorv {
namespace System {
namespace IO {

int OpenWithinMount(int folder, char const* name, int flags)
{
    open_how how{};
    how.flags = static_cast<uint64_t>(flags | O_NOFOLLOW | O_CLOEXEC);
    how.resolve = RESOLVE_NO_XDEV | RESOLVE_NO_MAGICLINKS;
    return static_cast<int>(syscall(SYS_openat2, folder, name, &how, sizeof how));
}

int StatWithinMount(int folder, char const* name, struct stat* status)
{
    // A descriptor of the name alone opens nothing of what it names.
    int const entry = OpenWithinMount(folder, name, O_PATH);
    if (entry < 0)
        return -1;
    int const result = fstat(entry, status);
    int const error = errno;
    close(entry);
    errno = error;
    return result;
}

int ReadHeldIdentity(int folder, char const* name, dev_t* device, ino_t* inode)
{
    struct statx status;
    if (statx(folder, name, AT_STATX_DONT_SYNC | AT_NO_AUTOMOUNT, STATX_INO, &status) != 0)
        return -1;
    *device = makedev(status.stx_dev_major, status.stx_dev_minor);
    *inode = status.stx_ino;
    return 0;
}

} // namespace IO
} // namespace System
} // namespace Zorv
