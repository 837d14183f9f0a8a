// The zip check in front of the unpacking library against the library's own
// reading of the same bytes: whatever the check passes, the library lists no
// more entries than the directory the check judged can hold, and the unpack
// writes no more files than its bound.
#include "Service/Update/Private/ContentArchive.h"
#include "Service/Update/Private/ZipDirectoryCheck.h"
#include "tests/fuzz/ScratchArchive.h"

#include <QDirIterator>
#include <archive.h>
#include <archive_entry.h>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

using Zorv::Update::Private::ContentArchive;
using Zorv::Update::Private::ZipDirectoryCheck;

namespace {

// Its span bound (256 bytes an entry) reaches past the library's 16 KiB view
// of the file's end, and more entries than this fit in an input.
int const MAX_ENTRIES = 128;
// The least room one directory header takes.
long long const DIRECTORY_HEADER_BYTES = 46;
// The least room one local header takes: what bounds the entries of an
// archive the library reads from the front.
long long const LOCAL_HEADER_BYTES = 30;
// The unpack's read block.
size_t const READ_BLOCK_BYTES = 64 * 1024;

struct ReaderDeleter
{
    void operator()(archive* reader) const { archive_read_free(reader); }
};

// The entries the library lists, opened as the unpack opens it, counted up to
// one past the most allowed.
long long ListedEntries(QString const& path, long long most)
{
    std::unique_ptr<archive, ReaderDeleter> const reader(archive_read_new());
    archive_read_support_format_zip(reader.get());
    if (archive_read_open_filename(reader.get(), QFile::encodeName(path).constData(), READ_BLOCK_BYTES) != ARCHIVE_OK)
        return 0;
    long long listed = 0;
    archive_entry* entry = nullptr;
    while (listed <= most && archive_read_next_header(reader.get(), &entry) == ARCHIVE_OK)
        ++listed;
    return listed;
}

int FilesBelow(QString const& folder)
{
    int files = 0;
    QDirIterator entries(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    for (; entries.hasNext(); entries.next())
        ++files;
    return files;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size)
{
    if (size > (1u << 16))
        return 0;
    ScratchArchive const scratch = WriteScratchArchive("ZipDirectoryCheckFuzz", "item", data, size);
    QString error;
    long long span = 0;
    if (ZipDirectoryCheck::Check(scratch.archive, MAX_ENTRIES, error, span))
    {
        long long const most = span == ZipDirectoryCheck::READ_ENTRY_BY_ENTRY
                                   ? static_cast<long long>(size) / LOCAL_HEADER_BYTES
                                   : span / DIRECTORY_HEADER_BYTES;
        if (ListedEntries(scratch.archive, most) > most)
            std::abort();
    }
    ContentArchive::Limits limits;
    limits.maxEntries = MAX_ENTRIES;
    limits.maxUnpackedBytes = 1024 * 1024;
    ContentArchive::Unpack(scratch.archive, scratch.target, error, limits);
    if (FilesBelow(scratch.target) > MAX_ENTRIES)
        std::abort();
    Zorv::System::IO::Directory::Delete(scratch.folder, false);
    return 0;
}
