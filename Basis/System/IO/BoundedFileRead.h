#pragma once

#include <QByteArray>
#include <QString>

namespace Zorv {
namespace System {
namespace IO {

// A whole regular file of at most a cap, read as one: the entry is opened
// without waiting (a FIFO in its place holds no reader) and judged by what
// was opened, never by an earlier look at its path, and only the size it has
// then is read, so the block the read takes is what the file holds, never the
// cap: a file that tells no size (those of /proc) reads empty. A link is
// followed, as an open follows it.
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
