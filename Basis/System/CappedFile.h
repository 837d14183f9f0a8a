#pragma once

#include <QByteArray>
#include <QString>
#include <sys/types.h>

namespace Zorv {
namespace System {

// Makes room in a line-oriented file that reached its cap: the whole lines of
// its newest 70 % of the cap are kept, moved to its start within its own
// blocks (the file keeps its owner and mode, and a full disk does not stop the
// cut). Never follows a link nor makes a file; a failed read leaves the file as
// it was, a failed write every kept line in it.
void CutOldestPart(QString const& fileName, qint64 cap);

// Appends to a regular file of this process's user, created with the mode or
// set to it whatever the umask; a file the bytes would take past the cap is
// cut first. Never follows a link nor waits on a FIFO. False when nothing
// was written.
bool AppendCapped(QString const& fileName, QByteArray const& bytes, qint64 cap, mode_t mode);

} // namespace System
} // namespace Zorv
