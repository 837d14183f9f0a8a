#include "Basis/System/IO/StaleTemporaryFiles.h"

#include "Basis/System/Logger.h"

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <sys/stat.h>
#include <unistd.h>

namespace Zorv {
namespace System {
namespace IO {

namespace {

bool IsTemporaryName(QString const& name)
{
    // A random 32-bit number in base 36 has at most seven digits; mkostemp fills six letters or digits.
    static QRegularExpression const sibling(QStringLiteral("^.+\\.[0-9a-z]{1,7}\\.tmp$"));
    static QRegularExpression const settings(QStringLiteral("^.+\\.ini\\.[A-Za-z0-9]{6}$"));
    return sibling.match(name).hasMatch() || settings.match(name).hasMatch();
}

// This program's writes go only to folders of its own that nobody else may
// write; the others, as the usage folders every user fills, may hold
// anything, and millions of entries there would hold up the start.
bool IsOwnFolder(QString const& path)
{
    struct stat status;
    return ::lstat(QFile::encodeName(path).constData(), &status) == 0 && S_ISDIR(status.st_mode) &&
           status.st_uid == ::geteuid() && (status.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

} // namespace

int RemoveStaleTemporaryFiles(QString const& folder, QSet<QString> const& shallow)
{
    if (!IsOwnFolder(folder))
        return 0;
    int removed = 0;
    QDirIterator folders(folder, QDir::Dirs | QDir::Hidden | QDir::System | QDir::NoSymLinks | QDir::NoDotAndDotDot);
    while (!shallow.contains(QDir::cleanPath(folder)) && folders.hasNext())
        removed += RemoveStaleTemporaryFiles(folders.next(), shallow);
    QDirIterator files(folder, QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks);
    while (files.hasNext())
    {
        QString const path = files.next();
        if (!IsTemporaryName(files.fileName()))
            continue;
        if (QFile::remove(path))
        {
            LOG_INFO("Removed the stale temporary file " << path);
            ++removed;
        }
        else
        {
            LOG_WARN("Cannot remove the stale temporary file " << path);
        }
    }
    return removed;
}

} // namespace IO
} // namespace System
} // namespace Zorv
