#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

#include <fcntl.h>
#include <linux/falloc.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace Zorv {
namespace Testing {

// Entries whose removal costs seconds on a busy disk, as any user can make
// them in a folder they may write; false when one could not be made.

// A file of that many separate 4 KiB runs of data and no hole: each run is
// written out apart from the others, and the holes between are collapsed.
inline bool MakeCollapsedFile(QString const& path, int runs)
{
    int const file = open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (file < 0)
        return false;
    QByteArray const run(4096, 'r');
    bool made = true;
    for (int i = 0; made && i < runs; ++i)
        made = pwrite(file, run.constData(), run.size(), off_t(i) * 8192) == run.size();
    made = made && fsync(file) == 0;
    for (int i = runs - 2; made && i >= 0; --i)
        made = fallocate(file, FALLOC_FL_COLLAPSE_RANGE, off_t(i) * 8192 + 4096, 4096) == 0;
    return close(file) == 0 && made;
}

// A folder that held that many long names, all removed again: it keeps the
// blocks they took.
inline bool MakeEmptiedFolder(QString const& path, int names)
{
    if (mkdir(QFile::encodeName(path).constData(), 0755) != 0)
        return false;
    int const folder = open(QFile::encodeName(path).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    auto const nameOf = [](int i) { return std::to_string(i) + std::string(240, 'n'); };
    bool made = folder >= 0;
    for (int i = 0; made && i < names; ++i)
    {
        int const file = openat(folder, nameOf(i).c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
        made = file >= 0 && close(file) == 0;
    }
    for (int i = 0; made && i < names; ++i)
        made = unlinkat(folder, nameOf(i).c_str(), 0) == 0;
    return folder >= 0 && close(folder) == 0 && made;
}

// The bytes allocated to the entry, a link not followed; -1 when it is absent.
inline long long AllocatedBytes(QString const& path)
{
    struct stat status;
    return lstat(QFile::encodeName(path).constData(), &status) == 0 ? (long long)status.st_blocks * 512 : -1;
}

} // namespace Testing
} // namespace Zorv
