#pragma once

#include <QString>
#include <sys/types.h>

namespace Zorv {
namespace System {

// Opens a lock file read-only (flock needs no more), creating it with the mode
// (whatever the umask) when missing. A symbolic link is never followed.
// Returns the descriptor, or -1 with errno set.
int OpenLockFile(QString const& path, mode_t mode = 0644);

// A lock file only this process's user may open: created 0600, an existing
// one of ours narrowed to 0600, so no other user can hold it.
int OpenPrivateLockFile(QString const& path);

// A lock file of this process's user: one that another user (not root)
// created is removed and created again with a WARN line where this process
// may remove it, so no user can keep the service from it by holding it.
int OpenOwnLockFile(QString const& path);

// Creates a missing lock folder as the system's own: writable by every user and
// sticky (1777). An existing folder is left as it is.
void EnsureSharedLockFolder(QString const& folder);

} // namespace System
} // namespace Zorv
