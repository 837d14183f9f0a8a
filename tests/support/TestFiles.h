#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>

#include <cerrno>
#include <sys/stat.h>

namespace Zorv {
namespace Testing {

// Makes a fixture folder and the levels above it that are missing, each 0755
// as a Debian machine has the folders they stand for (/var/lib, /run/velanta)
// whatever the caller's umask; levels already there keep their modes.
// QDir::mkpath and "mkdir -p -m" leave the levels to the umask. False when
// the path is no folder afterwards.
inline bool MakeTestFolder(QString const& path)
{
    mode_t const mode = 0755;
    QString level;
    for (QString const& name : QDir::cleanPath(QFileInfo(path).absoluteFilePath()).split('/', Qt::SkipEmptyParts))
    {
        level += "/" + name;
        QByteArray const encoded = QFile::encodeName(level);
        if (mkdir(encoded.constData(), mode) == 0 ? chmod(encoded.constData(), mode) != 0 : errno != EEXIST)
            return false;
    }
    return QFileInfo(path).isDir();
}

// Writes a fixture file with plain Qt, creating its folders; a new file is
// 0644 whatever the caller's umask, for other users' processes to read. False
// on failure.
inline bool WriteTestFile(QString const& path, QByteArray const& content)
{
    MakeTestFolder(QFileInfo(path).absolutePath());
    bool const created = !QFileInfo::exists(path);
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && (!created || fchmod(file.handle(), 0644) == 0) &&
           file.write(content) == content.size();
}

// Every name in a folder, hidden ones included, sorted.
inline QStringList EntriesOf(QString const& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

// A fixture file's bytes with plain Qt; empty when it cannot be read.
inline QByteArray ReadTestFile(QString const& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Permission bits of a path itself (a link is not followed); -1 when absent.
inline mode_t ModeOf(QString const& path)
{
    struct stat status;
    return lstat(QFile::encodeName(path).constData(), &status) == 0 ? status.st_mode & 07777 : mode_t(-1);
}

} // namespace Testing
} // namespace Zorv
