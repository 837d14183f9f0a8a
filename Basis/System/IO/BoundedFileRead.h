#pragma once

#include <QByteArray>
#include <QString>

namespace Zorv {
namespace System {
namespace IO {

// A whole regular file of at most a cap, read as one: the entry is judged by
// a descriptor that opens nothing of it (O_PATH), never by an earlier look at
// its path, and only a regular file is then opened for reading, through that
// descriptor, so that no device's or FIFO's open ever runs (a serial port's
// raises its lines, a FIFO's releases a writer). Only the size it has then is
// read, so the block the read takes is what the file holds, never the cap: a
// file that tells no size (those of /proc) reads empty. A link is followed,
// as an open follows it, and what it leads to is what is judged. The read
// goes through /proc/self/fd; without /proc the file cannot be opened, nor
// while its owner holds a lease on it, whose break is never waited for.
class BoundedFileRead
{
public:
    enum class Outcome
    {
        Read,
        CannotOpen,
        NotRegular,
        TooLarge
    };

    BoundedFileRead(QString const& path, qint64 cap);

    Outcome GetOutcome() const { return outcome_; }
    bool IsRead() const { return outcome_ == Outcome::Read; }
    // What was read; empty unless it was.
    QByteArray const& GetBytes() const { return bytes_; }
    // Why the open failed, for a log line.
    QString const& GetOpenError() const { return openError_; }

private:
    Outcome outcome_ = Outcome::CannotOpen;
    QByteArray bytes_;
    QString openError_;
};

} // namespace IO
} // namespace System
} // namespace Zorv
