#include "Service/Update/Private/ContentArchive.h"

#include "Basis/Security/SignatureFileLimits.h"
#include "Basis/System/IO/Directory.h"
#include "Basis/System/IO/IOException.h"
#include "Service/Update/Private/ItemPathRules.h"
#include "Service/Update/Private/ZipDirectoryCheck.h"

#include <QDir>
#include <QFileInfo>
#include <archive.h>
#include <archive_entry.h>
#include <memory>
#include <sys/stat.h>

namespace Zorv {
namespace Update {
namespace Private {

namespace {

struct ReaderDeleter
{
    void operator()(archive* reader) const { archive_read_free(reader); }
};

struct WriterDeleter
{
    void operator()(archive* writer) const { archive_write_free(writer); }
};

// Read in blocks of this size; the reader keeps no more than one in memory.
size_t const READ_BLOCK_BYTES = 64 * 1024;

// Only what the archive names: no owners, no stored times (the present stays),
// the modes set here, and nothing outside the target. Entries are written
// under the target's full path (names were checked to be relative), so no
// flag refuses absolute paths; links are looked for along the whole path.
int const EXTRACT_FLAGS = ARCHIVE_EXTRACT_PERM | ARCHIVE_EXTRACT_SECURE_NODOTDOT | ARCHIVE_EXTRACT_SECURE_SYMLINKS;

// The text cut to that many characters, marked where it was cut.
QString Cut(QString const& text, int chars)
{
    return text.size() > chars ? text.left(chars) + "..." : text;
}

// The library's and the folder maker's refusals quote the path they tried,
// the target's and a name of up to 64 KiB: room for the target's path and a
// name cut as a refusal quotes it.
int const MAX_MESSAGE_CHARS = 512;

QString ErrorOf(archive* handle)
{
    char const* text = archive_error_string(handle);
    return Cut(QString::fromUtf8(text ? text : "unknown error"), MAX_MESSAGE_CHARS);
}

char const* const CANCELED = "the unpack was canceled";

bool IsCanceled(ContentArchive::Limits const& limits)
{
    return !limits.isCanceled.IsEmpty() && limits.isCanceled();
}

bool CopyData(archive* reader, archive* writer, ContentArchive::Limits const& limits, long long& unpackedBytes,
              QString& error)
{
    long long const maxBytes = limits.maxUnpackedBytes;
    for (;;)
    {
        if (IsCanceled(limits))
        {
            error = CANCELED;
            return false;
        }
        void const* block = nullptr;
        size_t size = 0;
        la_int64_t offset = 0;
        int const status = archive_read_data_block(reader, &block, &size, &offset);
        if (status == ARCHIVE_EOF)
            return true;
        if (status != ARCHIVE_OK)
        {
            error = ErrorOf(reader);
            return false;
        }
        // Compared before adding, so no sum can pass the bound by wrapping.
        if (size > static_cast<unsigned long long>(maxBytes - unpackedBytes))
        {
            error = "more than " + QString::number(maxBytes) + " bytes unpacked";
            return false;
        }
        unpackedBytes += static_cast<long long>(size);
        if (archive_write_data_block(writer, block, size, offset) != ARCHIVE_OK)
        {
            error = ErrorOf(writer);
            return false;
        }
    }
}

// An entry's name as a refusal quotes it: names run to 64 KiB, and a
// content name that says what it is fits in far less.
int const MAX_QUOTED_NAME_CHARS = 256;

QString Quoted(QString const& name)
{
    return "\"" + Cut(name, MAX_QUOTED_NAME_CHARS) + "\"";
}

// Making an entry's folders walks its whole path once a level, so a name
// thousands of levels deep costs every entry a quarter of a second and an
// archive of them an hour: the same bound as an item's path.
int const MAX_NAME_LEVELS = ItemPathRules::MAX_PATH_LEVELS;

// What becomes of an entry.
enum class EntryUse
{
    Refused,
    Skipped,
    Written
};

// Regular files and directories only, below the target, 0755 or 0644. Writers
// archiving "." or "./a" put "./" in front of names, and "./" itself as a
// folder: the prefix is dropped and a folder that is the target skipped.
EntryUse PrepareEntry(archive_entry* entry, QString const& target, QString& error)
{
    QString const stored = QString::fromUtf8(archive_entry_pathname(entry) ? archive_entry_pathname(entry) : "");
    mode_t const type = archive_entry_filetype(entry);
    if ((type != AE_IFREG && type != AE_IFDIR) || archive_entry_hardlink(entry) || archive_entry_symlink(entry))
    {
        error = Quoted(stored) + " is neither a file nor a directory";
        return EntryUse::Refused;
    }
    // Skipping a folder's data whose length follows it, the library inflates
    // it all to find its end, uncounted and past the stop; writers state that
    // a folder holds no data.
    if (type == AE_IFDIR && !archive_entry_size_is_set(entry))
    {
        error = Quoted(stored) + " is a folder whose data's length is not stated before it";
        return EntryUse::Refused;
    }
    QString const name = stored.startsWith("./") ? stored.mid(2) : stored;
    QStringList const components = name.split('/');
    if (stored.isEmpty() || name.startsWith('/') || components.contains(".."))
    {
        error = Quoted(stored) + " points outside the target";
        return EntryUse::Refused;
    }
    QString const path = target + "/" + name;
    if (type == AE_IFDIR && QDir::cleanPath(path) == target)
        return EntryUse::Skipped;
    // "." would write over the target itself, a file in place of the folder.
    if (components.contains(".") || QDir::cleanPath(path) == target)
    {
        error = Quoted(stored) + " is no name below the target";
        return EntryUse::Refused;
    }
    if (name.split('/', Qt::SkipEmptyParts).size() > MAX_NAME_LEVELS)
    {
        error = Quoted(stored) + " is nested more than " + QString::number(MAX_NAME_LEVELS) + " levels deep";
        return EntryUse::Refused;
    }
    // A file keeps only the archive's execute bit: firmware updaters in
    // content are found by it.
    bool const runnable = type == AE_IFDIR || (archive_entry_perm(entry) & S_IXUSR) != 0;
    archive_entry_set_perm(entry, runnable ? 0755 : 0644);
    archive_entry_set_pathname_utf8(entry, path.toUtf8().constData());
    // Folders the archive leaves out are made here, 0755 whatever the umask.
    System::IO::Directory::Create(QFileInfo(path).path(), false);
    return EntryUse::Written;
}

// A file of the signature, which the signature check reads whole, is refused
// when the archive's directory declares it above its cap or not at all, so
// that nothing of it is written. It is judged by the name it lands under.
bool IsSignatureFileWithinCap(archive_entry* entry, QString const& target, QString& error)
{
    QString const path = QString::fromUtf8(archive_entry_pathname(entry));
    QString const landing = path.mid(target.size() + 1).split('/', Qt::SkipEmptyParts).join('/');
    qint64 const cap = Security::SignatureFileLimits::MaxBytesOf(landing);
    if (cap < 0 || (archive_entry_size_is_set(entry) && archive_entry_size(entry) <= cap))
        return true;
    error = Quoted(landing) + " is not declared within its cap of " + QString::number(cap) + " bytes";
    return false;
}

} // namespace

bool ContentArchive::Unpack(QString const& archive, QString const& target, QString& error)
{
    return Unpack(archive, target, error, Limits());
}

bool ContentArchive::Unpack(QString const& archivePath, QString const& requestedTarget, QString& error,
                            Limits const& limits)
{
    // Without links in the target's own path, any link the check finds came from the archive.
    QString const target = QFileInfo(requestedTarget).canonicalFilePath();
    if (target.isEmpty())
    {
        error = "\"" + requestedTarget + "\" does not exist";
        return false;
    }
    // Checked before the library opens the archive: its zip reader loads the
    // whole central directory at the first header.
    long long const archiveBytes = QFileInfo(archivePath).size();
    if (archiveBytes > limits.maxArchiveBytes)
    {
        error = "the archive has " + QString::number(archiveBytes) + " bytes, more than " +
                QString::number(limits.maxArchiveBytes);
        return false;
    }
    if (!ZipDirectoryCheck::Check(archivePath, limits.maxEntries, error))
        return false;
    std::unique_ptr<archive, ReaderDeleter> const reader(archive_read_new());
    std::unique_ptr<archive, WriterDeleter> const writer(archive_write_disk_new());
    archive_read_support_format_zip(reader.get());
    archive_write_disk_set_options(writer.get(), EXTRACT_FLAGS);
    if (archive_read_open_filename(reader.get(), archivePath.toLocal8Bit().constData(), READ_BLOCK_BYTES) !=
        ARCHIVE_OK)
    {
        error = ErrorOf(reader.get());
        return false;
    }
    long long unpackedBytes = 0;
    for (int entries = 0;; ++entries)
    {
        if (IsCanceled(limits))
        {
            error = CANCELED;
            return false;
        }
        archive_entry* entry = nullptr;
        int const status = archive_read_next_header(reader.get(), &entry);
        if (status == ARCHIVE_EOF)
            break;
        if (status != ARCHIVE_OK)
        {
            error = ErrorOf(reader.get());
            return false;
        }
        if (entries >= limits.maxEntries)
        {
            error = "more than " + QString::number(limits.maxEntries) + " entries";
            return false;
        }
        EntryUse use = EntryUse::Refused;
        try
        {
            use = PrepareEntry(entry, target, error);
        }
        catch (System::IO::IOException const& failure)
        {
            error = Cut(failure.GetMessage(), MAX_MESSAGE_CHARS);
        }
        if (use == EntryUse::Refused)
            return false;
        if (use == EntryUse::Skipped)
            continue;
        if (!IsSignatureFileWithinCap(entry, target, error))
            return false;
        // A size stated beyond the bound is refused before anything is written;
        // the bytes that really come are counted all the same.
        if (archive_entry_size_is_set(entry) &&
            (archive_entry_size(entry) < 0 || archive_entry_size(entry) > limits.maxUnpackedBytes - unpackedBytes))
        {
            error = "more than " + QString::number(limits.maxUnpackedBytes) + " bytes unpacked";
            return false;
        }
        if (archive_write_header(writer.get(), entry) != ARCHIVE_OK)
        {
            error = ErrorOf(writer.get());
            return false;
        }
        if (!CopyData(reader.get(), writer.get(), limits, unpackedBytes, error))
            return false;
        if (archive_write_finish_entry(writer.get()) != ARCHIVE_OK)
        {
            error = ErrorOf(writer.get());
            return false;
        }
    }
    if (archive_write_close(writer.get()) != ARCHIVE_OK)
    {
        error = ErrorOf(writer.get());
        return false;
    }
    QFileInfo const unpacked(target);
    if (unpacked.isSymLink() || !unpacked.isDir())
    {
        error = "\"" + target + "\" is no longer a folder";
        return false;
    }
    return true;
}

} // namespace Private
} // namespace Update
} // namespace Zorv
