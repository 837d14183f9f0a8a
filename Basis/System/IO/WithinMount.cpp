#include "Basis/System/IO/WithinMount.h"

#include <QByteArray>

#include <cerrno>
#include <fcntl.h>
#include <linux/openat2.h>
#include <sys/syscall.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace Zorv {
namespace System {
namespace IO {

namespace {

// The mount a descriptor's entry is reached through, from the kernel's own
// record: a file system that would ask its server for a refresh is not asked.
int ReadMount(int descriptor, struct statx* status)
{
    if (statx(descriptor, "", AT_EMPTY_PATH | AT_STATX_DONT_SYNC, STATX_TYPE | STATX_MNT_ID, status) != 0)
        return errno;
    return (status->stx_mask & (STATX_TYPE | STATX_MNT_ID)) == (STATX_TYPE | STATX_MNT_ID) ? 0 : ENOTSUP;
}

// Where openat2 is missing (a kernel before 5.6) or a system call filter
// refuses it: the entry is opened as a path only, which opens nothing of what
// it names, told apart from the folder's mount by that record, and only then
// opened for what the caller asked through that same entry, so that a mount
// made meanwhile is not reached either. -1 with errno.
int OpenByEntryFirst(int folder, char const* name, int flags)
{
    int const entry = openat(folder, name, O_PATH | O_NOFOLLOW | O_CLOEXEC);
    if (entry < 0)
        return -1;
    struct statx own;
    struct statx above;
    int error = ReadMount(entry, &own);
    if (error == 0)
        error = ReadMount(folder, &above);
    if (error == 0 && own.stx_mnt_id != above.stx_mnt_id)
        error = EXDEV;
    if (error == 0 && flags == O_PATH)
        return entry;
    // As O_NOFOLLOW refuses a final link.
    if (error == 0 && S_ISLNK(own.stx_mode))
        error = ELOOP;
    QByteArray const reopened = "/proc/self/fd/" + QByteArray::number(entry);
    int const opened = error == 0 ? open(reopened.constData(), (flags & ~O_NOFOLLOW) | O_CLOEXEC) : -1;
    if (error == 0 && opened < 0)
        error = errno;
    close(entry);
    errno = error;
    return opened;
}

} // namespace

int OpenWithinMount(int folder, char const* name, int flags)
{
    open_how how{};
    how.flags = static_cast<uint64_t>(flags | O_NOFOLLOW | O_CLOEXEC);
    how.resolve = RESOLVE_NO_XDEV | RESOLVE_NO_MAGICLINKS;
    int const opened = static_cast<int>(syscall(SYS_openat2, folder, name, &how, sizeof how));
    if (opened >= 0 || (errno != ENOSYS && errno != EPERM))
        return opened;
    return OpenByEntryFirst(folder, name, flags);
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
