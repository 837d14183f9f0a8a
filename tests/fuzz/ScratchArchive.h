#pragma once

#include "Basis/System/IO/Directory.h"

#include <QDir>
#include <QFile>
#include <QString>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

// A fuzz input written as an archive into a scratch folder of the test root,
// the folder emptied first, with an empty folder below it to unpack into.
struct ScratchArchive
{
    QString folder;
    QString archive;
    QString target;
};

inline ScratchArchive WriteScratchArchive(QString const& name, QString const& target, uint8_t const* data, size_t size)
{
    ScratchArchive scratch;
    scratch.folder = QString::fromLocal8Bit(qgetenv("VELANTA_ROOT")) + "/" + name;
    scratch.archive = scratch.folder + "/item.zip";
    scratch.target = scratch.folder + "/" + target;
    Zorv::System::IO::Directory::Delete(scratch.folder, false);
    if (!QDir().mkpath(scratch.target))
        std::abort();
    QFile file(scratch.archive);
    if (!file.open(QIODevice::WriteOnly) || file.write(reinterpret_cast<char const*>(data), size) != qint64(size))
        std::abort();
    return scratch;
}
