#pragma once

#include <QString>
#include <sys/types.h>

namespace Zorv {
namespace System {

// Creates one folder, then sets the bits on the new folder itself (never
// through a link) whatever the umask. True when it was made or a folder
// already stands there; otherwise errno tells why not.
bool MakeFolder(QByteArray const& name, mode_t mode);

// Creates the folder and its missing parents whatever the umask: parents 0755,
// the folder itself with the given bits. Existing folders are left as they are.
// False when the folder does not exist afterwards.
bool CreateFolderPath(QString const& path, mode_t mode = 0755);

// Flushes the folder holding the path, so that a rename into it survives a
// power loss along with the renamed file's content.
void SyncFolderOf(QString const& path);

} // namespace System
} // namespace Zorv
