/*
 * Removes content directories that no live mark keeps, then prunes the usage folders that hold the
 * marks, within one budget of entries and milliseconds. Run fixes the order: leftovers of earlier
 * starts, outdated directories, earlier holding folders, then usage folders, so later steps live
 * on what earlier ones leave. entries_, shareEnd_ and timeEnd_ carry the budget between steps;
 * Bounds hands it to the tree removal, which charges its entries through IsStopped.
 * hasShareRunOut_ tells the sweep that a folder was cut short and needs another pass. holding_ is
 * set only while Run works on the usage folders.
 */
#include "Service/Update/Private/ContentCleanUp.h"

#include "Basis/System/IO/Directory.h"
#include "Basis/System/IO/DirectoryListing.h"
#include "Basis/System/IO/FileSystemCalls.h"
#include "Basis/System/IO/IOException.h"
#include "Basis/System/IO/Path.h"
#include "Basis/System/IO/TreeRemoval.h"
#include "Basis/System/Environment.h"
#include "Basis/System/Logger.h"
#include "Basis/System/SystemError.h"
#include "Service/ServiceSettings.h"
#include "Service/Update/Private/HardLinkProtection.h"
#include "Service/Update/Private/HoldingFolder.h"
#include "Service/Update/Private/OwnedMark.h"
#include "Service/Update/Private/UpdateHelper.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QSet>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>

