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
#include <unordered_set>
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

// What a folder moved up into the top is named with, before a random part.
char const MovedUpPrefix[] = ".deeper.";

// What an entry moved into the holding folder is named with, before a random part.
char const TakenPrefix[] = ".taken.";

// What a taken entry is put back under, before a random part, where its name
// was taken again meanwhile.
char const ReturnedPrefix[] = ".returned.";

std::function<void(QString const&)> openHook;
std::function<void(QString const&)> takeHook;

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

// What the walk sees of an entry before it does anything with it.
struct Look
{
    Identity identity;
    mode_t type = 0;
    uint32_t owner = 0;
    // Allocated; more than any honest entry where the file system tells none.
    int64_t bytes = 0;
};

// Of the name in the folder, a final link not followed, from what the kernel
// holds: nothing is opened (no watcher hears of it, no lease refuses it) and a
// file system that would ask its server (FUSE) is not asked. A mount point's
// look is of what is mounted there, whose mount tells it apart. 0 or the error.
int LookAt(int folder, char const* name, Look* look)
{
    unsigned const wanted = STATX_TYPE | STATX_UID | STATX_BLOCKS | STATX_INO | STATX_MNT_ID;
    struct statx status;
    if (statx(folder, name, AT_SYMLINK_NOFOLLOW | AT_NO_AUTOMOUNT | AT_STATX_DONT_SYNC, wanted, &status) != 0)
        return errno;
    unsigned const needed = STATX_TYPE | STATX_INO | STATX_MNT_ID;
    if ((status.stx_mask & needed) != needed)
        return ENOTSUP;
    *look = {{makedev(status.stx_dev_major, status.stx_dev_minor), status.stx_ino, status.stx_mnt_id},
             mode_t(status.stx_mode & S_IFMT),
             (status.stx_mask & STATX_UID) != 0 ? status.stx_uid : UINT32_MAX,
             (status.stx_mask & STATX_BLOCKS) != 0 ? int64_t(status.stx_blocks) * 512 : INT64_MAX};
    return 0;
}

bool IsCostly(Look const& look)
{
    return look.bytes > MaximumTakenBytes;
}

void CountLeft(RemovalBounds const& bounds, Look const& look)
{
    if (bounds.left == nullptr ||
        !bounds.left->countedFiles.insert({uint64_t(look.identity.device), uint64_t(look.identity.inode)}).second)
        return;
    LeftEntries::OfOwner& owner = bounds.left->byOwner[look.owner];
    ++owner.entries;
    owner.bytes += look.bytes == INT64_MAX ? 0 : look.bytes;
    ++bounds.left->total;
}

void CountMount(RemovalBounds const& bounds, QString const& path)
{
    if (bounds.left == nullptr || !bounds.left->countedMountPoints.insert(path).second)
        return;
    if (bounds.left->mountPoints++ == 0)
        bounds.left->firstMountPoint = path;
    ++bounds.left->total;
}

void CountHeld(RemovalBounds const& bounds, QByteArray const& held)
{
    if (bounds.left == nullptr)
        return;
    if (bounds.left->held++ == 0)
        bounds.left->firstHeld = QFile::decodeName(held);
    ++bounds.left->total;
}

// A fresh name drawn at random, so that one taken by then is bad luck only
// this many times in a row.
template <typename Move>
int MoveToFreshName(char const* prefix, QByteArray* fresh, Move const& move)
{
    for (int attempt = 0; attempt < MoveUpAttempts; ++attempt)
    {
        *fresh = prefix + QByteArray::number(QRandomGenerator::system()->generate64(), 16);
        if (move(fresh->constData()) == 0)
            return 0;
        if (errno != EEXIST)
            return errno;
    }
    return EEXIST;
}

// What taking an entry came to.
enum class Taking
{
    Removed,
    // Refused the move, or grown by then and moved back: counted as left.
    Left,
    // A folder found full in the holding folder, which stays there under
    // the name given, for the caller to move on.
    FullFolder
};

