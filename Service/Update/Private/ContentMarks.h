#pragma once

#include "Service/Update/Private/OwnedMark.h"
#include "Service/Update/Private/ProcessFacts.h"

#include <QHash>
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
// its prefix (InstalledPrograms::GetProgramOf): any user may write into a
// usage folder, and neither a file of theirs named after some other process
// nor any other process of theirs may keep old content. A program reads one content
// directory, so a pid's marks count only in the newest directory it marks,
// newest as the programs choose. Where the kernel lets anyone link another
// user's file, a mark of more than one name takes no place in that choice
// (a stranger may have made the second), and keeps every folder where it
// stands, but for the service's own mark.
//
// Users may fill the usage folders without end, so no folder is listed: a
// program marks under its own name, its prefix and pid, or, when another user
// had taken that, under a random name it holds open (HeldMarks). The
// judgement looks up only those names of the running programs, and its cost
// grows with the processes, not with what others wrote.
class ContentMarks
{
public:
    // Judges the usage folders of the content directories of these names
    // against the processes, whose facts it reads once. When the process
    // list could not be read, every directory stays (a WARN says so), and so
    // it does once isStopped, asked before each process looked at, said yes.
    // areLinksProtected: as AreHardLinksProtected says.
    ContentMarks(QStringList const& contentNames, ProcessFacts& processes, std::function<bool()> const& isStopped,
                 bool areLinksProtected);

    // True when a mark counts in that directory's usage folder.
    bool IsKept(QString const& contentName) const { return kept_.contains(contentName); }

    // The check before the deletes, once the directories of these names have
    // left their names: those that a mark a running program has made in
    // their usage folders since keeps against the newest directories this
    // judgement found; all of them when the stop came or the process list
    // cannot be read. Only their folders are read, in one judgement, and the
    // processes are listed anew, as one started since may have chosen a
    // directory: a pid is read again only when it ran none of the programs.
    QSet<QString> KeptAgain(QStringList const& contentNames, std::function<bool()> const& isStopped);

private:
    // What a judgement does with a mark that counts in a folder.
    using Counter = std::function<void(QString const& contentName, OwnedMark const& mark)>;

    // Looks up the running programs' marks in these usage folders; false
    // when the stop came.
    bool Judge(QStringList const& contentNames, std::function<bool()> const& isStopped, Counter const& count);
    // The first judgement's count: the pid's newest directory, or, for a
    // linked mark where that counts alone, the folder.
    void Count(QString const& contentName, OwnedMark const& mark);
    // True when a mark of more than one name keeps its folder whatever else
    // its pid marks.
    bool KeepsItsFolderAlone(OwnedMark const& mark) const;
    // True when the entry is a mark (IsOwnedMark) of a process that runs the
    // installed program of its prefix.
    bool IsLiveMark(int usageFolder, QByteArray const& name, OwnedMark* mark);

    ProcessFacts& processes_;
    bool const areLinksProtected_;
    bool isJudged_;
    QSet<QString> kept_;
    // The newest directory each pid marks with a mark that takes its place
    // in that choice.
    QHash<uint32_t, QString> newest_;
};

} // namespace Private
} // namespace Update
} // namespace Zorv
