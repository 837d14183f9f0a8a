#include "Basis/System/IO/StaleTemporaryFiles.h"

#include "Basis/System/Logger.h"

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>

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

} // namespace

int RemoveStaleTemporaryFiles(QString const& folder)
{
    int removed = 0;
    QDirIterator files(folder, QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks,
                       QDirIterator::Subdirectories);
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
