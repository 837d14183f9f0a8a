#include "Basis/System/IO/TreeRemoval.h"

#include "Basis/System/IO/DirectoryListing.h"
#include "Basis/System/IO/FileSystemCalls.h"
#include "Basis/System/IO/IOException.h"
#include "Basis/System/IO/WithinMount.h"
#include "Basis/System/Environment.h"

#include <QFile>
#include <QRandomGenerator>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>
#include <algorithm>
#include <functional>
#include <vector>

namespace Zorv {
namespace System {
namespace IO {

namespace {

// Past this length the path that messages and the hook name shows the deeper
// folders as one "…": a chain nested without end costs no text per level.
int const MaximumShownPathLength = PATH_MAX;

// The owner of the folders may take the name a deep folder is to be moved up
// to before the walk does; each attempt draws a fresh random name, so that
// this many failing means the file system refuses, not bad luck.
int const MoveUpAttempts = 8;

// A file's blocks go at the removal of its last name, all in that one call,
// and a user's file may hold tens of thousands of separate runs of data,
// which made one removal take seconds on a busy disk. Such a file first loses
// its data a run at a time, this much at most (a run of this size goes in
// milliseconds), the walk's bounds asked between runs.
off_t const ReleasedRunBytes = off_t(64) << 20;

// What a folder moved up into the top is named with, before a random part.
char const MovedUpPrefix[] = ".deeper.";

std::function<void(QString const&)> openHook;

// Thrown through the walk when the question said stop.
struct Stopped
{
};

[[noreturn]] void Fail(char const* kind, QString const& path, int error)
{
    throw IOException(QString("Cannot delete ") + kind + " \"" + path + "\". Error code: " + QString::number(error));
}

[[noreturn]] void RefuseMount(QString const& path)
{
    throw IOException("Cannot delete directory \"" + path + "\": it is a mount point, which the walk does not go into");
}

// What the walk knows a folder by: its place on the disk, and the mount it
// was reached through, which tells a bind mount of the same disk apart.
struct Identity
{
    dev_t device = 0;
    ino_t inode = 0;
    uint64_t mount = 0;
};

// Of the name in the folder, a final link not followed, or with an empty name
// of the folder itself; 0 or the error. Without the mount there is no
// identity: what the walk checks with it could not be checked.
int ReadIdentity(int folder, char const* name, Identity* identity)
{
    int const flags = AT_SYMLINK_NOFOLLOW | AT_NO_AUTOMOUNT | (*name == '\0' ? AT_EMPTY_PATH : 0);
    struct statx status;
    if (statx(folder, name, flags, STATX_INO | STATX_MNT_ID, &status) != 0)
        return errno;
    if ((status.stx_mask & (STATX_INO | STATX_MNT_ID)) != (STATX_INO | STATX_MNT_ID))
        return ENOTSUP;
    *identity = {makedev(status.stx_dev_major, status.stx_dev_minor), status.stx_ino, status.stx_mnt_id};
    return 0;
}

// The same of an entry of the folder, which is never gone into: a mount point
// there is EXDEV.
int ReadEntryIdentity(int folder, char const* name, Identity* identity)
{
    FileDescriptor const entry(OpenWithinMount(folder, name, O_PATH));
    if (!entry.IsValid())
        return errno;
    return ReadIdentity(entry.Get(), "", identity);
}

int64_t ElapsedSince(uint32_t start)
{
    return static_cast<uint32_t>(Environment::GetTickCount() - start);
}

// Once the bounds' time from the start is over, or the question says stop.
bool IsBoundReached(RemovalBounds const& bounds, uint32_t start)
{
    return (bounds.isStopped && bounds.isStopped()) || ElapsedSince(start) >= bounds.maximumMilliseconds;
}

bool IsSameFolder(Identity const& one, Identity const& other)
{
    return one.device == other.device && one.inode == other.inode;
}

bool IsSameMount(Identity const& one, Identity const& other)
{
    return one.device == other.device && one.mount == other.mount;
}

// Removes the entry as a file; a missing one is no fault. The path, for the
// message, is only made when there is one.
template <typename Path>
void RemoveFile(int parent, char const* name, Path const& path)
{
    if (unlinkat(parent, name, 0) == 0 || errno == ENOENT)
        return;
    int const error = errno;
    Fail("file", path(), error);
}

// Frees the data of a user's file of one name (root's own stay whole until
// their removal, as a program may read them) a run at a time, asking between
// runs; false when the question said stop, leaving the file with less. A
// small file goes whole at its removal. What cannot be opened (a lease on it
// refuses at once) is left to the removal, as is a mount point, whose file
// system is not asked.
bool ReleasedUnlessStopped(int parent, char const* name, std::function<bool()> const& isStopped)
{
    struct statx status;
    if (statx(parent, name, AT_SYMLINK_NOFOLLOW | AT_NO_AUTOMOUNT | AT_STATX_DONT_SYNC,
              STATX_TYPE | STATX_NLINK | STATX_UID | STATX_BLOCKS, &status) != 0 ||
        !S_ISREG(status.stx_mode) || status.stx_nlink != 1 || status.stx_uid == 0 ||
        off_t(status.stx_blocks) * 512 <= ReleasedRunBytes / 1024)
        return true;
    FileDescriptor const file(OpenWithinMount(parent, name, O_WRONLY | O_NONBLOCK));
    struct stat opened;
    if (!file.IsValid() || fstat(file.Get(), &opened) != 0 || !S_ISREG(opened.st_mode) || opened.st_nlink != 1 ||
        opened.st_uid == 0)
        return true;
    for (off_t position = 0;;)
    {
        off_t const data = lseek(file.Get(), position, SEEK_DATA);
        off_t const hole = data < 0 ? -1 : lseek(file.Get(), data, SEEK_HOLE);
        if (hole <= data)
            return true;
        position = std::min(hole, data + ReleasedRunBytes);
        if (fallocate(file.Get(), FALLOC_FL_PUNCH_HOLE | FALLOC_FL_KEEP_SIZE, data, position - data) != 0)
            return true;
        if (isStopped())
            return false;
    }
}

// Removes the entry unless it is a folder; false for a folder.
template <typename Path>
bool RemoveUnlessFolder(int parent, char const* name, Path const& path)
{
    if (unlinkat(parent, name, 0) == 0 || errno == ENOENT)
        return true;
    int const error = errno;
    if (error != EISDIR && error != EPERM)
        Fail("file", path(), error);
    return false;
}

// Opens the entry found a folder, after the hook; -1 when it is gone, or was
// swapped for a link or a file since, which then goes, not what it names. A
// mount point is refused before anything of it is asked.
int OpenFolder(int parent, char const* name, QString const& path)
{
    if (openHook)
        openHook(path);
    int const folder = OpenWithinMount(parent, name, O_RDONLY | O_DIRECTORY);
    if (folder >= 0)
        return folder;
    int const error = errno;
    if (error == ENOENT)
        return -1;
    if (error == EXDEV)
        RefuseMount(path);
    if (error != ENOTDIR && error != ELOOP)
        Fail("directory", path, error);
    RemoveFile(parent, name, [&path] { return path; });
    return -1;
}

// Empties a folder and all below it: it goes down into a sub-folder that is
// not empty, keeping the descriptor of each folder it went down through, and
// climbs back by that descriptor once it finds the sub-folder still under its
// name there. It never climbs by "..": where a mount's root is not its file
// system's (a bind mount of a sub-folder), the kernel checks that each ".."
// stays inside the mount by walking up to the mount's root, so climbs by ".."
// cost a chain its depth squared. So a link is never followed, a folder moved
// elsewhere during the walk ends it, a folder of another mount ends it before
// the walk goes in, and the walk never leaves the tree. Below
// MaximumHeldFolders, and once it went down through the bounds' levels, it
// goes no further: the folder it finds there is moved up into the top, so
// that neither descriptors nor the stack grow with the depth, and it goes on
// with it from there.
class TreeWalk
{
public:
    // Takes the descriptor over.
    TreeWalk(int folder, QString const& path, RemovalBounds const& bounds)
        : listing_(nullptr), top_(folder), path_(path), hiddenLevels_(0), bounds_(bounds),
          levelsLeft_(bounds.maximumDepth)
    {
        Identity identity;
        Identity above;
        int const error = ReadIdentity(folder, "", &identity);
        int const aboveError = error == 0 ? ReadIdentity(folder, "..", &above) : error;
        if (aboveError != 0)
            Fail("directory", path, aboveError);
        // A mount's top folder has its ".." on the mount below.
        if (!IsSameMount(identity, above))
            RefuseMount(path);
        levels_.push_back({identity, 0, QByteArray(), -1});
        int const own = fcntl(folder, F_DUPFD_CLOEXEC, 0);
        if (own < 0)
            Fail("directory", path, errno);
        Open(own);
    }
    ~TreeWalk()
    {
        if (listing_ != nullptr)
            closedir(listing_);
        for (Level const& level : levels_)
        {
            if (level.held >= 0)
                close(level.held);
        }
    }
    TreeWalk(TreeWalk const&) = delete;
    TreeWalk& operator=(TreeWalk const&) = delete;

