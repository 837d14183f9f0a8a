#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <dirent.h>

namespace Zorv {
namespace System {
namespace IO {

// Unsorted walk over a directory's entries, "." and ".." left out; the
// directory is closed when the object goes, also when an exception passes.
class DirectoryListing
{
public:
    explicit DirectoryListing(QString const& directory);
    // The directory of that name, taken as bytes, in the directory the
    // descriptor holds; a link there is not followed, nor a mount gone into
    // (WithinMount).
    DirectoryListing(int parent, QByteArray const& name);
    ~DirectoryListing();
    DirectoryListing(DirectoryListing const&) = delete;
    DirectoryListing& operator=(DirectoryListing const&) = delete;

    bool IsOpen() const { return directory_ != nullptr; }
    // Moves to the next entry; false at the end.
    bool Next();

    // The descriptor of the directory, for calls on an entry by its bytes.
    int GetDescriptor() const { return dirfd(directory_); }
    char const* GetRawName() const { return entry_->d_name; }
    QString GetName() const;
    // Symbolic links are not directories here: they are never followed.
    bool IsDirectory() const;

    // The entries that listings of this thread have given so far: work that
    // reads what others fill counts what it lists by the difference. A
    // listing made without this class counts each of its entries here.
    static int64_t GetEntriesListedOnThisThread();
    static void CountEntryListed();

private:
    DIR* directory_;
    dirent* entry_;
};

} // namespace IO
} // namespace System
} // namespace Zorv
