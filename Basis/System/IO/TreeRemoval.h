#pragma once

#include <QByteArray>
#include <QString>

#include <functional>
#include <limits>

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
};

// Deletes a folder and everything in it, however deep, through descriptors of
// the folders themselves, holding at most MaximumHeldFolders of them besides
// the top's and the one it lists: a link is removed, never followed, a name
// swapped for a link while the walk runs is removed as the link, a folder
// moved away meanwhile ends the walk, and so does a mount point, which it
// never goes into nor asks anything of (WithinMount); so it never leaves the
// folder it started in, and a mount whose server hangs cannot hold it. An absent
// folder is no error; failures throw IOException.
void RemoveTree(QString const& path);

// Removes what stands at the path the same way: a file, a link (never
// followed) or a folder with all it holds. True once it is gone; false when
// the stop question ended the walk, leaving what is not removed yet.
// Failures throw IOException.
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

} // namespace IO
} // namespace System
} // namespace Zorv
