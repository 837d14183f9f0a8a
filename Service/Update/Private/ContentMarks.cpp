#include "Service/Update/Private/ContentMarks.h"

#include "Basis/System/ContentDirectory.h"
#include "Basis/System/IO/DirectoryListing.h"
#include "Service/Update/Private/InstalledProgram.h"

#include <unistd.h>

namespace Zorv {
namespace Update {
namespace Private {

using System::ContentDirectory;

namespace {

// Newer as the programs choose: the name that compares greater, letter case
// ignored; names equal so are told apart by case, so that one of them wins.
bool IsNewer(QString const& name, QString const& than)
{
    int const order = QString::compare(name, than, Qt::CaseInsensitive);
    return order != 0 ? order > 0 : QString::compare(name, than, Qt::CaseSensitive) > 0;
}

} // namespace

bool ContentMarks::IsLiveMark(int usageFolder, QByteArray const& name, QSet<uint32_t> const& running,
                              OwnedMark* mark) const
{
    return IsOwnedMark(usageFolder, name, mark) && running.contains(mark->pid) &&
           installed_.Runs(mark->pid, mark->program);
}

ContentMarks::ContentMarks(QStringList const& contentNames, QList<uint32_t> const& runningProcesses,
                           std::function<bool()> const& isStopped, int judgedEntries)
{
    QSet<uint32_t> const running(runningProcesses.begin(), runningProcesses.end());
    for (QString const& name : contentNames)
    {
        if (!Judge(name, running, isStopped, judgedEntries))
        {
            kept_ = QSet<QString>(contentNames.begin(), contentNames.end());
            return;
        }
    }
    for (QString const& name : newest_)
        kept_.insert(name);
}

bool ContentMarks::Judge(QString const& contentName, QSet<uint32_t> const& running,
                         std::function<bool()> const& isStopped, int judgedEntries)
{
    System::IO::DirectoryListing listing(ContentDirectory::GetUsageDirectory(contentName));
    int entries = 0;
    while (listing.Next())
    {
        if (isStopped && isStopped())
            return false;
        if (++entries > judgedEntries)
            return JudgeProgramsNames(listing.GetDescriptor(), contentName, running, isStopped);
        OwnedMark mark;
        if (!listing.IsDirectory() && IsLiveMark(listing.GetDescriptor(), listing.GetRawName(), running, &mark))
            Count(contentName, mark);
    }
    return true;
}

bool ContentMarks::JudgeProgramsNames(int usageFolder, QString const& contentName, QSet<uint32_t> const& running,
                                      std::function<bool()> const& isStopped)
{
    QStringList const programs = ContentDirectory::GetMarkingPrograms();
    for (uint32_t const pid : running)
    {
        if (isStopped && isStopped())
            return false;
        for (QString const& program : programs)
        {
            OwnedMark mark;
            if (IsLiveMark(usageFolder, (program + '_' + QString::number(pid)).toLatin1(), running, &mark))
                Count(contentName, mark);
        }
    }
    if (!isHeldRead_ && !held_.Read(running, installed_, isStopped))
        return false;
    isHeldRead_ = true;
    for (QByteArray const& name : held_.NamesIn(usageFolder, contentName))
    {
        OwnedMark mark;
        if (IsLiveMark(usageFolder, name, running, &mark))
            Count(contentName, mark);
    }
    return true;
}

void ContentMarks::Count(QString const& contentName, OwnedMark const& mark)
{
    // The service itself marks one directory: a link of its mark, which a
    // user may make the moment the mark appears, keeps no other.
    if (mark.isLinked && mark.pid != static_cast<uint32_t>(::getpid()))
    {
        kept_.insert(contentName);
        return;
    }
    auto const marked = newest_.find(mark.pid);
    if (marked == newest_.end())
        newest_.insert(mark.pid, contentName);
    else if (IsNewer(contentName, marked.value()))
        marked.value() = contentName;
}

} // namespace Private
} // namespace Update
} // namespace Zorv
