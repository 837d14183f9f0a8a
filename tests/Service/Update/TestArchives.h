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
