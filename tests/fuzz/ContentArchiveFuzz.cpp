// An update content archive as the root service unpacks it, before any trust
// check: whatever the zip holds, only regular files of mode 0644 or 0755 and
// folders of mode 0755 come out, all of them inside the target, which stays a
// folder; nothing lands beside it.
#include "Basis/System/IO/Directory.h"
#include "Service/Update/Private/ContentArchive.h"
#include "tests/fuzz/ScratchArchive.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sys/stat.h>

using Zorv::Update::Private::ContentArchive;

namespace {

// Small bounds: an input cannot fill the disk, and the bound checks are reached.
ContentArchive::Limits FuzzLimits()
{
    ContentArchive::Limits limits;
    limits.maxEntries = 64;
    limits.maxUnpackedBytes = 1024 * 1024;
    return limits;
}

void CheckUnpacked(QString const& target)
{
    struct stat folder{};
    if (lstat(QFile::encodeName(target).constData(), &folder) != 0 || !S_ISDIR(folder.st_mode))
        std::abort();
    QDirIterator entries(target, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                         QDirIterator::Subdirectories);
    while (entries.hasNext())
    {
        QString const path = entries.next();
        struct stat entry{};
        if (lstat(QFile::encodeName(path).constData(), &entry) != 0)
            std::abort();
        mode_t const mode = entry.st_mode & 07777;
        bool const file = S_ISREG(entry.st_mode) && (mode == 0644 || mode == 0755);
        bool const directory = S_ISDIR(entry.st_mode) && mode == 0755;
        if (!file && !directory)
            std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size)
{
    if (size > (1u << 16))
        return 0;
    ScratchArchive const written = WriteScratchArchive("ContentArchiveFuzz", "staging/item", data, size);
    QString const& scratch = written.folder;
    QString error;
    ContentArchive::Unpack(written.archive, written.target, error, FuzzLimits());
    CheckUnpacked(written.target);
    // Beside the target: only what was there before.
    if (QDir(scratch + "/staging").entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot) !=
            QStringList{"item"} ||
        QDir(scratch).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot) !=
            QStringList({"item.zip", "staging"}))
        std::abort();
    Zorv::System::IO::Directory::Delete(scratch, false);
    return 0;
}
