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
// The unpacking library looks for the end record only in the file's last
// 16 KiB, never at that window's first byte, and reads the entries from the
// front when it finds none there: only a record it finds is the one judged.
qint64 const LIBRARY_SEARCH_BYTES = 16 * 1024;
// Writers that write in blocks pad the file with zeros up to a whole block of
// 10,240 bytes (the block of tape archives): fewer zeros than that.
qint64 const PADDING_BLOCK_BYTES = 10240;
// The zip64 locator, which readers look for right before the end record.
qint64 const LOCATOR_BYTES = 20;
// The fixed part of a central directory header: the least room one entry takes.
qint64 const CENTRAL_HEADER_BYTES = 46;
// What a zip64 writer puts in an end record's fields to send readers to the
// zip64 record: all ones, 16 or 32 bits wide.
quint64 const ALL_ONES_16 = 0xFFFF;
quint64 const ALL_ONES_32 = 0xFFFFFFFF;

char const END_SIGNATURE[] = "PK\x05\x06";
char const LOCATOR_SIGNATURE[] = "PK\x06\x07";
char const CENTRAL_SIGNATURE[] = "PK\x01\x02";

quint64 Read16(QByteArray const& bytes, qint64 at)
{
    return qFromLittleEndian<quint16>(bytes.constData() + at);
}

quint64 Read32(QByteArray const& bytes, qint64 at)
{
    return qFromLittleEndian<quint32>(bytes.constData() + at);
}

// The bytes at the file's offset, fewer at its end.
QByteArray ReadAt(QFile& file, qint64 at, qint64 count)
{
    return at >= 0 && file.seek(at) ? file.read(count) : QByteArray();
}

// What the end record at the tail's offset declares.
struct EndRecord
{
    qint64 at = 0; // in the file
    quint64 disk = 0;
    quint64 directoryDisk = 0;
    quint64 diskEntries = 0;
    quint64 entries = 0;
    quint64 size = 0;
    quint64 offset = 0;
    quint64 commentBytes = 0;
};

EndRecord ReadEndRecord(QByteArray const& tail, qint64 tailAt, qint64 at)
{
    EndRecord record;
    record.at = tailAt + at;
    record.disk = Read16(tail, at + 4);
    record.directoryDisk = Read16(tail, at + 6);
    record.diskEntries = Read16(tail, at + 8);
    record.entries = Read16(tail, at + 10);
    record.size = Read32(tail, at + 12);
    record.offset = Read32(tail, at + 16);
    record.commentBytes = Read16(tail, at + 20);
    return record;
}

// Why a reader could be sent elsewhere than a plain directory right before
// the end record, or nothing when the record holds no such way. Content is far
// below zip64's sizes and counts, so any zip64 record is refused unread.
QString ZipRecordRefusal(QFile& file, EndRecord const& record)
{
    if (ReadAt(file, record.at - LOCATOR_BYTES, 4) == LOCATOR_SIGNATURE)
        return "it has a zip64 locator before its end record";
    for (quint64 const field : {record.disk, record.directoryDisk, record.diskEntries, record.entries})
    {
        if (field == ALL_ONES_16)
            return "its end record has a 16-bit field of all ones, which sends readers to zip64";
    }
    if (record.size == ALL_ONES_32 || record.offset == ALL_ONES_32)
        return "its end record has a 32-bit field of all ones, which sends readers to zip64";
    if (record.disk != 0 || record.directoryDisk != 0 || record.diskEntries != record.entries)
        return "its end record names another disk";
    return QString();
}

// Why what follows the end record is more than its comment and a block's
// padding, or nothing.
QString TrailRefusal(QByteArray const& tail, qint64 tailAt, EndRecord const& record)
{
    qint64 const padding =
        tailAt + tail.size() - (record.at + END_RECORD_BYTES + static_cast<qint64>(record.commentBytes));
    if (padding < 0)
        return "its end record's comment runs past the file's end";
    if (padding >= PADDING_BLOCK_BYTES)
        return "its end record's comment is followed by " + QString::number(padding) + " bytes, a block or more";
    if (tail.right(padding).count('\0') != padding)
        return "its end record's comment is followed by bytes other than zeros";
    return QString();
}

// Why the declared directory is not where the end record says, or nothing.
QString PlacementRefusal(QFile& file, EndRecord const& record)
{
    if (record.offset + record.size != static_cast<quint64>(record.at))
        return "its directory of " + QString::number(record.size) + " bytes at " + QString::number(record.offset) +
               " does not end at its end record, at " + QString::number(record.at);
    if (record.entries > record.size / CENTRAL_HEADER_BYTES)
        return "its directory declares " + QString::number(record.entries) + " entries, more than its " +
               QString::number(record.size) + " bytes hold";
    if (record.entries == 0 && record.size != 0)
        return "its directory declares no entries in " + QString::number(record.size) + " bytes";
    if (record.entries != 0 &&
        ReadAt(file, static_cast<qint64>(record.offset), 4) != QByteArray(CENTRAL_SIGNATURE))
        return "its directory does not begin with a directory header";
    return QString();
}

} // namespace

bool ZipDirectoryCheck::Check(QString const& archive, int maxEntries, QString& error)
{
    long long span = 0;
    return Check(archive, maxEntries, error, span);
}

bool ZipDirectoryCheck::Check(QString const& archive, int maxEntries, QString& error, long long& span)
{
    span = READ_ENTRY_BY_ENTRY;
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
    EndRecord const record = ReadEndRecord(tail, tailAt, at);
    // A record at the start of a shorter file is missed there too, but the
    // library's reading from the front meets that same record first.
    if (size - record.at >= LIBRARY_SEARCH_BYTES)
    {
        error = "its end record starts " + QString::number(size - record.at) +
                " bytes before the file's end, where the unpacking library does not look for it";
        return false;
    }
    error = ZipRecordRefusal(file, record);
    if (error.isEmpty())
        error = TrailRefusal(tail, tailAt, record);
    if (error.isEmpty())
        error = PlacementRefusal(file, record);
    if (!error.isEmpty())
        return false;
    if (record.entries > static_cast<quint64>(maxEntries))
    {
        error = "its directory declares " + QString::number(record.entries) + " entries, more than " +
                QString::number(maxEntries);
        return false;
    }
    // A reader walks headers from the start until it meets an end record, not
    // by the declared count: the file's end bounds that walk.
    span = size - static_cast<qint64>(record.offset);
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