// Puts an entry taken into the holding folder back: under its name, else
// under a fresh one beside it, else (its folder removed meanwhile) under a
// fresh one in the refuge, the folder above the walk's; never in another
// entry's place. So nothing others made stays in the holding folder, which
// they could otherwise fill a start at a time by taking the name again. False
// when it stays there.
bool PutBack(int holding, QByteArray const& held, int parent, char const* name, int refuge)
{
    if (renameat2(holding, held.constData(), parent, name, RENAME_NOREPLACE) == 0)
        return true;
    for (int const folder : {parent, refuge})
    {
        QByteArray fresh;
        if (MoveToFreshName(ReturnedPrefix, &fresh, [&](char const* to) {
                return renameat2(holding, held.constData(), folder, to, RENAME_NOREPLACE);
            }) == 0)
            return true;
    }
    return false;
}

// Moves the entry into the holding folder, looks at it again there and
// removes it if it is still cheap, else moves it back. Anyone holding a
// descriptor of the entry may still grow it between that look and the
// removal, which follows the look at once.
Taking Take(int parent, int refuge, char const* name, QString const& shown, RemovalBounds const& bounds,
            QByteArray* held)
{
    if (takeHook)
        takeHook(shown);
    int const holding = bounds.holdingFolder;
    int const moveError = MoveToFreshName(TakenPrefix, held, [&](char const* fresh) {
        return renameat2(parent, name, holding, fresh, RENAME_NOREPLACE);
    });
    if (moveError == ENOENT)
        return Taking::Removed;
    Look look;
    if (moveError != 0)
    {
        // Another mount, a subvolume, an overlay's lower folder, a mount
        // point: it stays, never removed by name instead.
        if (LookAt(parent, name, &look) == ENOENT)
            return Taking::Removed;
        CountLeft(bounds, look);
        return Taking::Left;
    }
    int error = LookAt(holding, held->constData(), &look);
    if (error == 0 && !IsCostly(look))
    {
        if (unlinkat(holding, held->constData(), S_ISDIR(look.type) ? AT_REMOVEDIR : 0) == 0 || errno == ENOENT)
            return Taking::Removed;
        error = errno;
        if (S_ISDIR(look.type) && (error == ENOTEMPTY || error == EEXIST))
            return Taking::FullFolder;
    }
    if (!PutBack(holding, *held, parent, name, refuge))
        CountHeld(bounds, *held);
    else
        CountLeft(bounds, look);
    if (error != 0)
        Fail(S_ISDIR(look.type) ? "directory" : "file", shown, error);
    return Taking::Left;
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

// Takes the entry unless it is costly; true when it stays. A folder found
// full in the holding folder is moved on where the caller says, or else back,
// as a removal that ends.
bool TakeUnlessCostly(int parent, int refuge, char const* name, QString const& shown, RemovalBounds const& bounds,
                      Look const& look, std::function<void(QByteArray const& held)> const& movesFull = {})
{
    if (IsCostly(look))
    {
        CountLeft(bounds, look);
        return true;
    }
    QByteArray held;
    Taking const taking = Take(parent, refuge, name, shown, bounds, &held);
    if (taking != Taking::FullFolder)
        return taking == Taking::Left;
    if (movesFull)
    {
        movesFull(held);
        return false;
    }
    if (!PutBack(bounds.holdingFolder, held, parent, name, refuge))
        CountHeld(bounds, held);
    Fail("directory", shown, ENOTEMPTY);
}

// Whether the name whose look failed with that error or found another mount
// is a mount point: it refuses a look as another mount's, as what is mounted
// answers one (refused, where it refuses root), or its removal as busy.
bool IsMountPoint(int folder, char const* name, int error, Identity const& folderIdentity)
{
    if (error == 0)
        return true;
    Identity identity;
    int const entryError = ReadEntryIdentity(folder, name, &identity);
    return entryError == EXDEV || (entryError == 0 && !IsSameMount(identity, folderIdentity));
}

// What OpenFolder gives for a mount point, which is passed by.
int const MountPointMet = -2;

// What OpenFolder gives, in a tree others make, for a folder swapped for a
// link or a file since its look.
int const SwapMet = -3;

// Opens the entry found a folder, after the hook; -1 when it is gone, or was
// swapped for a link or a file since, which then goes, not what it names (in a
// tree others make, SwapMet instead: its removal could cost what its look did
// not see), and MountPointMet for a mount point, before anything of it is
// asked.
int OpenFolder(int parent, char const* name, QString const& path, bool isTaking)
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
        return MountPointMet;
    if (error != ENOTDIR && error != ELOOP)
        Fail("directory", path, error);
    if (isTaking)
        return SwapMet;
    RemoveFile(parent, name, [&path] { return path; });
    return -1;
}

