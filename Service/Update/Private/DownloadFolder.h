#pragma once

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <functional>
#include <list>

namespace Zorv {
namespace Update {
namespace Private {

class UpdateRegistry;

// The part files of the download folder: every regular file below it but the
// download record, symbolic links not followed. The folder is walked once per
// task into a listing, which the removals and room-making keep up to date.
class DownloadFolder
{
public:
    // Files, folders and anything else below the folder that one download
    // may leave: every item of the largest record (4,096) with a few folders
    // of its own, while a catalogue that gives each file a chain of folders
    // cannot fill the disk's inodes.
    static constexpr int MAX_ENTRIES = 16 * 1024;
    // What one walk goes through at most: the folder at its cap and as much
    // again, so that a start that finds more removes at least that much and
    // a later one goes on with the rest.
    static constexpr int MAX_WALK_ENTRIES = 2 * MAX_ENTRIES;

    struct PartFile
    {
        QString path;
        long long size = 0;
        QDateTime modified;
    };

    // What one walk found, oldest part file first.
    class Listing
    {
    public:
        Listing() = default;
        Listing(Listing&&) = default;
        Listing& operator=(Listing&&) = default;
        // Its index points into its own list: a copy's would point into the original's.
        Listing(Listing const&) = delete;
        Listing& operator=(Listing const&) = delete;

        QList<PartFile> Files() const { return QList<PartFile>(files_.begin(), files_.end()); }
        long long Bytes() const { return bytes_; }
        int Entries() const { return int(files_.size()) + folders_.size() + beyond_.size() + others_; }
        // False when the walk stopped at its bound or at the stop.
        bool IsComplete() const { return complete_; }

    private:
        friend class DownloadFolder;
        void Add(PartFile const& file);
        void Drop(QString const& path);

        std::list<PartFile> files_;
        QHash<QString, std::list<PartFile>::iterator> byPath_;
        long long bytes_ = 0;
        QSet<QString> folders_;
        // Entries deeper than any item's file lies: nothing of them is ever a part.
        QStringList beyond_;
        // Links and other entries that are no part file.
        int others_ = 0;
        int walked_ = 0;
        bool complete_ = true;
        // Every listed file was kept by keptBy_ when room-making last went
        // through them all: until an unkept one lands, none may go.
        bool onlyKept_ = false;
        QSet<QString> keptBy_;
    };

    // isStopped is asked between entries: true ends a walk or a removal at once.
    DownloadFolder(QString const& folder, QString const& recordPath,
                   std::function<bool()> isStopped = std::function<bool()>());

    // Where the registry's items lie below the folder, as List() names them.
    QSet<QString> LocalPathsOf(UpdateRegistry const& registry) const;

    Listing List() const;
    // Removes every listed part file whose path is not kept; returns how many went.
    int RemoveAllBut(Listing& listing, QSet<QString> const& kept) const;
    // Removes the listed part files among the paths; a path that is no part
    // file (a link, a folder, the record, a place outside) stays. Returns how
    // many went. Each removal takes the folders it leaves empty with it.
    int Remove(Listing& listing, QSet<QString> const& paths) const;
    // Takes the file as it now lies into the listing, with the folders its
    // transfer made: a file gone leaves it.
    void Take(Listing& listing, QString const& path) const;
    // Makes room for the target: the oldest part files outside the kept set
    // go until the target may grow to fileCap beside the rest within
    // folderCap, and it and its folders fit within entryCap. Returns the size
    // the target may reach, never above fileCap; -1 when the kept entries
    // leave it no place.
    long long MakeRoom(Listing& listing, QString const& target, QSet<QString> const& kept, long long fileCap,
                       long long folderCap, int entryCap) const;
    // The start's clean-up of what no part file needs: the listed folders
    // that hold nothing, and what lies deeper than any item's file, within
    // what is left of the walk's share of entries. Returns how many entries
    // went, a deeper tree's counted as the removal went through them.
    int RemoveLeftovers(Listing& listing) const;

private:
    bool IsStopped() const { return isStopped_ && isStopped_(); }
    // By value: the listing drops its own copy.
    bool RemovePart(Listing& listing, PartFile file) const;
    // Removes the empty folders above the path, up to the download folder.
    void RemoveEmptyFoldersAbove(Listing& listing, QString const& path) const;
    // The folders between the download folder and the path that the listing lacks.
    QStringList UnlistedFoldersOf(Listing const& listing, QString const& path) const;

    QString folder_;
    QString recordPath_;
    std::function<bool()> isStopped_;
};

} // namespace Private
} // namespace Update
} // namespace Zorv
