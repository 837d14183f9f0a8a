#pragma once

#include <QByteArray>
#include <QDirIterator>
#include <QFile>
#include <QList>
#include <QString>
#include <archive.h>
#include <archive_entry.h>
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
