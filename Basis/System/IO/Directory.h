#pragma once

#include <QString>
#include <QStringList>

namespace Zorv {
namespace System {
namespace IO {

// Directory creation, listing, recursive copy and delete. Failures throw IOException.
class Directory
{
public:
    static bool Exists(QString const& path);

    // Creates every missing component 0755 whatever the umask; the flag has no
    // effect.
    static void Create(QString const& path, bool flag);
    static void Copy(QString const& source, QString const& destination, bool overwrite);
    // Deletes the tree by RemoveTree: links inside are removed, never
    // followed, also one swapped in while it runs; a link in the path's own
    // place is an error. An absent directory is no error. The flag has no
    // effect.
    static void Delete(QString const& path, bool flag);

    // Bare names matching a shell wildcard pattern, in listing order; a
    // directory that cannot be listed gives an empty list.
    static QStringList GetFiles(QString const& directory, QString const& pattern);
    static QStringList GetDirectories(QString const& directory, QString const& pattern);

    static void SafeDelete(QString const& path, QString const& temporaryDirectory);
    static void SafeReplace(QString const& source, QString const& destination, QString const& temporaryDirectory);
};

} // namespace IO
} // namespace System
} // namespace Zorv
