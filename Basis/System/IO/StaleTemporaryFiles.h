#pragma once

#include <QSet>
#include <QString>
#include <QStringList>

namespace Zorv {
namespace System {
namespace IO {

// The temporary files a write leaves behind when the process is killed in the
// middle: File's "<name>.<base36>.tmp" and SettingsFile's "<name>.ini.XXXXXX".
// Removed in the folder and its subfolders that are this program's user's
// and nobody else may write (symbolic links are not followed); run where no
// write of this program is under way, as at its start. In each of the
// shallow folders only its own files are looked at: what lies below it is
// never written that way and may be a tree far too large to walk on the way
// to the program's start. A skipped folder is neither looked at nor listed.
// With listable given, a file found in a folder other users may list is
// added to it instead of removed: another user can hold a call on such a
// folder, which a removal there would wait for (RemoveTemporaryFiles takes
// them off the way to the start). Returns how many were removed.
int RemoveStaleTemporaryFiles(QString const& folder, QSet<QString> const& shallow = QSet<QString>(),
                              QSet<QString> const& skipped = QSet<QString>(), QStringList* listable = nullptr);
// Removes the files such a walk found, each logged; how many went.
int RemoveTemporaryFiles(QStringList const& paths);

} // namespace IO
} // namespace System
} // namespace Zorv
