#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>

#include <sys/stat.h>

namespace Zorv {
namespace Testing {

// Writes a fixture file with plain Qt, creating its folders; false on failure.
inline bool WriteTestFile(QString const& path, QByteArray const& content)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(content) == content.size();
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
