#pragma once

#include <QString>
#include <sys/types.h>

namespace Zorv {
namespace System {

// Opens a lock file read-only (flock needs no more), creating it with the mode
// (whatever the umask) when missing. A symbolic link is never followed and a
// FIFO never waited on. Returns the descriptor, or -1 with errno set.
int OpenLockFile(QString const& path, mode_t mode = 0644);

// Opens a lock file that its owner makes, never creating it; -1 with errno
// set (ENOENT while the owner has not made it yet).
int OpenExistingLockFile(QString const& path);

// A lock file only this process's user may open: created 0600, an existing
// one of ours narrowed to 0600, so no other user can hold it.
int OpenPrivateLockFile(QString const& path);

// A lock file only this process's user takes, 0600 so that no other user can
// open it: one that another user (not root) created, a link or anything but a
// regular file is removed and created again with a WARN line where this
// process may remove it, so no user can keep the service from it by holding
// it. So is one open to others (an earlier version made them 0644): another
// user may hold it through an opening no chmod takes back.
int OpenOwnLockFile(QString const& path);

// The folder of the system's lock files and the pipes' folder above it: made
// 0711 whatever the umask by the process's user (root: no other user can
// create an entry there, so none can plant a lock file, nor list them). An
// existing one must be a folder of this user's (one of ours of other bits gets
// 0711), in a folder of this user's or root's; false with an ERROR otherwise.
bool MakeLockFolder(QString const& folder);

} // namespace System
} // namespace Zorv
