#pragma once

#include <QString>

namespace Zorv {
namespace Update {
namespace Private {

// Looks at a zip's end records before the library that unpacks it loads its
// whole central directory into memory: an archive whose records declare more
// entries than the bound, or whose directory spans more bytes than that many
// entries take, is refused without reading the directory.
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
};

} // namespace Private
} // namespace Update
} // namespace Zorv
