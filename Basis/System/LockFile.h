#pragma once

#include <QString>

namespace Zorv {
namespace System {

// Opens a lock file read-only (flock needs no more), creating it 0644 when missing.
// A symbolic link is never followed. Returns the descriptor, or -1 with errno set.
int OpenLockFile(QString const& path);

// Creates a missing lock folder as the system's own: writable by every user and
// sticky (1777). An existing folder is left as it is.
void EnsureSharedLockFolder(QString const& folder);

} // namespace System
} // namespace Zorv
