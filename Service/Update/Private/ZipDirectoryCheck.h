#pragma once

#include <QString>

namespace Zorv {
namespace Update {
namespace Private {

// Looks at a zip's end record before the library that unpacks it loads its
// whole central directory into memory. Only a plain directory passes: an end
// record where the library looks for it, followed by its comment and at most
// a block's zeros, no zip64 locator nor field of all ones that would send the
// library to a zip64 record, the directory ending where the end record begins
// and starting with a directory header, its declared entries fitting in its
// declared size and within the bound, and a span no longer than that many
// entries take.
class ZipDirectoryCheck
{
public:
    // Room for one entry's directory header: its 46 fixed bytes, and a name,
    // extra fields and a comment of 210 bytes together. Content names are a few
    // dozen characters; a span of that many maximal headers still holds only
    // about 5.6 times the bound of the smallest ones.
    static constexpr long long MAX_HEADER_BYTES = 256;

    // False with the reason when the archive must be refused. An archive
    // without an end record, or one that is no regular file, passes: the
    // unpacking library reads it entry by entry or refuses it itself.
    static bool Check(QString const& archive, int maxEntries, QString& error);

    // The span of an archive that passes without a directory being judged.
    static constexpr long long READ_ENTRY_BY_ENTRY = -1;

    // The same, with the bytes from the judged directory's start to the file's
    // end, which bound the headers the library walks there; READ_ENTRY_BY_ENTRY
    // when none was judged.
    static bool Check(QString const& archive, int maxEntries, QString& error, long long& span);
};

} // namespace Private
} // namespace Update
} // namespace Zorv
