#pragma once

#include <QByteArray>
#include <QDirIterator>
#include <QFile>
#include <QList>
#include <QString>
#include <archive.h>
#include <archive_entry.h>
#include <cstdint>
#include <sys/stat.h>

namespace UpdateArchiveTesting {

// One entry of a test archive: a file with its bytes, a folder, or a link.
struct ArchiveEntry
{
    enum Kind
    {
        File,
        Folder,
        Link
    };
    QString name;
    QByteArray data; // a link's target
    Kind kind = File;
    mode_t mode = 0; // 0: 0644 for a file, 0755 otherwise
};

// A zip written by libarchive, the library that reads it, with any names and
// kinds the reader must refuse; false when it could not be written.
inline bool WriteZip(QString const& path, QList<ArchiveEntry> const& entries)
{
    archive* writer = archive_write_new();
    bool ok = archive_write_set_format_zip(writer) == ARCHIVE_OK &&
              archive_write_open_filename(writer, QFile::encodeName(path).constData()) == ARCHIVE_OK;
    for (ArchiveEntry const& entry : entries)
    {
        if (!ok)
            break;
        archive_entry* header = archive_entry_new();
        archive_entry_set_pathname(header, entry.name.toUtf8().constData());
        archive_entry_set_perm(header, entry.mode != 0 ? entry.mode : entry.kind == ArchiveEntry::File ? 0644 : 0755);
        archive_entry_set_filetype(header, entry.kind == ArchiveEntry::File     ? AE_IFREG
                                           : entry.kind == ArchiveEntry::Folder ? AE_IFDIR
                                                                                : AE_IFLNK);
        if (entry.kind == ArchiveEntry::Link)
            archive_entry_set_symlink(header, entry.data.constData());
        archive_entry_set_size(header, entry.kind == ArchiveEntry::File ? entry.data.size() : 0);
        ok = archive_write_header(writer, header) == ARCHIVE_OK &&
             (entry.kind != ArchiveEntry::File ||
              archive_write_data(writer, entry.data.constData(), entry.data.size()) == entry.data.size());
        archive_entry_free(header);
    }
    ok = archive_write_close(writer) == ARCHIVE_OK && ok;
    archive_write_free(writer);
    return ok;
}

// One stored entry of a hand-made zip: its bytes, and the size its headers
// state (the central directory's and the local header's alike, in zip64
// fields), which may be far from the bytes' count.
struct DeclaredEntry
{
    QByteArray name;
    QByteArray data;
    int64_t declaredSize;
};

inline uint32_t Crc32(QByteArray const& data)
{
    uint32_t crc = 0xFFFFFFFFu;
    for (char const byte : data)
    {
        crc ^= static_cast<unsigned char>(byte);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// A zip that libarchive's writer would not make: every entry stored with
// zip64 sizes as declared, so one entry can claim nearly 2^63 bytes.
inline QByteArray DeclaredSizeZip(QList<DeclaredEntry> const& entries)
{
    auto const put = [](QByteArray& out, uint64_t value, int bytes) {
        for (int i = 0; i < bytes; ++i)
            out.append(static_cast<char>((value >> (8 * i)) & 0xFF));
    };
    QByteArray zip;
    QByteArray directory;
    for (DeclaredEntry const& entry : entries)
    {
        QByteArray extra;
        put(extra, 0x0001, 2);
        put(extra, 16, 2);
        put(extra, static_cast<uint64_t>(entry.declaredSize), 8);
        put(extra, static_cast<uint64_t>(entry.declaredSize), 8);
        uint32_t const crc = Crc32(entry.data);
        uint32_t const offset = static_cast<uint32_t>(zip.size());
        put(zip, 0x04034b50, 4);
        put(zip, 45, 2);
        put(zip, 0, 2); // flags
        put(zip, 0, 2); // stored
        put(zip, 0, 4); // time and date
        put(zip, crc, 4);
        put(zip, 0xFFFFFFFFu, 4);
        put(zip, 0xFFFFFFFFu, 4);
        put(zip, entry.name.size(), 2);
        put(zip, extra.size(), 2);
        zip += entry.name + extra + entry.data;

        put(directory, 0x02014b50, 4);
        put(directory, 0x031e, 2); // made on Unix: the attributes are a mode
        put(directory, 45, 2);
        put(directory, 0, 2);
        put(directory, 0, 2);
        put(directory, 0, 4);
        put(directory, crc, 4);
        put(directory, 0xFFFFFFFFu, 4);
        put(directory, 0xFFFFFFFFu, 4);
        put(directory, entry.name.size(), 2);
        put(directory, extra.size(), 2);
        put(directory, 0, 2); // comment
        put(directory, 0, 2); // disk
        put(directory, 0, 2); // internal attributes
        put(directory, static_cast<uint32_t>(S_IFREG | 0644) << 16, 4);
        put(directory, offset, 4);
        directory += entry.name + extra;
    }
    uint32_t const directoryOffset = static_cast<uint32_t>(zip.size());
    zip += directory;
    put(zip, 0x06054b50, 4);
    put(zip, 0, 4); // disks
    put(zip, entries.size(), 2);
    put(zip, entries.size(), 2);
    put(zip, directory.size(), 4);
    put(zip, directoryOffset, 4);
    put(zip, 0, 2);
    return zip;
}

// The value as a little-endian field of that many bytes, as zip records hold it.
inline QByteArray LittleEndian(uint64_t value, int bytes)
{
    QByteArray field(bytes, '\0');
    for (int i = 0; i < bytes; ++i)
        field[i] = static_cast<char>((value >> (8 * i)) & 0xFF);
    return field;
}

// Where a zip64 record that a hostile archive's locator names lies, and what it says.
enum class Zip64Record
{
    ForeignSignature,     // right after the directory, its signature not a zip64 record's
    InTheComment,         // a genuine record, in the end record's comment
    NamingALaterDirectory // a genuine record, its directory said to start after it
};

// Minimal directory headers from offset 0, then a locator and an end record
// that declares one entry with its directory's offset and size all ones,
// which sends a zip64 reader to the record; no local header anywhere.
inline QByteArray HostileZip64(Zip64Record form, int headers)
{
    QByteArray zip;
    QByteArray const header =
        "PK\x01\x02" + QByteArray(24, '\0') + LittleEndian(1, 2) + QByteArray(16, '\0') + "x";
    for (int i = 0; i < headers; ++i)
        zip += header;
    uint64_t const directoryBytes = static_cast<uint64_t>(zip.size());
    auto const record = [&](QByteArray const& signature, uint64_t offset, uint64_t size) {
        return signature + LittleEndian(44, 8) + LittleEndian(45, 2) + LittleEndian(45, 2) + LittleEndian(0, 8) +
               LittleEndian(1, 8) + LittleEndian(1, 8) + LittleEndian(size, 8) + LittleEndian(offset, 8);
    };
    int const zip64RecordBytes = 56, locatorBytes = 20, endRecordBytes = 22;
    QByteArray before; // between the directory and the locator
    QByteArray comment;
    uint64_t recordAt = directoryBytes;
    if (form == Zip64Record::ForeignSignature)
        before = record("XX\x06\x06", 0, directoryBytes);
    else if (form == Zip64Record::NamingALaterDirectory)
        before = record("PK\x06\x06", directoryBytes + zip64RecordBytes + locatorBytes, 0);
    else
    {
        comment = record("PK\x06\x06", 0, directoryBytes);
        recordAt = directoryBytes + locatorBytes + endRecordBytes;
    }
    zip += before;
    zip += "PK\x06\x07" + LittleEndian(0, 4) + LittleEndian(recordAt, 8) + LittleEndian(1, 4);
    zip += "PK\x05\x06" + LittleEndian(0, 4) + LittleEndian(1, 2) + LittleEndian(1, 2) + LittleEndian(0xFFFFFFFF, 4) +
           LittleEndian(0xFFFFFFFF, 4) + LittleEndian(static_cast<uint64_t>(comment.size()), 2) + comment;
    return zip;
}

// Every file below the folder, by its path relative to it, with its mode.
inline QList<ArchiveEntry> FolderEntries(QString const& folder)
{
    QList<ArchiveEntry> entries;
    QDirIterator files(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (files.hasNext())
    {
        QString const path = files.next();
        QFile file(path);
        file.open(QIODevice::ReadOnly);
        struct stat status;
        mode_t const mode = ::stat(QFile::encodeName(path).constData(), &status) == 0 ? status.st_mode & 07777 : 0;
        entries.append({path.mid(folder.size() + 1), file.readAll(), ArchiveEntry::File, mode});
    }
    return entries;
}

} // namespace UpdateArchiveTesting
