#pragma once

#include <QByteArray>
#include <QFile>

namespace Zorv {
namespace Testing {

// What this thread's read and write calls have moved so far, in bytes,
// sockets and files alike; -1 when /proc does not tell.
struct ThreadIo
{
    qint64 read = -1;
    qint64 written = -1;
};

inline ThreadIo ThisThreadIo()
{
    ThreadIo counts;
    QFile io("/proc/thread-self/io");
    if (!io.open(QIODevice::ReadOnly))
        return counts;
    for (QByteArray const& line : io.readAll().split('\n'))
    {
        if (line.startsWith("rchar:"))
            counts.read = line.mid(6).trimmed().toLongLong();
        else if (line.startsWith("wchar:"))
            counts.written = line.mid(6).trimmed().toLongLong();
    }
    return counts;
}

} // namespace Testing
} // namespace Zorv
