#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <set>

namespace Zorv {
namespace System {
namespace IO {

// The folders a walk keeps open at most: one for each level it went down
// through, to climb back by (a climb by ".." costs the depth where the mount
// is a bind mount of a sub-folder); deeper folders are moved up into the top
// instead. A rename each so many levels is a small price, and so many
// descriptors are a quarter of the 1,024 a process has by default, leaving
// room for its own and for other walks at once.
int const MaximumHeldFolders = 256;

// An entry of more allocated bytes than this, in a tree others make, is left
// where it stands: freeing an entry costs its runs of data (a file holds no
// more than its blocks) or a folder's own blocks (which do not shrink when it
// is emptied), and one free costs seconds on a busy disk for tens of
// thousands of runs. A mark is an empty file, and a folder of a few thousand
// names is far below this; one free of this much takes milliseconds.
int64_t const MaximumTakenBytes = int64_t(1) << 20;

// What walks leave where it stands, counted for the caller's log.
struct LeftEntries
{
    struct OfOwner
    {
        int64_t entries = 0;
        // Allocated, as the entries' blocks count them.
        int64_t bytes = 0;
    };
    // Too costly to remove, or refused a move into the holding folder.
    std::map<uint32_t, OfOwner> byOwner;
    // Mount points passed by: never gone into nor asked.
    QString firstMountPoint;
    int64_t mountPoints = 0;
    // Grown in the holding folder while their name was taken again and no
    // fresh name could be had beside it nor above the walk: they stay there,
    // under these names.
    QString firstHeld;
    int64_t held = 0;
    // Of all of the above.
    int64_t total = 0;
    // What was counted: an entry met again, under another name, swapped in
    // for one, or in a later walk of the same count, is counted once.
    std::set<std::pair<uint64_t, uint64_t>> countedFiles;
    std::set<QString> countedMountPoints;
};

// What one removal may do.
struct RemovalBounds
{
    // Asked between entries; true stops the walk at once, leaving what is not
    // removed yet. Empty: never.
    std::function<bool()> isStopped;
    // The levels the walk goes down through at most, counting every way down,
    // into what it moved up before too. Once they are gone through, a folder
    // still full is moved up into the entry and the walk goes on one level at
    // a time, so that a walk the question stops after twice as many entries
    // has removed what it went down through instead of spending itself on
    // the way down.
    int maximumDepth = std::numeric_limits<int>::max();
    // The walk's time, in milliseconds of Environment::GetTickCount from its
    // start. Past half of it the walk goes down no further, as past
    // maximumDepth, so that the rest goes to removing what it went down
    // through on its way back up; once it is over, the walk stops as at the
    // stop question, but only after an entry went or moved up, so that each
    // walk makes progress however slow its folders are.
    int maximumMilliseconds = std::numeric_limits<int>::max();
    // For a tree others make: a folder of this process's alone on the tree's
    // mount. Every entry is looked at first (statx from what the kernel
    // holds: nothing opened, no file system asked); one of more than
    // MaximumTakenBytes stays where it stands, a folder of that size not
    // even listed, as that costs its blocks too. Any other is moved here
    // under a fresh name (a refused move leaves it), looked at again and
    // removed here if it is still small, else moved back (under a fresh name
    // where its own was taken again meanwhile); so no name swapped in after
    // the look is removed. -1: the entries of a tree of one's own go
    // by their names.
    int holdingFolder = -1;
    // Where what stays is counted; null: nowhere.
    LeftEntries* left = nullptr;
};

// Deletes a folder and everything in it, however deep, through descriptors of
// the folders themselves, holding at most MaximumHeldFolders of them besides
// the top's and the one it lists: a link is removed, never followed, a name
// swapped for a link while the walk runs is removed as the link, a folder
// moved away meanwhile ends the walk, and a mount point is passed by, never
// gone into nor asked anything of (WithinMount); so it never leaves the
// folder it started in, and a mount whose server hangs cannot hold it. All
// else goes; a folder that holds a mount stays, and it then throws, naming
// the mount, as it does for a folder that is one. An absent folder is no
// error; failures throw IOException.
void RemoveTree(QString const& path);

// Removes what stands at the path the same way: a file, a link (never
// followed) or a folder with all it holds. True once it is gone, or what
// stays was left as the bounds have it (counted in their left entries): a
// mount point and the folders that hold one, and in a tree others make what
// is too costly and the folders that hold it; false when the stop question
// ended the walk, leaving what is not removed yet. Failures throw IOException.
bool RemoveEntryUnlessStopped(QString const& path, RemovalBounds const& bounds);

// The same for the entry of that name in the folder the descriptor holds, the
// name taken as the bytes the folder's listing gave, or for a path from that
// folder, whose folders are the caller's; shown names it in messages.
bool RemoveEntryUnlessStopped(int folder, QByteArray const& path, QString const& shown, RemovalBounds const& bounds);

// Called with an entry's path after the walk has listed it as a folder and
// before it opens it, for each folder it opens; it climbs back by the
// descriptors it holds, opening nothing. For tests that swap the entry in
// that gap or watch what the walk opens. Empty: none.
void SetTreeRemovalOpenHook(std::function<void(QString const& path)> hook);

// Called with an entry's path after the look that found it cheap and before
// it is moved into the holding folder. For tests that swap the entry in that
// gap. Empty: none.
void SetTreeRemovalTakeHook(std::function<void(QString const& path)> hook);

} // namespace IO
} // namespace System
} // namespace Zorv