    void Run()
    {
        for (;;)
        {
            if (RemoveListedEntries())
                continue;
            // A listing taken up again after a sub-folder may pass over entries
            // on some file systems: the folder is empty once a whole one is.
            if (!isWholeListing_)
            {
                rewinddir(listing_);
                isWholeListing_ = true;
                continue;
            }
            if (levels_.size() == 1)
                return;
            GoUp();
        }
    }

private:
    // A folder the walk is in, from the top down.
    struct Level
    {
        Identity identity;
        // Where its listing goes on after the sub-folder the walk went into.
        long resumeAt;
        // Its name in the folder above, where the climb back finds it again.
        QByteArray name;
        // Its descriptor while the walk is below it, to climb back by; -1 in
        // the folder the walk is in, whose descriptor is its listing's.
        int held;
    };

    int Descriptor() const { return dirfd(listing_); }

    int Depth() const { return int(levels_.size()) - 1; }

    QString Shown(char const* name) const
    {
        return path_ + (hiddenLevels_ > 0 ? "/…/" : "/") + QFile::decodeName(name);
    }

    // Takes the descriptor over.
    void Open(int folder)
    {
        listing_ = fdopendir(folder);
        if (listing_ == nullptr)
        {
            int const error = errno;
            close(folder);
            Fail("directory", path_, error);
        }
        isWholeListing_ = true;
    }

