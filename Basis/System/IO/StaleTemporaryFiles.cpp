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
bool IsOwnFolder(struct stat const& status)
{
    return S_ISDIR(status.st_mode) && status.st_uid == ::geteuid() && (status.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

bool IsListableByOthers(struct stat const& status)
{
    return (status.st_mode & (S_IRGRP | S_IROTH)) != 0;
}

bool RemoveTemporaryFile(QString const& path)
{
    if (QFile::remove(path))
    {
        LOG_INFO("Removed the stale temporary file " << path);
        return true;
    }
    LOG_WARN("Cannot remove the stale temporary file " << path);
    return false;
}

} // namespace

int RemoveStaleTemporaryFiles(QString const& folder, QSet<QString> const& shallow, QSet<QString> const& skipped,
                              QStringList* listable)
{
    QString const clean = QDir::cleanPath(folder);
    struct stat status{};
    if (skipped.contains(clean) || ::lstat(QFile::encodeName(folder).constData(), &status) != 0 ||
        !IsOwnFolder(status))
        return 0;
    int removed = 0;
    QDirIterator folders(folder, QDir::Dirs | QDir::Hidden | QDir::System | QDir::NoSymLinks | QDir::NoDotAndDotDot);
    while (!shallow.contains(clean) && folders.hasNext())
        removed += RemoveStaleTemporaryFiles(folders.next(), shallow, skipped, listable);
    bool const defer = listable != nullptr && IsListableByOthers(status);
    QDirIterator files(folder, QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks);
    while (files.hasNext())
    {
        QString const path = files.next();
        if (!IsTemporaryName(files.fileName()))
            continue;
        if (defer)
            listable->append(path);
        else if (RemoveTemporaryFile(path))
            ++removed;
    }
    return removed;
}

int RemoveTemporaryFiles(QStringList const& paths)
{
    int removed = 0;
    for (QString const& path : paths)
        removed += RemoveTemporaryFile(path) ? 1 : 0;
    return removed;
}

} // namespace IO
} // namespace System
} // namespace Zorv
