#pragma once

#include "Service/Update/Private/ProcessFacts.h"

#include <QByteArray>
#include <QString>
#include <cstdint>

namespace Zorv {
namespace Update {
namespace Private {

// What a mark's name and file say.
struct OwnedMark
{
    QString program;
    uint32_t pid = 0;
    // The file has more than one name: a link may stand in another folder,
    // made by anyone who may link another user's file.
    bool isLinked = false;
};

// True when the entry of the usage folder (its descriptor and the bytes its
// listing gave) is a mark as the programs write
// them: a mark's name, an empty regular file (never followed), owned by the
// user that the live process it names runs as; mark is then set. Any user may
// write into a usage folder, so a file named after another user's process,
// or after a thread of any process, is none. The start's sweep keeps what
// this says is a mark, and only such a mark may keep a content directory.
// The process's user comes from what the clean-up knows of it (processes).
bool IsOwnedMark(int usageFolder, QByteArray const& name, ProcessFacts& processes, OwnedMark* mark);

} // namespace Private
} // namespace Update
} // namespace Zorv
