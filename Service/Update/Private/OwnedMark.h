#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>

namespace Zorv {
namespace Update {
namespace Private {

// True when the entry of the usage folder (its descriptor and the bytes its
// listing gave) is a mark as the programs write
// them: a mark's name, an empty regular file (never followed), owned by the
// user that the live process it names runs as; program and pid are then set.
// Any user may write into a usage folder, so a file named after another
// user's process or thread is none. The start's sweep keeps what this says
// is a mark, and only such a mark may keep a content directory.
bool IsOwnedMark(int usageFolder, QByteArray const& name, QString* program, uint32_t* pid);

} // namespace Private
} // namespace Update
} // namespace Zorv