    // Removes the entries from where the listing stands to its end; true when
    // it went down into a sub-folder instead, which is the current folder then.
    bool RemoveListedEntries()
    {
        for (;;)
        {
            long const position = telldir(listing_);
            errno = 0;
            dirent const* const entry = readdir(listing_);
            if (entry == nullptr)
            {
                int const error = errno;
                if (error != 0)
                    Fail("directory", path_, error);
                return false;
            }
            if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0)
                continue;
            DirectoryListing::CountEntryListed();
            if (bounds_.isStopped && bounds_.isStopped())
                throw Stopped();
            if (hasProgressed_ && IsOutOfTime())
                throw Stopped();
            // An entry some file systems list without a type goes as a file
            // unless it is a folder, as the removal tells.
            if (RemoveEntry(entry->d_name, entry->d_type == DT_DIR, position))
                return true;
            hasProgressed_ = true;
        }
    }

    // What the listing called a folder and is now a link or a file goes as
    // such, and the other way round. True when the walk went down into it.
    bool RemoveEntry(char const* name, bool listedAsFolder, long position)
    {
        auto const shown = [this, name] { return Shown(name); };
        if (!listedAsFolder &&
            !ReleasedUnlessStopped(Descriptor(), name, [this] { return IsBoundReached(bounds_, start_); }))
            throw Stopped();
        if (!listedAsFolder && RemoveUnlessFolder(Descriptor(), name, shown))
            return false;
        if (unlinkat(Descriptor(), name, AT_REMOVEDIR) == 0 || errno == ENOENT)
            return false;
        int const error = errno;
        if (error == ENOTDIR)
        {
            RemoveFile(Descriptor(), name, shown);
            return false;
        }
        if (error == EBUSY)
            RefuseIfMount(name);
        if (error != ENOTEMPTY && error != EEXIST)
            Fail("directory", Shown(name), error);
        Identity identity;
        // Filled again after the walk had emptied it: as a removal that ends.
        if (ReadEntryIdentity(Descriptor(), name, &identity) == 0 && IsSameFolder(identity, justLeft_))
            Fail("directory", Shown(name), error);
        if (IsDeepEnough())
        {
            MoveUp(name);
            return false;
        }
        return GoDown(name, position);
    }

