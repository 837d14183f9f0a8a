#include "Basis/System/CappedFile.h"

#include <QFile>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Zorv {
namespace System {

namespace {

int const ChunkSize = 8192;

// The newest 70 % of the cap stays: room for a good while before the next cut.
double const CutFraction = 0.3;

int OpenNoFollow(QByteArray const& name, int flags, mode_t mode = 0)
{
    return ::open(name.constData(), flags | O_NOFOLLOW | O_CLOEXEC, mode);
}

// Copies the whole lines after the offset; false when a read or write failed.
bool CopyLinesAfter(QFile& from, qint64 offset, QFile& to)
{
    if (!from.seek(offset))
        return false;
    QByteArray chunk(ChunkSize, Qt::Uninitialized);
    bool copying = false;
    while (true)
    {
        qint64 const read = from.read(chunk.data(), ChunkSize);
        if (read <= 0)
            return read == 0;
        qint64 start = 0;
        if (!copying)
        {
            char const* end = static_cast<char const*>(memchr(chunk.constData(), '\n', static_cast<size_t>(read)));
            if (end == nullptr)
                continue;
            start = end - chunk.constData() + 1;
            copying = true;
        }
        if (to.write(chunk.constData() + start, read - start) != read - start)
            return false;
    }
}

} // namespace

void CutOldestPart(QString const& fileName, qint64 cap)
{
    QFile file;
    int const fd = OpenNoFollow(QFile::encodeName(fileName), O_RDWR | O_NONBLOCK);
    if (fd < 0 || !file.open(fd, QIODevice::ReadWrite, QFileDevice::AutoCloseHandle))
    {
        if (fd >= 0)
            ::close(fd);
        return;
    }
    // Always a new file of our own: a stale one from a process that died
    // mid-way, or a link planted in its place, is removed first. A QFile opened
    // from a descriptor has no name, so it goes by its path.
    QByteArray const temporaryPath = QFile::encodeName(fileName + ".tmp");
    int temporaryFd = OpenNoFollow(temporaryPath, O_RDWR | O_CREAT | O_EXCL, 0600);
    if (temporaryFd < 0 && errno == EEXIST && ::unlink(temporaryPath.constData()) == 0)
        temporaryFd = OpenNoFollow(temporaryPath, O_RDWR | O_CREAT | O_EXCL, 0600);
    if (temporaryFd < 0)
        return;
    QFile temporary;
    if (!temporary.open(temporaryFd, QIODevice::ReadWrite, QFileDevice::AutoCloseHandle))
    {
        ::close(temporaryFd);
        ::unlink(temporaryPath.constData());
        return;
    }
    // A file far past the cap (grown by an earlier version) keeps no more than
    // one that just reached it.
    qint64 const cut = static_cast<qint64>(cap * CutFraction);
    qint64 const cutAt = std::max(cut, file.size() - (cap - cut));
    // A failed read leaves the file as it was rather than cut it short.
    if (CopyLinesAfter(file, cutAt, temporary) && temporary.flush() &&
        file.resize(0) && file.seek(0))
    {
        QByteArray chunk(ChunkSize, Qt::Uninitialized);
        temporary.seek(0);
        qint64 read;
        while ((read = temporary.read(chunk.data(), ChunkSize)) > 0)
            file.write(chunk.constData(), read);
    }
    file.close();
    temporary.close();
    ::unlink(temporaryPath.constData());
}

bool AppendCapped(QString const& fileName, QByteArray const& bytes, qint64 cap, mode_t mode)
{
    QByteArray const name = QFile::encodeName(fileName);
    int const fd = OpenNoFollow(name, O_WRONLY | O_APPEND | O_CREAT | O_NONBLOCK, mode);
    if (fd < 0)
        return false;
    struct stat status{};
    bool const usable = ::fstat(fd, &status) == 0 && S_ISREG(status.st_mode) && status.st_uid == ::geteuid() &&
                        ::fchmod(fd, mode) == 0;
    if (usable && status.st_size + bytes.size() > cap)
        CutOldestPart(fileName, cap);
    bool const written = usable && ::write(fd, bytes.constData(), static_cast<size_t>(bytes.size())) == bytes.size();
    ::close(fd);
    return written;
}

} // namespace System
} // namespace Zorv
