#include "Basis/System/IO/TreeRemoval.h"

#include "Basis/System/IO/IOException.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Zorv {
namespace System {
namespace IO {

namespace {

// The trees deleted are a few levels deep, but users can nest folders
// without end in the shared usage folders; every level holds one descriptor,
// so the walk stops here, well before the descriptors or the stack run out.
int const MaximumDepth = 64;

std::function<void(QString const&)> openHook;

// Asked between entries; true ends the walk, leaving what is not removed yet.
using StopQuestion = std::function<bool()>;

// Thrown through the walk when the question said stop.
struct Stopped
{
};

[[noreturn]] void Fail(char const* kind, QString const& path, int error)
{
    throw IOException(QString("Cannot delete ") + kind + " \"" + path + "\". Error code: " + QString::number(error));
}

int OpenFolder(int parent, char const* name)
{
    return openat(parent, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
}

bool IsListedAsFolder(DIR* folder, dirent const* entry)
{
    if (entry->d_type != DT_UNKNOWN)
        return entry->d_type == DT_DIR;
    // Some file systems leave the type out of the listing.
    struct stat status;
    return fstatat(dirfd(folder), entry->d_name, &status, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(status.st_mode);
}

void RemoveEntries(int descriptor, QString const& path, int depth, StopQuestion const& isStopped);

// Removes one entry of the open folder; a folder with all it holds. What the
// listing called a folder and is now a link or a file goes as such, and the
// other way round.
void RemoveEntry(int parent, char const* name, QString const& path, bool listedAsFolder, int depth,
                 StopQuestion const& isStopped)
{
    if (!listedAsFolder)
    {
        if (unlinkat(parent, name, 0) == 0 || errno == ENOENT)
            return;
        if (errno != EISDIR && errno != EPERM)
            Fail("file", path, errno);
    }
    if (openHook)
        openHook(path);
    int const folder = OpenFolder(parent, name);
    if (folder < 0)
    {
        int const error = errno;
        if (error == ENOENT)
            return;
        if (error != ENOTDIR && error != ELOOP)
            Fail("directory", path, error);
        // Swapped for a link or a file since the listing: that goes, not what it names.
        if (unlinkat(parent, name, 0) != 0 && errno != ENOENT)
            Fail("file", path, errno);
        return;
    }
    RemoveEntries(folder, path, depth + 1, isStopped);
    if (unlinkat(parent, name, AT_REMOVEDIR) != 0 && errno != ENOENT)
        Fail("directory", path, errno);
}

// Takes the descriptor over.
void RemoveEntries(int descriptor, QString const& path, int depth, StopQuestion const& isStopped)
{
    DIR* const folder = fdopendir(descriptor);
    if (folder == nullptr)
    {
        int const error = errno;
        close(descriptor);
        Fail("directory", path, error);
    }
    if (depth > MaximumDepth)
    {
        closedir(folder);
        throw IOException("Cannot delete directory \"" + path + "\": folders nested deeper than " +
                          QString::number(MaximumDepth));
    }
    try
    {
        // readdir on a stream private to this call needs no re-entrant variant.
        while (dirent const* entry = readdir(folder))
        {
            if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0)
                continue;
            if (isStopped && isStopped())
                throw Stopped();
            RemoveEntry(dirfd(folder), entry->d_name, path + "/" + QFile::decodeName(entry->d_name),
                        IsListedAsFolder(folder, entry), depth, isStopped);
        }
    }
    catch (...)
    {
        closedir(folder);
        throw;
    }
    closedir(folder);
}

} // namespace

void RemoveTree(QString const& path)
{
    QString top = path;
    while (top.size() > 1 && top.endsWith('/'))
        top.chop(1);
    QByteArray const encoded = QFile::encodeName(top);
    int const folder = open(encoded.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (folder < 0)
    {
        if (errno == ENOENT)
            return;
        Fail("directory", path, errno);
    }
    RemoveEntries(folder, path, 0, StopQuestion());
    if (rmdir(encoded.constData()) != 0 && errno != ENOENT)
        Fail("directory", path, errno);
}

bool RemoveEntryUnlessStopped(QString const& path, std::function<bool()> const& isStopped)
{
    try
    {
        RemoveEntry(AT_FDCWD, QFile::encodeName(path).constData(), path, false, 0, isStopped);
    }
    catch (Stopped const&)
    {
        return false;
    }
    return true;
}

void SetTreeRemovalOpenHook(std::function<void(QString const& path)> hook)
{
    openHook = std::move(hook);
}

} // namespace IO
} // namespace System
} // namespace Zorv
