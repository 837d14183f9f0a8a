#pragma once

#include <QString>
#include <sys/types.h>

namespace Zorv {
namespace System {

// Creates one folder where none stands (one that does is only looked up),
// then sets the bits on the new folder itself (never through a link) whatever
// the umask. True when it was made or a folder already stands there;
// otherwise errno tells why not.
bool MakeFolder(QByteArray const& name, mode_t mode);

// Creates the folder and its missing parents whatever the umask: parents 0755,
// the folder itself with the given bits. Existing folders are left as they are.
// False when the folder does not exist afterwards.
bool CreateFolderPath(QString const& path, mode_t mode = 0755);

// Reached by name only: others may open a name they know inside, but cannot
// list it (a listing into a buffer of a silent FUSE file would hold every
// create, rename and removal in the folder for as long as its owner likes).
mode_t const NamedOnlyFolderMode = 0711;
// Its owner's alone.
mode_t const PrivateFolderMode = 0700;

// The folder with exactly the given bits whatever the umask: made when
// missing (parents 0755) or, where one stands, given the bits only when an
// fstat of it, opened without following a link, shows others and it is this
// user's. True when a folder stands there afterwards, with its owner in
// *owner; false (errno) for a link, a file, or a folder that could not be made.
bool MakeFolderWithMode(QString const& path, mode_t mode, uid_t* owner);

// Flushes the folder holding the path, so that a rename into it survives a
// power loss along with the renamed file's content.
void SyncFolderOf(QString const& path);

} // namespace System
} // namespace Zorv