    // Where a folder still full is moved up instead of gone into. The bounds'
    // levels count every way down, into the folders moved up before too, and
    // so does half the bounds' time; past them the walk goes one level at a
    // time, as a top's folder it did not go into would be listed again
    // without end.
    bool IsDeepEnough() const
    {
        return Depth() >= MaximumHeldFolders || (Depth() > 0 && (levelsLeft_ <= 0 || IsPastHalfTime()));
    }

    int64_t Elapsed() const { return ElapsedSince(start_); }

    bool IsPastHalfTime() const { return Elapsed() >= bounds_.maximumMilliseconds / 2; }

    bool IsOutOfTime() const { return Elapsed() >= bounds_.maximumMilliseconds; }

    // A mount point refuses its removal as busy.
    void RefuseIfMount(char const* name) const
    {
        Identity identity;
        int const error = ReadEntryIdentity(Descriptor(), name, &identity);
        if (error == EXDEV || (error == 0 && !IsSameMount(identity, levels_.back().identity)))
            RefuseMount(Shown(name));
    }

    // Into the top folder under a fresh name: the folder goes from the walk's
    // way, and a later walk reaches it from the top.
    void MoveUp(char const* name)
    {
        for (int attempt = 0; attempt < MoveUpAttempts; ++attempt)
        {
            QByteArray const fresh = MovedUpPrefix + QByteArray::number(QRandomGenerator::system()->generate64(), 16);
            int moved = renameat2(Descriptor(), name, top_.Get(), fresh.constData(), RENAME_NOREPLACE);
            // A file system without the flag: what the top holds goes anyway,
            // so an entry the move takes the place of loses nothing.
            if (moved != 0 && errno == EINVAL)
                moved = renameat(Descriptor(), name, top_.Get(), fresh.constData());
            if (moved == 0 || errno == ENOENT)
                return;
            if (errno != EEXIST)
                Fail("directory", Shown(name), errno);
        }
        Fail("directory", Shown(name), EEXIST);
    }

    bool GoDown(char const* name, long position)
    {
        QString const shown = Shown(name);
        int const folder = OpenFolder(Descriptor(), name, shown);
        if (folder < 0)
            return false;
        Identity identity;
        int const error = ReadIdentity(folder, "", &identity);
        if (error != 0 || !IsSameMount(identity, levels_.back().identity))
        {
            close(folder);
            if (error != 0)
                Fail("directory", shown, error);
            RefuseMount(shown);
        }
        int const held = fcntl(Descriptor(), F_DUPFD_CLOEXEC, 0);
        if (held < 0)
        {
            int const heldError = errno;
            close(folder);
            Fail("directory", path_, heldError);
        }
        levels_.back().resumeAt = position;
        levels_.back().held = held;
        if (levelsLeft_ > 0)
            --levelsLeft_;
        levels_.push_back({identity, 0, QByteArray(name), -1});
        closedir(listing_);
        listing_ = nullptr;
        if (hiddenLevels_ == 0 && path_.size() < MaximumShownPathLength)
            path_ = shown;
        else
            ++hiddenLevels_;
        Open(folder);
        return true;
    }

    void GoUp()
    {
        Level& above = levels_[levels_.size() - 2];
        Identity identity;
        if (ReadEntryIdentity(above.held, levels_.back().name.constData(), &identity) != 0 ||
            !IsSameFolder(identity, levels_.back().identity))
            throw IOException("Cannot delete directory \"" + path_ +
                              "\": it was moved out of its folder while it was deleted");
        int const parent = above.held;
        above.held = -1;
        justLeft_ = levels_.back().identity;
        levels_.pop_back();
        closedir(listing_);
        listing_ = nullptr;
        if (hiddenLevels_ > 0)
            --hiddenLevels_;
        else
            path_.truncate(path_.lastIndexOf('/'));
        Open(parent);
        seekdir(listing_, levels_.back().resumeAt);
        isWholeListing_ = false;
    }

