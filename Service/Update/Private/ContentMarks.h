#pragma once

#include "Service/Update/Private/HeldMarks.h"
#include "Service/Update/Private/InstalledProgram.h"
#include "Service/Update/Private/OwnedMark.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>

namespace Zorv {
namespace Update {
namespace Private {

// Which content directories the usage marks of running programs keep. A mark
// counts as IsOwnedMark says, while its process runs the installed program of
// its prefix (RunsInstalledProgram): any user may write into a usage folder,
// and neither a file of theirs named after some other process nor any other
// process of theirs may keep old content. A program reads one content
// directory, so a pid's marks count only in the newest directory it marks,
// newest as the programs choose; a mark of more than one name takes no place
// in that choice (anyone allowed to link another user's file may have made
// the second), and keeps every folder where it stands, but for the service's
// own mark.
class ContentMarks
{
public:
    // Judging a mark costs a few reads of /proc, and users may fill a usage
    // folder without end: of a folder's entries this many are judged, about
    // a second's lookups, and beyond them only the names the running
    // programs mark under, their prefix and pid, and the marks they hold
    // open (HeldMarks). So no refill keeps a directory, while a program's
    // mark always counts, the one of a random name it made when another user
    // had taken its own too.
    static constexpr int MAXIMUM_JUDGED_ENTRIES = 100000;

    // Reads the usage folders of the content directories of these names.
    // Each mark's name makes the judgement look up /proc, and users may fill
    // the folders with names of marks of a live process of theirs: isStopped
    // is asked between entries, and once it said yes every directory stays.
    // judgedEntries: how many entries of a folder are judged; tests pass fewer.
    ContentMarks(QStringList const& contentNames, QList<uint32_t> const& runningProcesses,
                 std::function<bool()> const& isStopped = {}, int judgedEntries = MAXIMUM_JUDGED_ENTRIES);

    // True when a mark counts in that directory's usage folder.
    bool IsKept(QString const& contentName) const { return kept_.contains(contentName); }

private:
    // Reads one usage folder; false when the stop came.
    bool Judge(QString const& contentName, QSet<uint32_t> const& running, std::function<bool()> const& isStopped,
               int judgedEntries);
    // Looks up the marks of the running programs under their own names in
    // the folder the descriptor holds, and those they hold open there; false
    // when the stop came.
    bool JudgeProgramsNames(int usageFolder, QString const& contentName, QSet<uint32_t> const& running,
                            std::function<bool()> const& isStopped);
    void Count(QString const& contentName, OwnedMark const& mark);
    // True when the entry is a mark (IsOwnedMark) of a running process that
    // runs the installed program of its prefix.
    bool IsLiveMark(int usageFolder, QByteArray const& name, QSet<uint32_t> const& running, OwnedMark* mark) const;

    InstalledPrograms const installed_;

    // Read at the first folder filled past the judged entries.
    HeldMarks held_;
    bool isHeldRead_ = false;
    QSet<QString> kept_;
    // The newest directory each pid marks with a mark of one name.
    QHash<uint32_t, QString> newest_;
};

} // namespace Private
} // namespace Update
} // namespace Zorv
