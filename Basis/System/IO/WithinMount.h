#pragma once

#include <sys/stat.h>

namespace Zorv {
namespace System {
namespace IO {

// Calls on the entry of a name in the folder a descriptor holds that never go
// into a mount standing there: the kernel tells a mount point from its own
// mount table while it resolves the name, before any file system is asked,
// so a mount whose server never answers (FUSE) cannot hold the caller, and a
// mount made after any earlier look is seen all the same. The name is one
// entry's, no path; a final link is not followed. A mount point fails with
// EXDEV, also where openat2 is missing or a system call filter refuses it.

// openat() with these flags and O_NOFOLLOW | O_CLOEXEC added; -1 with errno.
int OpenWithinMount(int folder, char const* name, int flags);

// fstatat() of the entry itself; 0, or -1 with errno.
int StatWithinMount(int folder, char const* name, struct stat* status);

// The device and inode of what the name stands for, a link followed (as the
// links of /proc to a process's files are), from what the kernel holds of
// it: a file system that would ask its server to refresh them (FUSE) is not
// asked, so its server cannot hold the caller either. 0, or -1 with errno.
int ReadHeldIdentity(int folder, char const* name, dev_t* device, ino_t* inode);

} // namespace IO
} // namespace System
} // namespace Zorv
