#include "Basis/System/IO/BoundedFileRead.h"

#include "Basis/System/IO/FileSystemCalls.h"
#include "Basis/System/SystemError.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>

namespace Zorv {
namespace System {
namespace IO {

BoundedFileRead::BoundedFileRead(QString const& path, qint64 cap)
{
    // A descriptor of the entry alone: no device, FIFO or other special
    // file's own open runs for it.
    FileDescriptor const entry(::open(QFile::encodeName(path).constData(), O_PATH | O_CLOEXEC));
    if (!entry.IsValid())
    {
        openError_ = SystemErrorText(errno);
        return;
    }
    struct stat status{};
    if (::fstat(entry.Get(), &status) != 0 || !S_ISREG(status.st_mode))
    {
        outcome_ = Outcome::NotRegular;
        return;
    }
    if (status.st_size > cap)
    {
        outcome_ = Outcome::TooLarge;
        return;
    }
    // Opened for reading through that descriptor, never the path again: the
    // very file judged, whatever stands at the path meanwhile. Without
    // waiting: the file's owner may hold a lease on it, whose break an open
    // would wait out.
    QByteArray const judged = "/proc/self/fd/" + QByteArray::number(entry.Get());
    FileDescriptor const descriptor(::open(judged.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!descriptor.IsValid())
    {
        openError_ = SystemErrorText(errno);
        return;
    }
    QFile file;
    if (!file.open(descriptor.Get(), QIODevice::ReadOnly | QIODevice::Unbuffered))
    {
        openError_ = file.errorString();
        return;
    }
    // What the file holds when it was judged: more written since is not read.
    bytes_ = file.read(status.st_size);
    outcome_ = Outcome::Read;
}

} // namespace IO
} // namespace System
} // namespace Zorv
