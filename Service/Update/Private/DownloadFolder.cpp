/*
 * Walks the download folder into a Listing, then frees bytes and entries by removing files,
 * changing the listing together with the disk so that no second walk is needed. RemoveAllBut,
 * Remove and MakeRoom delete through RemovePart, which drops the file from the listing and then
 * takes the folders left empty. Take brings a file that a transfer changed back in line with the
 * disk, so it belongs between that transfer and the next MakeRoom, which relies on the totals.
 * Paths are compared as plain strings, in the cleaned form that List() gives them.
 */
#include "Service/Update/Private/DownloadFolder.h"

#include "Basis/System/IO/IOException.h"
#include "Basis/System/IO/TreeRemoval.h"
#include "Basis/System/Logger.h"
#include "Service/Update/Private/ItemPathRules.h"
#include "Service/Update/Private/UpdateHelper.h"
#include "Service/Update/Private/UpdateRegistry.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <algorithm>

namespace Zorv {
namespace Update {
namespace Private {

namespace {

// A folder at an item file's deepest level holds no part: its files would lie deeper.
bool IsBeyondItems(QFileInfo const& info, int level)
{
    return info.isDir() ? level >= ItemPathRules::MAX_PATH_LEVELS : level > ItemPathRules::MAX_PATH_LEVELS;
}

} // namespace

void DownloadFolder::Listing::Add(PartFile const& file)
{
    // The index holds list iterators, which stay valid while other files come and go. The path
    // must not be listed yet: a second entry would count twice and leave the first without an
    // index, so Take drops before it adds.
    byPath_.insert(file.path, files_.insert(files_.end(), file));
    bytes_ += file.size;
    if (!keptBy_.contains(file.path))
        onlyKept_ = false;
}

void DownloadFolder::Listing::Drop(QString const& path)
{
    auto const found = byPath_.find(path);
    if (found == byPath_.end())
        return;
    // The size is read through the iterator, so this comes before the erase that ends it.
    bytes_ -= found.value()->size;
    files_.erase(found.value());
    byPath_.erase(found);
}

DownloadFolder::DownloadFolder(QString const& folder, QString const& recordPath, std::function<bool()> isStopped)
    : folder_(QDir::cleanPath(folder)), recordPath_(QDir::cleanPath(recordPath)), isStopped_(std::move(isStopped))
{
}

QSet<QString> DownloadFolder::LocalPathsOf(UpdateRegistry const& registry) const
{
    QSet<QString> paths;
    for (QString const& id : registry.GetAllIds())
        paths << QDir::cleanPath(UpdateHelper::ConstructLocalPath(folder_, registry.GetItemPath(id)));
    return paths;
}

DownloadFolder::Listing DownloadFolder::List() const
{
    Listing listing;
    QList<PartFile> found;
    // Each folder still to walk with its level below the download folder.
    QList<QPair<QString, int>> pending{{folder_, 0}};
    while (!pending.isEmpty() && listing.complete_)
    {
        // The folder added last is walked first. Its entries lie one level below it, so those
        // right in the download folder are at level 1.
        QPair<QString, int> const walked = pending.takeLast();
        int const level = walked.second + 1;
        QDirIterator it(walked.first, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
        while (it.hasNext())
        {
            // Asked only while another entry waits: a tree of exactly MAX_WALK_ENTRIES entries
            // still counts as complete, one more does not. The record uses up one of them too,
            // though Entries() leaves it out.
            if (listing.walked_ >= MAX_WALK_ENTRIES || IsStopped())
            {
                listing.complete_ = false;
                break;
            }
            ++listing.walked_;
            QString const path = QDir::cleanPath(it.next());
            QFileInfo const info = it.fileInfo();
            if (path == recordPath_)
                continue;
            // The link test is needed because isDir and isFile follow a link: one to a folder
            // would otherwise lead the walk out of the download folder.
            if (info.isSymLink() || (!info.isDir() && !info.isFile()))
                ++listing.others_;
            else if (IsBeyondItems(info, level))
                listing.beyond_ << path;
            else if (info.isDir())
            {
                listing.folders_ << path;
                pending.append({path, level});
            }
            else
                found << PartFile{path, info.size(), info.lastModified()};
        }
    }
    std::sort(found.begin(), found.end(),
              [](PartFile const& a, PartFile const& b) { return a.modified < b.modified; });
    for (PartFile const& file : found)
        listing.Add(file);
    return listing;
}

bool DownloadFolder::RemovePart(Listing& listing, PartFile file) const
{
    // A file that cannot be removed stays listed, so its bytes still count against the caps.
    if (!QFile::remove(file.path))
    {
        LOG_ERROR("UpdateDownloader: Cannot remove the part file " << file.path);
        return false;
    }
    listing.Drop(file.path);
    RemoveEmptyFoldersAbove(listing, file.path);
    return true;
}

// Climbs from the path's own folder and ends at the first one that rmdir refuses. The '/' after
// folder_ keeps out the download folder itself and, when that is /d/a, a neighbour such as /d/ab.
void DownloadFolder::RemoveEmptyFoldersAbove(Listing& listing, QString const& path) const
{
    // rmdir takes a folder only while it is empty.
    for (QString folder = QFileInfo(path).path(); folder.startsWith(folder_ + '/') && QDir().rmdir(folder);
         folder = QFileInfo(folder).path())
        listing.folders_.remove(folder);
}

QStringList DownloadFolder::UnlistedFoldersOf(Listing const& listing, QString const& path) const
{
    QStringList unlisted;
    // May end at the first listed folder, as those above a listed one are listed too. With /d as
    // the download folder and /d/a listed, /d/a/b/c/f gives /d/a/b/c and /d/a/b.
    for (QString folder = QFileInfo(path).path();
         folder.startsWith(folder_ + '/') && !listing.folders_.contains(folder); folder = QFileInfo(folder).path())
        unlisted << folder;
    return unlisted;
}

int DownloadFolder::RemoveAllBut(Listing& listing, QSet<QString> const& kept) const
{
    int removed = 0;
    // Files() returns a copy, so the removals do not disturb the loop.
    for (PartFile const& file : listing.Files())
    {
        if (!kept.contains(file.path) && RemovePart(listing, file))
            ++removed;
    }
    return removed;
}

int DownloadFolder::Remove(Listing& listing, QSet<QString> const& paths) const
{
    int removed = 0;
    for (QString const& path : paths)
    {
        auto const found = listing.byPath_.constFind(path);
        if (found != listing.byPath_.constEnd() && RemovePart(listing, *found.value()))
            ++removed;
    }
    return removed;
}

void DownloadFolder::Take(Listing& listing, QString const& path) const
{
    QString const cleaned = QDir::cleanPath(path);
    // Dropped before it is added again, so a file that grew from 10 to 30 bytes raises the total
    // by 20, not 30.
    listing.Drop(cleaned);
    QFileInfo const info(cleaned);
    if (!info.isFile() || info.isSymLink())
    {
        // A refused transfer leaves the folders it made.
        RemoveEmptyFoldersAbove(listing, cleaned);
        return;
    }
    for (QString const& folder : UnlistedFoldersOf(listing, cleaned))
        listing.folders_ << folder;
    listing.Add(PartFile{cleaned, info.size(), info.lastModified()});
}

long long DownloadFolder::MakeRoom(Listing& listing, QString const& target, QSet<QString> const& kept,
                                   long long fileCap, long long folderCap, int entryCap) const
{
    QString const targetPath = QDir::cleanPath(target);
    auto const listed = listing.byPath_.constFind(targetPath);
    // What the target already holds is part of the size it may reach, so it is left out of the sum
    // of the others. It can be read once, as the loop never removes the target.
    long long const targetBytes = listed == listing.byPath_.constEnd() ? 0 : listed.value()->size;
    auto const entriesNeeded = [&] {
        return listing.byPath_.contains(targetPath) ? 0 : 1 + UnlistedFoldersOf(listing, targetPath).size();
    };
    int needed = entriesNeeded();
    auto const fits = [&] {
        // With a fileCap of 100 and a folderCap of 1000, the other files must come down to 900
        // bytes. If kept files hold them at 950, the target may still reach 50.
        return listing.bytes_ - targetBytes <= folderCap - fileCap && listing.Entries() + needed <= entryCap;
    };
    // Kept files that fill the folder would otherwise be gone through again for every file.
    bool const nothingToRemove = listing.onlyKept_ && listing.keptBy_ == kept;
    bool onlyKept = true;
    auto it = listing.files_.begin();
    for (; !nothingToRemove && it != listing.files_.end() && !fits();)
    {
        // Stepped on before the removal, which erases this file's node but leaves the iterator to
        // the next one valid.
        PartFile const& next = *it++;
        if (kept.contains(next.path))
            continue;
        // A copy: the removal drops the listed one.
        PartFile const file = next;
        if (file.path != targetPath && RemovePart(listing, file))
        {
            LOG_INFO("UpdateDownloader: Removed " << file.path << " (" << file.size
                                                  << " bytes) for room in the download folder");
            // A removal may take a folder the target needs.
            needed = entriesNeeded();
        }
        else
            onlyKept = false;
    }
    // Only a pass that reached the end has seen every file. One that could not be removed, or a
    // target outside the kept set, leaves onlyKept false, so the next call goes through the list
    // again.
    if (!nothingToRemove && it == listing.files_.end())
    {
        listing.onlyKept_ = onlyKept;
        listing.keptBy_ = kept;
    }
    if (listing.Entries() + needed > entryCap)
        return -1;
    return std::max(0LL, std::min(fileCap, folderCap - (listing.bytes_ - targetBytes)));
}

int DownloadFolder::RemoveLeftovers(Listing& listing) const
{
    int const share = MAX_WALK_ENTRIES - listing.walked_;
    int left = share;
    System::IO::RemovalBounds bounds;
    // Each question takes one from the share, and the one asked at zero leaves -1, hence the max
    // with 0 in the count below.
    bounds.isStopped = [this, &left] { return IsStopped() || left-- <= 0; };
    while (!listing.beyond_.isEmpty() && left > 0)
    {
        // Down through half of what is left at most: going back up, each folder counts again.
        bounds.maximumDepth = std::max(1, left / 2 - 1);
        try
        {
            if (!System::IO::RemoveEntryUnlessStopped(listing.beyond_.last(), bounds))
                break;
        }
        catch (System::IO::IOException const& error)
        {
            LOG_WARN("UpdateDownloader: " << error.GetMessage());
        }
        // Also reached after an exception, so an entry that cannot be removed does not hold up the
        // others.
        listing.beyond_.removeLast();
    }
    // Going back up, each folder was counted twice.
    int removed = (share - std::max(0, left)) / 2;
    // Deepest first: a folder's path is longer than its parent's.
    QStringList folders = listing.folders_.values();
    std::sort(folders.begin(), folders.end(), [](QString const& a, QString const& b) { return a.size() > b.size(); });
    for (QString const& folder : folders)
    {
        if (IsStopped())
            break;
        // A folder that still holds something is refused and stays listed. As children go first, a
        // chain of empty folders goes in one pass.
        if (QDir().rmdir(folder))
        {
            listing.folders_.remove(folder);
            ++removed;
        }
    }
    return removed;
}

} // namespace Private
} // namespace Update
} // namespace Zorv
