#pragma once

#include "tests/support/TestFiles.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QTemporaryDir>

#include <sys/stat.h>

namespace Zorv {
namespace Testing {

// A scratch folder for one test; files are made with plain Qt and POSIX calls
// so the code under test never prepares its own fixtures.
class Scratch
{
public:
    QString Path(QString const& name) const { return folder_.path() + "/" + name; }

    QString MakeFile(QString const& name, QByteArray const& content = QByteArray(), mode_t mode = 0644) const
    {
        QString const path = Path(name);
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(content);
        file.close();
        chmod(QFile::encodeName(path).constData(), mode);
        return path;
    }

    QString MakeFolder(QString const& name) const
    {
        QDir().mkpath(Path(name));
        return Path(name);
    }

private:
    QTemporaryDir folder_;
};

inline QByteArray Content(QString const& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

} // namespace Testing
} // namespace Zorv
