#pragma once

#include "Basis/System/Delegate.h"

#include <QString>

namespace Zorv {
namespace Update {
namespace Private {

// Unpacks a content item's zip archive in-process. Only regular files and
// directories may come out, each below the target: an entry that climbs out,
// is absolute, nests too deep, is a link, device or FIFO, is a folder whose
// data's length follows the data, or writes through a link refuses the whole
// archive, as do more entries or bytes than the bounds. Unpacked
// files are 0644, or 0755 when the archive gives them an execute bit, and
// folders 0755, stamped with the present time.
class ContentArchive
{
public:
    // Content archives hold a network database, help pages and pictures:
    // hundreds of files, tens of megabytes. Ten times that is still content;
    // beyond it the archive is a bomb meant to fill the disk.
    static constexpr int MAX_ENTRIES = 20000;
    static constexpr long long MAX_UNPACKED_BYTES = 512LL * 1024 * 1024;
    // Content is texts and pictures, and at most a modem maker's firmware
    // updater of some tens of megabytes: a quarter of the setup files' cap
    // leaves room for that, and the unpacked bound stays twice as large.
    static constexpr long long MAX_ARCHIVE_BYTES = 256LL * 1024 * 1024;

    struct Limits
    {
        int maxEntries = MAX_ENTRIES;
        long long maxUnpackedBytes = MAX_UNPACKED_BYTES;
        long long maxArchiveBytes = MAX_ARCHIVE_BYTES;
        // Asked before each entry and each block written: true ends the unpack.
        System::Delegate<bool()> isCanceled;
    };

    // False with the reason when the archive was refused, could not be read
    // or the unpack was canceled; the target may then hold part of it.
    static bool Unpack(QString const& archive, QString const& target, QString& error);
    static bool Unpack(QString const& archive, QString const& target, QString& error, Limits const& limits);
};

} // namespace Private
} // namespace Update
} // namespace Zorv