// What stands where OpenFolder met a swap is looked at afresh and taken by the
// rule; one swapped back to a folder meanwhile ends the walk. True when it
// stays.
bool TakeSwapped(int parent, int refuge, char const* name, QString const& shown, RemovalBounds const& bounds)
{
    Look look;
    int const error = LookAt(parent, name, &look);
    if (error == ENOENT)
        return false;
    if (error != 0 || S_ISDIR(look.type))
        Fail("entry", shown, error != 0 ? error : EAGAIN);
    return TakeUnlessCostly(parent, refuge, name, shown, bounds, look);
}

// Empties a folder and all below it: it goes down into a sub-folder that is
// not empty, keeping the descriptor of each folder it went down through, and
// climbs back by that descriptor once it finds the sub-folder still under its
// name there. It never climbs by "..": where a mount's root is not its file
// system's (a bind mount of a sub-folder), the kernel checks that each ".."
// stays inside the mount by walking up to the mount's root, so climbs by ".."
// cost a chain its depth squared. So a link is never followed, a folder moved
// elsewhere during the walk ends it, a mount point is passed by before the
// walk goes in (the folders that hold it stay), and the walk never leaves the
// tree. Below
// MaximumHeldFolders, and once it went down through the bounds' levels, it
// goes no further: the folder it finds there is moved up into the top, so
// that neither descriptors nor the stack grow with the depth, and it goes on
// with it from there.
class TreeWalk
{
public:
    // Takes the descriptor over; holder is the folder that holds it.
    TreeWalk(int folder, int holder, QString const& path, RemovalBounds const& bounds)
        : listing_(nullptr), top_(folder), above_(holder), path_(path), hiddenLevels_(0), bounds_(bounds),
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
        levels_.push_back({identity, 0, QByteArray(), -1, false, {}});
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

