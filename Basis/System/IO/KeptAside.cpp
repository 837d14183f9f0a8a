/*
 * Frees a path by renaming its file to the newest kept name, once the older copies have each moved
 * up one age. Keep starts at the oldest name, so each rename finds its target vacant. It stops at
 * the first step that fails, and copies shifted by then stay shifted.
 */
#include "Basis/System/IO/KeptAside.h"

#include "Basis/System/IO/FileSystemCalls.h"
#include "Basis/System/Logger.h"
#include "Basis/System/SystemError.h"

#include <QFile>
#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace Zorv {
namespace System {
namespace IO {

namespace {

// Uses lstat, unlike EntryExists, so a dangling link also counts as occupying its name.
bool IsPresent(QString const& path)
{
    struct stat status{};
    return ::lstat(QFile::encodeName(path).constData(), &status) == 0;
}

} // namespace

QString KeptAside::NameOf(QString const& path, int age)
{
    return age == 0 ? path + ".bad" : path + ".bad." + QString::number(age);
}

QString KeptAside::Keep(QString const& path)
{
    QString const oldest = NameOf(path, KEPT - 1);
    if (IsPresent(oldest))
    {
        if (::unlink(QFile::encodeName(oldest).constData()) != 0)
            return QString();
        LOG_WARN_SEEN("KeptAside: " << oldest << " removed: only the " << KEPT << " newest unreadable copies of " << path
                               << " are kept");
    }
    // With KEPT at 4, ".bad.2" becomes ".bad.3", ".bad.1" becomes ".bad.2", then ".bad" becomes
    // ".bad.1".
    for (int age = KEPT - 2; age >= 0; --age)
    {
        if (IsPresent(NameOf(path, age)) && !RenameWithoutReplacing(NameOf(path, age), NameOf(path, age + 1)))
            return QString();
    }
    return RenameWithoutReplacing(path, NameOf(path, 0)) ? NameOf(path, 0) : QString();
}

} // namespace IO
} // namespace System
} // namespace Zorv