namespace Zorv {
namespace Update {
namespace Private {

using System::IO::Directory;
using System::IO::DirectoryListing;
using System::IO::FileDescriptor;
using System::IO::IOException;
using System::IO::Path;

// A leading "." keeps programs from choosing it.
QString const ContentCleanUp::ASIDE_PREFIX = QStringLiteral(".outdated.");

namespace {

// A user may add entries to a usage folder while the walk removes it; a second
// walk takes what came meanwhile, and one who keeps adding waits for the next start.
int const REMOVAL_WALKS = 2;

// A usage folder whose share ran out takes what the others left in another
// pass; one more is enough, as the first pass shows what each folder needs.
int const USAGE_SWEEP_PASSES = 2;

// A target directory that still holds something makes rename fail, so nothing with content is
// overwritten; that failure is logged and answered with false like the others.
bool Rename(QString const& from, QString const& to)
{
    if (std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0)
        return true;
    // Kept at once, as encoding the names and writing the log may change errno.
    int const error = errno;
    LOG_ERROR("UpdatesManager: Cannot rename " << from << " to " << to << ": " << System::SystemErrorText(error));
    return false;
}

// The mark of a pid that a folder's sweep keeps so far.
struct KeptMark
{
    QByteArray name;
    bool isOfTheRunningProgram;
};

// Asked of what the start knows of the processes, which a process started
// since the list was taken joins once a mark names it. A process has one mark
// in a folder, so that one process of its user's cannot fill the folder with
// names that stay: of what its user wrote under that pid, the first mark of
// the program the pid runs stays, else the first. A mark another one of the
// same pid takes the place of goes, such as a crashed agent's beside the live
// troubleshooter that took its pid. The name that goes, or none.
QByteArray MarkThatGoes(int usageFolder, QByteArray const& name, ProcessFacts& processes,
                        QHash<uint32_t, KeptMark>* kept)
{
    // Whatever is no owned mark goes without touching kept, so a planted name cannot take the one
    // place a pid has.
    OwnedMark mark;
    if (!IsOwnedMark(usageFolder, name, processes, &mark))
        return name;
    // Once the running program's own mark is kept, nothing can displace it, and later names of
    // that pid go without a look-up of the program.
    auto const first = kept->find(mark.pid);
    if (first != kept->end() && first->isOfTheRunningProgram)
        return name;
    bool const isOfTheRunningProgram = processes.GetProgram(mark.pid) == mark.program;
    if (first == kept->end())
    {
        // The first mark of a pid stays for now even if its program is another one; an empty
        // answer tells the caller that nothing goes.
        kept->insert(mark.pid, {name, isOfTheRunningProgram});
        return QByteArray();
    }
    if (!isOfTheRunningProgram)
        return name;
    // Copied before the entry is overwritten. With agent_812 kept and pid 812 running
    // troubleshooter, the arrival of troubleshooter_812 returns agent_812: the name to remove is
    // then one listed earlier, not the one just read.
    QByteArray const replaced = first->name;
    *first = {name, true};
    return replaced;
}

// Holding folders stand in the same root but have no content directory of their name, so the sweep
// would take them for stale; DeleteTaken deals with them instead.
bool IsUsageFolder(DirectoryListing const& listing)
{
    return listing.IsDirectory() && !HoldingFolder::IsHoldingName(listing.GetRawName());
}

// The sweep divides the budget by this count. It can be outdated by the time the folders are
// walked, which the sweep allows for.
int CountFolders(QString const& directory)
{
    int folders = 0;
    DirectoryListing listing(directory);
    while (listing.Next())
        folders += IsUsageFolder(listing) ? 1 : 0;
    return folders;
}

} // namespace

// The clock starts here and not in Run, so an object made early has less time left when it runs.
// Nothing sets entries_ or start_ back: one object serves one Run.
ContentCleanUp::ContentCleanUp(std::function<bool()> isStopped, int entriesPerStart)
    : isStopped_(std::move(isStopped)), entriesPerStart_(entriesPerStart),
      start_(System::Environment::GetTickCount()), entries_(0), timeEnd_(MAXIMUM_MILLISECONDS_PER_START),
      shareEnd_(entriesPerStart), hasShareRunOut_(false), holding_(-1)
{
}

// Has a side effect: each false answer spends one entry. With shareEnd_ at 100 and nothing spent,
// the hundredth call still answers false and the one after it true. A requested stop is answered
// first and spends nothing.
bool ContentCleanUp::IsStopped()
{
    if (isStopped_())
        return true;
    if (entries_ < shareEnd_)
    {
        ++entries_;
        return false;
    }
    if (!hasShareRunOut_)
    {
        hasShareRunOut_ = true;
        // The last usage folder's share also ends at the start's own limit, so this message is
        // used for it as well.
        if (shareEnd_ >= entriesPerStart_)
            LOG_INFO("UpdatesManager: The clean-up has gone through " << entries_
                                                                      << " entries, all one start takes; the rest waits");
        else
            LOG_INFO("UpdatesManager: The clean-up has gone through the share of " << shareOf_ << ", " << entries_
                                                                                 << " entries in all; the rest waits");
    }
    return true;
}

int ContentCleanUp::Elapsed() const
{
    // The difference is taken modulo 2^32, so a tick count that wraps does no harm: from
    // 4294967290 to 10 makes 16 ms.
    return static_cast<int>(static_cast<uint32_t>(System::Environment::GetTickCount() - start_));
}

// Uses the same flag as IsStopped, so a share that runs out of both entries and time is logged
// once, for whichever was noticed first.
bool ContentCleanUp::IsOutOfTime()
{
    if (Elapsed() < timeEnd_)
        return false;
    if (!hasShareRunOut_)
    {
        hasShareRunOut_ = true;
        if (shareOf_.isEmpty())
            LOG_INFO("UpdatesManager: The clean-up has had its time, " << Elapsed() << " ms; the rest waits");
        else
            LOG_INFO("UpdatesManager: The clean-up has had the time of " << shareOf_ << ", " << Elapsed()
                                                                         << " ms in all; the rest waits");
    }
    return true;
}

void ContentCleanUp::GiveTime(int end, int atLeast)
{
    // An end already past moves up to now. For GiveTime(500, 100), 200 ms gone gives 500, while
    // 460 ms gone gives 560.
    timeEnd_ = std::max(end, Elapsed() + atLeast);
}

System::IO::RemovalBounds ContentCleanUp::Bounds(bool isOthers)
{
    // Down through half of what is left at most: going back up, each folder
    // counts again as it goes.
    int const depth = std::max(1, (shareEnd_ - entries_) / 2 - 1);
    // The bounds point back to this object through the callback and left_, so they must not
    // outlive it. They are a snapshot of depth and time and are made anew for each removal, while
    // entries are counted live.
    return {[this] { return IsStopped(); }, depth, std::max(0, timeEnd_ - Elapsed()), isOthers ? holding_ : -1,
            &left_};
}

void ContentCleanUp::Run()
{
    // The counter belongs to the thread and runs on between clean-ups; only the difference at the
    // end is this run's.
    int64_t const listedBefore = DirectoryListing::GetEntriesListedOnThisThread();
    // Comes before any new renames, as a leftover under the same aside name would make the rename
    // of a directory fail.
    DeleteAside();
    ProcessFacts processes;
    QString const usageRoot = UpdateHelper::GetContentUsagePath();
    FileDescriptor const usage(open(QFile::encodeName(usageRoot).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    // The outdated directories are dealt with even when the usage root cannot be opened, so this
    // call has to stay the left operand. False from it leaves the usage folders to a later start.
    if (DeleteOutdatedDirectories(processes) && usage.IsValid())
    {
        HoldingFolder const holding(usage.Get(), usageRoot);
        holding_ = holding.Get();
        holdingName_ = holding.GetName();
        shownHolding_ = Path::Combine(usageRoot, QFile::decodeName(holdingName_));
        // Without it nothing others made can go safely: the usage folders
        // wait for a start that has one, as it logged.
        if (holding_ >= 0)
        {
            DeleteTaken(usage.Get(), usageRoot);
            QSet<QByteArray> unfinished;
            for (int pass = 1; pass <= USAGE_SWEEP_PASSES; ++pass)
            {
                if (!SweepUsageFolders(&unfinished, processes))
                    break;
            }
        }
        // The descriptor comes from holding, which ends with this block; a removal after it must
        // not use the number.
        holding_ = -1;
    }
    // left_ is filled by the removals through Bounds, so this makes sense only after the last of
    // them.
    LogLeft();
    LOG_INFO("UpdatesManager: The clean-up listed "
             << processes.GetListedEntries() << " entries and made " << processes.GetLookUps()
             << " look-ups in /proc to judge the usage marks; it listed "
             << DirectoryListing::GetEntriesListedOnThisThread() - listedBefore << " entries of folders in all, in "
             << Elapsed() << " ms");
}

bool ContentCleanUp::DeleteOutdatedDirectories(ProcessFacts& processes)
{
    QStringList const names = UpdateHelper::GetNumberedContentNames();
    // Takes the bare isStopped_ and not IsStopped: judging must react to a stop but may not spend
    // the entries meant for removals.
    ContentMarks marks(names, processes, isStopped_, AreHardLinksProtected());
    QString const installLocation = ServiceSettings::GetInstallLocation();
    auto const asidePath = [&installLocation](QString const& name) {
        return Path::Combine(installLocation, ASIDE_PREFIX + name);
    };
    QStringList aside;
    for (QString const& path : UpdateHelper::GetOutdatedContentPaths(names, marks))
    {
        if (isStopped_())
            break;
        QString const name = QDir(path).dirName();
        // Only directories that did move are judged again and deleted; one whose rename failed
        // keeps its name and its content.
        if (Rename(path, asidePath(name)))
            aside << name;
    }
    // A program that marked one before it left its name has seen it there.
    QSet<QString> const kept = marks.KeptAgain(aside, isStopped_);
    // Read once after the second judgement, so that one answer holds for all the directories: a
    // stop during the loop cannot put some back and delete others.
    bool const isStoppedBefore = isStopped_();
    QStringList deleted;
    for (QString const& name : aside)
    {
        QString const path = Path::Combine(installLocation, name);
        // KeptAgain answers with all names when it could not finish or read the process list, so
        // in doubt each directory goes back to its name.
        if (!isStoppedBefore && !kept.contains(name))
        {
            deleted << name;
            continue;
        }
        if (isStoppedBefore)
            LOG_INFO("UpdatesManager: The stop came while " << path << " was deleted; it stays");
        else
            LOG_INFO("UpdatesManager: " << path << " was marked while it was deleted; it stays");
        Rename(asidePath(name), path);
    }
    // The judgement above runs whole and may have used up the time; this gives the removals their
    // minimum regardless.
    GiveTime(MAXIMUM_MILLISECONDS_PER_START, MINIMUM_MILLISECONDS_FOR_OUTDATED);
    for (QString const& name : deleted)
    {
        // Directories not reached keep their aside name, by which DeleteAside finds them at the
        // next start.
        if (IsStopped())
            return false;
        Delete(AT_FDCWD, QFile::encodeName(asidePath(name)), "content", Path::Combine(installLocation, name), false);
    }
    return true;
}

// unfinished is both input and output: empty on the first pass, meaning every folder, and then the
// names the next pass is limited to.
bool ContentCleanUp::SweepUsageFolders(QSet<QByteArray>* unfinished, ProcessFacts& processes)
{
    QString const usageRoot = UpdateHelper::GetContentUsagePath();
    QString const installLocation = ServiceSettings::GetInstallLocation();
    FileDescriptor const installed(open(QFile::encodeName(installLocation).constData(),
                                        O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    // Without it every usage folder would look stale, the ones of the
    // directories in use included.
    if (!installed.IsValid())
    {
        LOG_ERROR("UpdatesManager: Cannot open " << installLocation << ": " << System::SystemErrorText(errno)
                                                 << "; the usage folders are left as they are");
        return false;
    }
    // Copied before the clear, as the same set collects this pass's results.
    QSet<QByteArray> const only = *unfinished;
    unfinished->clear();
    int unswept = only.isEmpty() ? CountFolders(usageRoot) : only.size();
    DirectoryListing listing(usageRoot);
    while (listing.Next())
    {
        QByteArray const name = listing.GetRawName();
        if (!IsUsageFolder(listing) || (!only.isEmpty() && !only.contains(name)))
            continue;
        QString const usageDirectory = Path::Combine(usageRoot, QFile::decodeName(name));
        // What the start has left is shared among the folders still to come.
        int const comingFolders = std::max(1, unswept--);
        // Divided anew for each folder, so what one leaves unused goes to those after it. With
        // 1000 of 40000 entries spent and 3 folders to come, the share ends at 14000; if the first
        // spends only 100, the second's ends at 1100 + 38900 / 2 = 20550. The floor of 1 above
        // covers folders that appeared after the count.
        shareEnd_ = entries_ + (entriesPerStart_ - entries_) / comingFolders;
        int const now = Elapsed();
        // Time is split the same way: at 200 ms with 3 folders to come, this one has until 300 ms.
        // Past 500 ms the part is 0 and the end is now.
        GiveTime(now + std::max(0, MAXIMUM_MILLISECONDS_PER_START - now) / comingFolders);
        shareOf_ = usageDirectory;
        hasShareRunOut_ = false;
        if (isStopped_() || entries_ >= entriesPerStart_)
            break;
        // A share can be empty while the start still has entries: 2 left for 5 folders make 0.
        // Such a folder is passed over, and the entries go to later ones.
        if (IsStopped())
            continue;
        // A usage folder bears the name of its content directory. Directories renamed away earlier
        // in this run no longer match, so their usage folders can go in the same start. Links are
        // followed: a name that links to a directory counts as installed.
        struct stat status;
        if (fstatat(installed.Get(), name.constData(), &status, 0) != 0 || !S_ISDIR(status.st_mode))
            Delete(listing.GetDescriptor(), name, "content-usage", usageDirectory, true);
        else
            Sweep(listing.GetDescriptor(), name, usageDirectory, processes);
        // The flag was cleared for this folder above, so it speaks of this one alone, whether
        // entries or time ran out.
        if (hasShareRunOut_)
            unfinished->insert(name);
    }
    // Back to the whole start's limits, with no folder named, so that later checks and log lines
    // do not refer to the last share.
    shareEnd_ = entriesPerStart_;
    GiveTime(MAXIMUM_MILLISECONDS_PER_START);
    shareOf_.clear();
    // Another pass pays only if a folder was cut short and entries and time remain; otherwise it
    // would list the root again for nothing.
    return !unfinished->isEmpty() && entries_ < entriesPerStart_ && Elapsed() < MAXIMUM_MILLISECONDS_PER_START &&
           !isStopped_();
}

void ContentCleanUp::DeleteAside()
{
    QString const installLocation = ServiceSettings::GetInstallLocation();
    // Hidden is needed, as the prefix starts with a dot. The names are read in full before the
    // first removal, so deleting does not disturb the loop.
    for (QString const& name : QDir(installLocation).entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot))
    {
        // The prefix is tested first, so that other directories spend no entry of the share.
        if (name.startsWith(ASIDE_PREFIX) && !IsStopped())
        {
            QString const path = Path::Combine(installLocation, name);
            Delete(AT_FDCWD, QFile::encodeName(path), "content", path, false);
        }
    }
}

void ContentCleanUp::DeleteTaken(int usageRoot, QString const& shownRoot)
{
    DirectoryListing listing(shownRoot);
    while (listing.Next())
    {
        QByteArray const name = listing.GetRawName();
        // This run's own holding folder is skipped: the removals below move entries into it.
        if (!HoldingFolder::IsHoldingName(name) || name == holdingName_)
            continue;
        if (IsStopped())
            return;
        Delete(usageRoot, name, "taken", Path::Combine(shownRoot, QFile::decodeName(name)), true);
    }
}

void ContentCleanUp::LogLeft() const
{
    for (auto const& owner : left_.byOwner)
        LOG_INFO("UpdatesManager: The clean-up left " << owner.second.entries << " entries of uid " << owner.first
                                                      << " where they stand, " << owner.second.bytes
                                                      << " bytes allocated: each too costly to remove at a start, or "
                                                         "refused its move; they stay until an administrator removes "
                                                         "them");
    // The first mount point is named and the others counted, so 4 read as one path and 3 more; the
    // test keeps the count from going below zero.
    if (left_.mountPoints > 0)
        LOG_INFO("UpdatesManager: The clean-up passed by the mount point " << left_.firstMountPoint << " and "
                                                                           << left_.mountPoints - 1
                                                                           << " more; mounts and the folders that "
                                                                              "hold them stay");
    if (left_.held > 0)
        LOG_WARN("UpdatesManager: " << left_.held << " entries grew after they were taken and their names were taken "
                                    << "again; they stay in " << shownHolding_ << ", such as " << left_.firstHeld);
}

void ContentCleanUp::Sweep(int usageRoot, QByteArray const& name, QString const& usageDirectory,
                           ProcessFacts& processes)
{
    int removed = 0;
    // Fresh for each folder: a pid may keep one mark in every usage folder, but only one in each.
    QHash<uint32_t, KeptMark> kept;
    bool isAnnounced = false;
    DirectoryListing listing(usageRoot, name);
    while (listing.Next() && !IsStopped())
    {
        // Once something went, as each folder makes progress each start.
        if (isAnnounced && IsOutOfTime())
            break;
        QByteArray const goes = MarkThatGoes(listing.GetDescriptor(), listing.GetRawName(), processes, &kept);
        if (goes.isEmpty())
            continue;
        if (!isAnnounced)
            LOG_INFO("UpdatesManager: Removing what is no usage mark from " << usageDirectory);
        // Set before the attempt, so entries that resist removal also bring the time check into
        // play and cannot hold the sweep beyond its time.
        isAnnounced = true;
        try
        {
            // A removal can run to its end and still leave entries where they stand. It counts as
            // removed only if this total did not grow.
            int64_t const leftBefore = left_.total;
            // After a removal cut short, IsOutOfTime is called only for its effect: it sets
            // hasShareRunOut_ when time was the cause, which puts the folder among the unfinished.
            if (!System::IO::RemoveEntryUnlessStopped(listing.GetDescriptor(), goes,
                                                      Path::Combine(usageDirectory, QFile::decodeName(goes)),
                                                      Bounds(true)))
                IsOutOfTime();
            else if (left_.total == leftBefore)
                ++removed;
        }
        catch (IOException const& error)
        {
            // Caught inside the loop, so one entry that resists does not keep the others from
            // going.
            LOG_ERROR("UpdatesManager: " << error.GetMessage());
        }
    }
    if (removed > 0)
        LOG_INFO("UpdatesManager: " << removed << " entries that are no usage mark went from " << usageDirectory);
}

void ContentCleanUp::Delete(int folder, QByteArray const& name, char const* kind, QString const& shown, bool isOthers)
{
    LOG_INFO("UpdatesManager: Deleting outdated " << kind << " directory: " << shown);
    // Only an exception leads to a second walk; a finished or stopped removal returns. Each walk
    // asks Bounds again and so has just what the one before left of the share.
    for (int walk = 1;; ++walk)
    {
        try
        {
            // The causes are asked in this order so that a stop is named as such even when time is
            // over too; what remains is the share of entries.
            if (!System::IO::RemoveEntryUnlessStopped(folder, name, shown, Bounds(isOthers)))
                LOG_INFO("UpdatesManager: " << (isStopped_()     ? "The stop came"
                                             : IsOutOfTime() ? "Its time ran out"
                                                             : "The start's share ran out")
                                            << " while " << shown << " was deleted; the rest goes at a later start");
            return;
        }
        catch (IOException const& error)
        {
            if (walk < REMOVAL_WALKS)
                continue;
            LOG_ERROR("UpdatesManager: Failed to delete outdated " << kind << " directory (" << error.GetMessage()
                                                                   << ")");
            return;
        }
    }
}

} // namespace Private
} // namespace Update
} // namespace Zorv