    // After the run: the top holds what was left, so it stays.
    bool Holds() const { return levels_.front().holds; }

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
        // It holds what was left, so it stays; the inodes of what was left
        // there, which a listing taken again passes over without a look.
        bool holds = false;
        std::unordered_set<ino_t> left;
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
            if (levels_.back().left.count(entry->d_ino) != 0)
                continue;
            listedInode_ = entry->d_ino;
            if (bounds_.isStopped && bounds_.isStopped())
                throw Stopped();
            if (hasProgressed_ && IsOutOfTime())
                throw Stopped();
            if (RemoveEntry(entry->d_name, position))
                return true;
            hasProgressed_ = true;
        }
    }

    bool IsTaking() const { return bounds_.holdingFolder >= 0; }

    // The entry listed last stays where it stands, and so does its folder.
    void Keep()
    {
        levels_.back().holds = true;
        levels_.back().left.insert(listedInode_);
    }

    // The entry goes as what the look finds it, or by its removal's answer,
    // and a folder once the walk emptied it. True when the walk went down
    // into it.
    bool RemoveEntry(char const* name, long position)
    {
        Look look;
        int const error = LookAt(Descriptor(), name, &look);
        if (error == ENOENT)
            return false;
        if (error != 0 || !IsSameMount(look.identity, levels_.back().identity))
        {
            PassByMount(name, error);
            return false;
        }
        bool const isEmptied = S_ISDIR(look.type) && IsSameFolder(look.identity, justLeft_);
        if (isEmptied && justLeftHolds_)
        {
            Keep();
            return false;
        }
        if (IsTaking())
            return TakeEntry(name, look, isEmptied, position);
        auto const shown = [this, name] { return Shown(name); };
        if (!S_ISDIR(look.type) && RemoveUnlessFolder(Descriptor(), name, shown))
            return false;
        if (unlinkat(Descriptor(), name, AT_REMOVEDIR) == 0 || errno == ENOENT)
            return false;
        int const removeError = errno;
        if (removeError == ENOTDIR)
        {
            RemoveFile(Descriptor(), name, shown);
            return false;
        }
        if (removeError == EBUSY)
        {
            PassByMount(name, removeError);
            return false;
        }
        // Filled again after the walk had emptied it: as a removal that ends.
        if ((removeError != ENOTEMPTY && removeError != EEXIST) || isEmptied)
            Fail("directory", Shown(name), removeError);
        if (IsDeepEnough())
        {
            MoveUp(Descriptor(), name);
            return false;
        }
        return GoDown(name, position);
    }

    // In a tree others make: a folder is gone into first, so that what it
    // holds goes by the same rule, and taken once emptied; one too deep to go
    // into is moved up if it is found full once taken. A costly folder is
    // not gone into either: its listing costs its blocks too.
    bool TakeEntry(char const* name, Look const& look, bool isEmptied, long position)
    {
        bool const isFullFolder = S_ISDIR(look.type) && !isEmptied;
        if (isFullFolder && !IsDeepEnough() && !IsCostly(look))
            return GoDown(name, position);
        std::function<void(QByteArray const&)> movesUp;
        if (isFullFolder)
            movesUp = [this](QByteArray const& held) { MoveUp(bounds_.holdingFolder, held.constData()); };
        if (TakeUnlessCostly(Descriptor(), above_, name, Shown(name), bounds_, look, movesUp))
            Keep();
        return false;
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

    // A mount point stands where it is, and so does the folder that holds
    // it; anything else whose look or removal failed so ends the walk.
    void PassByMount(char const* name, int error)
    {
        if (!IsMountPoint(Descriptor(), name, error, levels_.back().identity))
            Fail("entry", Shown(name), error);
        CountMount(bounds_, Shown(name));
        Keep();
    }

    // Into the top folder under a fresh name: the folder goes from the walk's
    // way, and a later walk reaches it from the top.
    void MoveUp(int from, char const* name)
    {
        QByteArray fresh;
        int const error = MoveToFreshName(MovedUpPrefix, &fresh, [&](char const* to) {
            int moved = renameat2(from, name, top_.Get(), to, RENAME_NOREPLACE);
            // A file system without the flag: what the top holds goes anyway,
            // so an entry the move takes the place of loses nothing.
            if (moved != 0 && errno == EINVAL)
                moved = renameat(from, name, top_.Get(), to);
            return moved;
        });
        if (error != 0 && error != ENOENT)
            Fail("directory", Shown(name), error);
    }

    bool GoDown(char const* name, long position)
    {
        QString const shown = Shown(name);
        int const folder = OpenFolder(Descriptor(), name, shown, IsTaking());
        if (folder == MountPointMet)
            PassByMount(name, 0);
        if (folder == SwapMet && TakeSwapped(Descriptor(), above_, name, shown, bounds_))
            Keep();
        if (folder < 0)
            return false;
        Identity identity;
        int const error = ReadIdentity(folder, "", &identity);
        if (error != 0 || !IsSameMount(identity, levels_.back().identity))
        {
            close(folder);
            if (error != 0)
                Fail("directory", shown, error);
            PassByMount(name, 0);
            return false;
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
        levels_.push_back({identity, 0, QByteArray(name), -1, false, {}});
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
        justLeftHolds_ = levels_.back().holds;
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
    // Where what the walk takes is put back when its folder is gone.
    int const above_;
    std::vector<Level> levels_;
    // The folder the walk came up from last, and whether it holds what was left.
    Identity justLeft_;
    bool justLeftHolds_ = false;
    ino_t listedInode_ = 0;
    QString path_;
    int hiddenLevels_;
    RemovalBounds const bounds_;
    // Of the bounds' levels, those not gone down through yet.
    int levelsLeft_;
    uint32_t const start_ = Environment::GetTickCount();
    // Once an entry went or moved up, the walk's time may stop it.
    bool hasProgressed_ = false;
};

// Removes the entry of the name in the folder as the walk removes one of the
// tree's, the entry itself included.
void RemoveNamed(int parent, char const* name, QString const& shown, RemovalBounds const& bounds)
{
    Look look;
    int const error = LookAt(parent, name, &look);
    if (error == ENOENT)
        return;
    Identity above;
    int const aboveError = ReadIdentity(parent, "", &above);
    if (aboveError != 0)
        Fail("directory", shown, aboveError);
    if (error != 0 || !IsSameMount(look.identity, above))
    {
        if (!IsMountPoint(parent, name, error, above))
            Fail("entry", shown, error);
        CountMount(bounds, shown);
        return;
    }
    bool const isTaking = bounds.holdingFolder >= 0;
    if (!S_ISDIR(look.type) || (isTaking && IsCostly(look)))
    {
        if (isTaking)
        {
            TakeUnlessCostly(parent, parent, name, shown, bounds, look);
            return;
        }
        if (RemoveUnlessFolder(parent, name, [&shown] { return shown; }))
            return;
    }
    int const folder = OpenFolder(parent, name, shown, isTaking);
    if (folder == MountPointMet)
        CountMount(bounds, shown);
    if (folder == SwapMet)
        TakeSwapped(parent, parent, name, shown, bounds);
    if (folder < 0)
        return;
    TreeWalk walk(folder, parent, shown, bounds);
    walk.Run();
    if (walk.Holds())
        return;
    if (!isTaking)
    {
        if (unlinkat(parent, name, AT_REMOVEDIR) != 0 && errno != ENOENT)
            Fail("directory", shown, errno);
        return;
    }
    int const againError = LookAt(parent, name, &look);
    if (againError == ENOENT)
        return;
    if (againError != 0)
        Fail("directory", shown, againError);
    TakeUnlessCostly(parent, parent, name, shown, bounds, look);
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
    LeftEntries left;
    RemovalBounds bounds;
    bounds.left = &left;
    TreeWalk walk(folder, parent.Folder(), path, bounds);
    walk.Run();
    if (walk.Holds())
        throw IOException("Cannot delete directory \"" + path + "\": the mount point \"" + left.firstMountPoint +
                          "\" stands in it, which the walk does not go into, and it stays with it");
    if (unlinkat(parent.Folder(), parent.Name(), AT_REMOVEDIR) != 0 && errno != ENOENT)
        Fail("directory", path, errno);
}

bool RemoveEntryUnlessStopped(QString const& path, RemovalBounds const& bounds)
{
    return RemoveEntryUnlessStopped(AT_FDCWD, QFile::encodeName(path), path, bounds);
}

bool RemoveEntryUnlessStopped(int folder, QByteArray const& path, QString const& shown, RemovalBounds const& bounds)
{
    Parent const parent(folder, path, shown);
    if (!parent.IsThere())
        return true;
    try
    {
        RemoveNamed(parent.Folder(), parent.Name(), shown, bounds);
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

void SetTreeRemovalTakeHook(std::function<void(QString const& path)> hook)
{
    takeHook = std::move(hook);
}

} // namespace IO
} // namespace System
} // namespace Zorv
