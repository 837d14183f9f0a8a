#pragma once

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
// the prefix (also once a package upgrade has replaced that file under it, as
// long as the process shares the service's mount and user namespaces): any
// user may write into a usage folder, and neither a file of theirs named after
// some other process nor any other process of theirs may keep old content. A
// program reads one content directory, so a pid's marks count only in the
// newest directory it marks, newest as the programs choose.
class ContentMarks
{
public:
    // A running process has at most three names of marks; a usage folder
    // with more entries than this was filled by a user, and its directory
    // stays, unjudged, until the clean-up has thinned the folder.
    static constexpr int MAXIMUM_JUDGED_ENTRIES = 100000;

    // Reads the usage folders of the content directories of these names.
    // Each mark's name makes the judgement look up /proc, and users may fill
    // the folders with names of marks of a live process of theirs: isStopped
    // is asked between entries, and once it said yes every directory stays.
    ContentMarks(QStringList const& contentNames, QList<uint32_t> const& runningProcesses,
                 std::function<bool()> const& isStopped = {});

    // True when a mark counts in that directory's usage folder, or the folder
    // was too full to judge.
    bool IsKept(QString const& contentName) const { return kept_.contains(contentName); }

private:
    QSet<QString> kept_;
};

} // namespace Private
} // namespace Update
} // namespace Zorv
