#pragma once

#include <QString>

namespace Zorv {
namespace System {
namespace IO {

// The temporary files a write leaves behind when the process is killed in the
// middle: File's "<name>.<base36>.tmp" and SettingsFile's "<name>.ini.XXXXXX".
// Removed in the folder and its subfolders that are this program's user's
// and nobody else may write (symbolic links are not followed); run where no
// write of this program is under way, as at its start. Returns how many were
// removed.
int RemoveStaleTemporaryFiles(QString const& folder);

} // namespace IO
} // namespace System
} // namespace Zorv
