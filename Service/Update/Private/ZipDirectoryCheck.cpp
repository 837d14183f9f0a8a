#include "Service/Update/Private/ZipDirectoryCheck.h"

#include <QFile>
#include <QtEndian>
#include <algorithm>
#include <sys/stat.h>

namespace Zorv {
namespace Update {
namespace Private {

namespace {

// The fixed part of the end record, and the longest comment that may follow
// it: an end record lies within that many bytes of the file's end.
qint64 const END_RECORD_BYTES = 22;
qint64 const MAX_COMMENT_BYTES = 0xFFFF;
// The zip64 locator right before the end record, and the zip64 end record's fixed part.
qint64 const LOCATOR_BYTES = 20;
qint64 const ZIP64_RECORD_BYTES = 56;
quint64 const ZIP64_PLACEHOLDER = 0xFFFF;

char const END_SIGNATURE[] = "PK\x05\x06";
char const LOCATOR_SIGNATURE[] = "PK\x06\x07";
char const ZIP64_SIGNATURE[] = "PK\x06\x06";

quint64 Read16(QByteArray const& bytes, qint64 at)
{
    return qFromLittleEndian<quint16>(bytes.constData() + at);
}

quint64 Read32(QByteArray const& bytes, qint64 at)
{
    return qFromLittleEndian<quint32>(bytes.constData() + at);
}

quint64 Read64(QByteArray const& bytes, qint64 at)
{
    return qFromLittleEndian<quint64>(bytes.constData() + at);
}

// What one end record says: the entries it declares and the earliest offset
// a reader may start walking directory headers from.
struct DeclaredDirectory
{
    quint64 entries = 0;
    qint64 start = 0;
};

// A start the record gives, if it lies in the file before the record: the
// declared offset, or the record's position less the declared size, which
// readers use for archives with bytes put in front.
void TakeStart(DeclaredDirectory& directory, quint64 offset, quint64 size, qint64 recordAt)
{
    if (offset <= static_cast<quint64>(recordAt))
        directory.start = std::min(directory.start, static_cast<qint64>(offset));
    if (size <= static_cast<quint64>(recordAt))
        directory.start = std::min(directory.start, recordAt - static_cast<qint64>(size));
}

DeclaredDirectory ReadDirectory(QFile& file, QByteArray const& tail, qint64 tailAt, qint64 at)
{
    qint64 const recordAt = tailAt + at;
    DeclaredDirectory directory;
    directory.start = recordAt;
    directory.entries = std::max(Read16(tail, at + 8), Read16(tail, at + 10));
    TakeStart(directory, Read32(tail, at + 16), Read32(tail, at + 12), recordAt);
    if (at < LOCATOR_BYTES || !tail.mid(at - LOCATOR_BYTES, 4).startsWith(LOCATOR_SIGNATURE))
        return directory;
    quint64 const zip64At = Read64(tail, at - LOCATOR_BYTES + 8);
    if (zip64At > static_cast<quint64>(recordAt) || !file.seek(static_cast<qint64>(zip64At)))
        return directory;
    QByteArray const zip64 = file.read(ZIP64_RECORD_BYTES);
    if (zip64.size() != ZIP64_RECORD_BYTES || !zip64.startsWith(ZIP64_SIGNATURE))
        return directory;
    // All ones in the end record's counts only say that the zip64 record holds them.
    quint64 const counted = directory.entries == ZIP64_PLACEHOLDER ? 0 : directory.entries;
    directory.entries = std::max({counted, Read64(zip64, 24), Read64(zip64, 32)});
    TakeStart(directory, Read64(zip64, 48), Read64(zip64, 40), static_cast<qint64>(zip64At));
    return directory;
}

} // namespace

bool ZipDirectoryCheck::Check(QString const& archive, int maxEntries, QString& error)
{
    // Only a regular file is read from its end; the library reads anything
    // else, a pipe say, entry by entry, where the bound meets each entry.
    struct stat status{};
    if (::stat(QFile::encodeName(archive).constData(), &status) != 0 || !S_ISREG(status.st_mode))
        return true;
    QFile file(archive);
    if (!file.open(QIODevice::ReadOnly))
    {
        error = file.errorString();
        return false;
    }
    qint64 const size = file.size();
    qint64 const tailAt = std::max<qint64>(0, size - END_RECORD_BYTES - MAX_COMMENT_BYTES);
    if (!file.seek(tailAt))
    {
        error = file.errorString();
        return false;
    }
    QByteArray const tail = file.read(size - tailAt);
    if (tail.size() < END_RECORD_BYTES)
        return true;
    // Readers search the end record from the file's end and take the first they meet.
    qint64 const at = tail.lastIndexOf(END_SIGNATURE, tail.size() - END_RECORD_BYTES);
    if (at < 0)
        return true;
    DeclaredDirectory const directory = ReadDirectory(file, tail, tailAt, at);
    if (directory.entries > static_cast<quint64>(maxEntries))
    {
        error = "its directory declares " + QString::number(directory.entries) + " entries, more than " +
                QString::number(maxEntries);
        return false;
    }
    // A reader walks headers from the start until it meets an end record, not
    // by the declared count: the file's end bounds that walk.
    long long const span = size - directory.start;
    if (span > static_cast<long long>(maxEntries) * MAX_HEADER_BYTES)
    {
        error = "its directory spans " + QString::number(span) + " bytes, more than " + QString::number(maxEntries) +
                " entries take";
        return false;
    }
    return true;
}

} // namespace Private
} // namespace Update
} // namespace Zorv
