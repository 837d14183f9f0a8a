#include "Service/Update/Private/ContentMarks.h"

#include "Basis/System/ContentDirectory.h"
#include "Basis/System/IO/FileSystemCalls.h"
#include "Basis/System/Logger.h"
#include "Service/Update/Private/HeldMarks.h"

#include <QFile>
#include <fcntl.h>
#include <memory>
#include <unistd.h>
#include <vector>

namespace Zorv {
namespace Update {
namespace Private {

using System::ContentDirectory;
using System::IO::FileDescriptor;

namespace {

// Newer as the programs choose: the name that compares greater, letter case
// ignored; names equal so are told apart by case, so that one of them wins.
bool IsNewer(QString const& name, QString const& than)
{
    int const order = QString::compare(name, than, Qt::CaseInsensitive);
    return order != 0 ? order > 0 : QString::compare(name, than, Qt::CaseSensitive) > 0;
}

// A content directory's usage folder, open for look-ups by name.
struct UsageFolder
{
    QString contentName;
    std::unique_ptr<FileDescriptor> descriptor;
};

std::vector<UsageFolder> OpenUsageFolders(QStringList const& contentNames)
{
    std::vector<UsageFolder> folders;
    for (QString const& name : contentNames)
    {
        QByteArray const path = QFile::encodeName(ContentDirectory::GetUsageDirectory(name));
        auto descriptor = std::make_unique<FileDescriptor>(::open(path.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        if (descriptor->IsValid())
            folders.push_back({name, std::move(descriptor)});
    }
    return folders;
}

} // namespace

ContentMarks::ContentMarks(QStringList const& contentNames, ProcessFacts& processes,
                           std::function<bool()> const& isStopped, bool areLinksProtected)
    : processes_(processes), areLinksProtected_(areLinksProtected), isJudged_(false)
{
    // Without the list every directory would look unused, the ones that
    // running programs read included.
    if (!processes.IsListRead())
        LOG_WARN("UpdatesManager: The process list cannot be read; no content directory counts as outdated");
    else
        isJudged_ = Judge(contentNames, isStopped,
                          [this](QString const& contentName, OwnedMark const& mark) { Count(contentName, mark); });
    if (!isJudged_)
    {
        kept_ = QSet<QString>(contentNames.begin(), contentNames.end());
        return;
    }
    for (QString const& name : newest_)
        kept_.insert(name);
}

QSet<QString> ContentMarks::KeptAgain(QStringList const& contentNames, std::function<bool()> const& isStopped)
{
    QSet<QString> const all(contentNames.begin(), contentNames.end());
    if (!isJudged_ || contentNames.isEmpty())
        return all;
    processes_.Relist();
    if (!processes_.IsListRead())
        return all;
    QSet<QString> kept;
    bool const isDone = Judge(contentNames, isStopped, [this, &kept](QString const& name, OwnedMark const& mark) {
        auto const newest = newest_.constFind(mark.pid);
        if (KeepsItsFolderAlone(mark) || newest == newest_.cend() || !IsNewer(newest.value(), name))
            kept.insert(name);
    });
    return isDone ? kept : all;
}

bool ContentMarks::IsLiveMark(int usageFolder, QByteArray const& name, OwnedMark* mark)
{
    return IsOwnedMark(usageFolder, name, processes_, mark) && processes_.GetProgram(mark->pid) == mark->program;
}

bool ContentMarks::Judge(QStringList const& contentNames, std::function<bool()> const& isStopped,
                         Counter const& count)
{
    std::vector<UsageFolder> const folders = OpenUsageFolders(contentNames);
    if (folders.empty())
        return true;
    for (uint32_t const pid : processes_.GetListed())
    {
        if (isStopped && isStopped())
            return false;
        QString const program = processes_.GetProgram(pid);
        if (program.isEmpty())
            continue;
        QByteArray const name = (program + '_' + QString::number(pid)).toLatin1();
        for (UsageFolder const& folder : folders)
        {
            OwnedMark mark;
            if (IsLiveMark(folder.descriptor->Get(), name, &mark))
                count(folder.contentName, mark);
        }
    }
    HeldMarks held;
    if (!held.Read(processes_, isStopped))
        return false;
    for (UsageFolder const& folder : folders)
    {
        for (QByteArray const& name : held.NamesIn(folder.descriptor->Get(), folder.contentName))
        {
            OwnedMark mark;
            if (IsLiveMark(folder.descriptor->Get(), name, &mark))
                count(folder.contentName, mark);
        }
    }
    return true;
}

bool ContentMarks::KeepsItsFolderAlone(OwnedMark const& mark) const
{
    // Where only a file's owner or root may link it, a second name is their
    // doing, and the mark counts as one of a single name. The service
    // itself marks one directory: a link of its mark, which a user may make
    // the moment the mark appears, keeps no other.
    return mark.isLinked && !areLinksProtected_ && mark.pid != static_cast<uint32_t>(::getpid());
}

void ContentMarks::Count(QString const& contentName, OwnedMark const& mark)
{
    if (KeepsItsFolderAlone(mark))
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