    DIR* listing_;
    bool isWholeListing_ = true;
    // Where folders too deep are moved up to.
    FileDescriptor const top_;
    std::vector<Level> levels_;
    // The folder the walk came up from last.
    Identity justLeft_;
    QString path_;
    int hiddenLevels_;
    RemovalBounds const bounds_;
    // Of the bounds' levels, those not gone down through yet.
    int levelsLeft_;
    uint32_t const start_ = Environment::GetTickCount();
    // Once an entry went or moved up, the walk's time may stop it.
    bool hasProgressed_ = false;
};

void RemoveFolder(int parent, char const* name, QString const& path, RemovalBounds const& bounds)
{
    int const folder = OpenFolder(parent, name, path);
    if (folder < 0)
        return;
    TreeWalk(folder, path, bounds).Run();
    if (unlinkat(parent, name, AT_REMOVEDIR) != 0 && errno != ENOENT)
        Fail("directory", path, errno);
}

QByteArray WithoutEndingSlashes(QByteArray path)
{
    while (path.size() > 1 && path.endsWith('/'))
        path.chop(1);
    return path;
}

// The folder that holds the entry a path names, reached as the caller's path
// to it, and the entry's name in it: only that name is the walk's.
class Parent
{
public:
    Parent(int folder, QByteArray const& path, QString const& shown)
        : path_(WithoutEndingSlashes(path)), slash_(path_.lastIndexOf('/')), name_(path_.mid(slash_ + 1)),
          opened_(slash_ < 0 ? -1
                             : openat(folder, slash_ == 0 ? "/" : path_.left(slash_).constData(),
                                      O_PATH | O_DIRECTORY | O_CLOEXEC)),
          folder_(slash_ < 0 ? folder : opened_.Get())
    {
        if (slash_ >= 0 && !opened_.IsValid() && errno != ENOENT)
            Fail("directory", shown, errno);
    }

    // False when the folder is absent.
    bool IsThere() const { return folder_ != -1; }
    int Folder() const { return folder_; }
    char const* Name() const { return name_.constData(); }

private:
    QByteArray const path_;
    int const slash_;
    QByteArray const name_;
    FileDescriptor const opened_;
    int const folder_;
};

} // namespace

void RemoveTree(QString const& path)
{
    Parent const parent(AT_FDCWD, QFile::encodeName(path), path);
    if (!parent.IsThere())
        return;
    int const folder = OpenWithinMount(parent.Folder(), parent.Name(), O_RDONLY | O_DIRECTORY);
    if (folder < 0)
    {
        if (errno == ENOENT)
            return;
        if (errno == EXDEV)
            RefuseMount(path);
        Fail("directory", path, errno);
    }
    TreeWalk(folder, path, RemovalBounds()).Run();
    if (unlinkat(parent.Folder(), parent.Name(), AT_REMOVEDIR) != 0 && errno != ENOENT)
        Fail("directory", path, errno);
}

bool RemoveEntryUnlessStopped(QString const& path, RemovalBounds const& bounds)
{
    return RemoveEntryUnlessStopped(AT_FDCWD, QFile::encodeName(path), path, bounds);
}

bool RemoveEntryUnlessStopped(int folder, QByteArray const& path, QString const& shown, RemovalBounds const& bounds)
{
    uint32_t const start = Environment::GetTickCount();
    Parent const parent(folder, path, shown);
    if (!parent.IsThere())
        return true;
    if (!ReleasedUnlessStopped(parent.Folder(), parent.Name(), [&] { return IsBoundReached(bounds, start); }))
        return false;
    if (RemoveUnlessFolder(parent.Folder(), parent.Name(), [&shown] { return shown; }))
        return true;
    try
    {
        RemoveFolder(parent.Folder(), parent.Name(), shown, bounds);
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
