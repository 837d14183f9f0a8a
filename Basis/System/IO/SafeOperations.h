#pragma once

#include <QString>

namespace Zorv {
namespace System {
namespace IO {

// What the safe delete and replace need to know about files or directories.
struct SafeEntryKind
{
    bool (*Exists)(QString const& path);
    void (*Delete)(QString const& path); // throws IOException
    char const* noTemporaryMessage;
};

// Deletes the entry or, when that fails, moves it to a temporary path.
void SafeDeleteEntry(QString const& path, QString const& temporaryDirectory, SafeEntryKind const& kind);

// Puts the source in the destination's place, moving the destination aside
// first and back again when the source cannot be moved.
void SafeReplaceEntry(QString const& source, QString const& destination, QString const& temporaryDirectory,
                      SafeEntryKind const& kind);

} // namespace IO
} // namespace System
} // namespace Zorv
