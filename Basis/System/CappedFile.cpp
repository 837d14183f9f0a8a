#include "Basis/System/CappedFile.h"

#include "Basis/System/IO/FileSystemCalls.h"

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

// Where the first line that begins after the offset starts; the file's end
// when none does, -1 when a read failed.
off_t NextLineStart(int fd, off_t offset)
{
    char chunk[ChunkSize];
    while (true)
    {
        ssize_t const read = ::pread(fd, chunk, ChunkSize, offset);
        if (read <= 0)
            return read == 0 ? offset : -1;
        char const* end = static_cast<char const*>(memchr(chunk, '\n', static_cast<size_t>(read)));
        if (end != nullptr)
            return offset + (end - chunk) + 1;
        offset += read;
    }
}

// Moves what follows the offset to the file's start and ends the file after
// it; false when a read or write failed, which leaves the rest as it was.
bool MoveToStart(int fd, off_t from)
{
    // Reads go by offset; writes from the start on.
    if (::lseek(fd, 0, SEEK_SET) != 0)
        return false;
    char chunk[ChunkSize];
    off_t to = 0;
    while (true)
    {
        ssize_t const read = ::pread(fd, chunk, ChunkSize, from);
        if (read == 0)
            return ::ftruncate(fd, to) == 0;
        if (read < 0 || !IO::WriteFully(fd, chunk, static_cast<size_t>(read)))
            return false;
        from += read;
        to += read;
    }
}

} // namespace

void CutOldestPart(QString const& fileName, qint64 cap)
{
    int const fd = OpenNoFollow(QFile::encodeName(fileName), O_RDWR | O_NONBLOCK);
    if (fd < 0)
        return;
    struct stat status{};
    // A file far past the cap (grown by an earlier version) keeps no more than
    // one that just reached it.
    qint64 const cut = static_cast<qint64>(cap * CutFraction);
    off_t const from = ::fstat(fd, &status) == 0 && S_ISREG(status.st_mode)
                     ? NextLineStart(fd, std::max(cut, static_cast<qint64>(status.st_size) - (cap - cut)))
                     : -1;
    // The kept lines move to the file's start within its own blocks: a cut
    // needs no room beyond the file (a full disk), and one cut short keeps every
    // kept line, at worst twice.
    if (from >= 0)
        MoveToStart(fd, from);
    ::close(fd);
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
