/*
 * Walks a directory with readdir, starting from a path or from a name below a directory already
 * open. When opening fails, either constructor leaves a null stream, which Next treats as an empty
 * walk. Next sets the current entry that the name and type queries read, so these may be called
 * only after it has returned true. Entries given out also raise a counter that the listings of one
 * thread share.
 */
#include "Basis/System/IO/DirectoryListing.h"

#include "Basis/System/IO/WithinMount.h"

#include <QFile>

#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Zorv {
namespace System {
namespace IO {

namespace {

thread_local int64_t listedOnThisThread = 0;

DIR* OpenBelow(int parent, QByteArray const& name)
{
    int const folder = OpenWithinMount(parent, name.constData(), O_RDONLY | O_DIRECTORY);
    if (folder < 0)
        return nullptr;
    // fdopendir takes over the descriptor only when it succeeds, and closedir then closes it;
    // after a failure it is still ours to close.
    DIR* const directory = fdopendir(folder);
    if (directory == nullptr)
        close(folder);
    return directory;
}

} // namespace

DirectoryListing::DirectoryListing(QString const& directory)
    : directory_(opendir(QFile::encodeName(directory).constData())), entry_(nullptr)
{
}

DirectoryListing::DirectoryListing(int parent, QByteArray const& name)
    : directory_(OpenBelow(parent, name)), entry_(nullptr)
{
}

DirectoryListing::~DirectoryListing()
{
    if (directory_ != nullptr)
        closedir(directory_);
}

bool DirectoryListing::Next()
{
    if (directory_ == nullptr)
        return false;
    // readdir on a stream private to this object needs no re-entrant variant.
    while ((entry_ = readdir(directory_)) != nullptr)
    {
        if (std::strcmp(entry_->d_name, ".") != 0 && std::strcmp(entry_->d_name, "..") != 0)
        {
            CountEntryListed();
            return true;
        }
    }
    return false;
}

QString DirectoryListing::GetName() const
{
    return QFile::decodeName(entry_->d_name);
}

int64_t DirectoryListing::GetEntriesListedOnThisThread()
{
    return listedOnThisThread;
}

void DirectoryListing::CountEntryListed()
{
    ++listedOnThisThread;
}

bool DirectoryListing::IsDirectory() const
{
    if (entry_->d_type != DT_UNKNOWN)
        return entry_->d_type == DT_DIR;
    // Some file systems leave the type out of the listing.
    struct stat status;
    // Without following, a link to a directory answers false, as DT_LNK does above.
    return fstatat(dirfd(directory_), entry_->d_name, &status, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(status.st_mode);
}

} // namespace IO
} // namespace System
} // namespace Zorv
