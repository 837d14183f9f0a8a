#include "Service/Update/Private/ContentMarks.h"

#include "Basis/System/ContentDirectory.h"
#include "Basis/System/IO/DirectoryListing.h"
#include "Basis/System/Process.h"
#include "Basis/System/RuntimePaths.h"
#include "Service/Update/Private/OwnedMark.h"

#include <QFile>
#include <QHash>
#include <climits>
#include <sys/stat.h>
#include <unistd.h>

namespace Zorv {
namespace Update {
namespace Private {

using System::ContentDirectory;

namespace {

// What /proc/<pid>/exe reads once the file the process runs was unlinked.
char const* const REPLACED_SUFFIX = " (deleted)";

// Newer as the programs choose: the name that compares greater, letter case
// ignored; names equal so are told apart by case, so that one of them wins.
bool IsNewer(QString const& name, QString const& than)
{
    int const order = QString::compare(name, than, Qt::CaseInsensitive);
    return order != 0 ? order > 0 : QString::compare(name, than, Qt::CaseSensitive) > 0;
}

// Only root can have put a program there: a file that left the folder's
// names was one of root's programs.
bool IsRootsAlone(QString const& folder)
{
    struct stat status;
    return ::stat(QFile::encodeName(folder).constData(), &status) == 0 && S_ISDIR(status.st_mode) &&
           status.st_uid == 0 && (status.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

// The same mount and user namespaces as the service's: only there does the
// name /proc shows for the running file name the installation's. In a
// namespace of its own any user may bind a file of root's over that path.
bool SharesNamespaces(uint32_t pid)
{
    for (char const* kind : {"mnt", "user"})
    {
        struct stat own;
        struct stat theirs;
        QByteArray const path = "/proc/" + QByteArray::number(pid) + "/ns/" + kind;
        if (::stat(QByteArray("/proc/self/ns/").append(kind).constData(), &own) != 0 ||
            ::stat(path.constData(), &theirs) != 0 || own.st_dev != theirs.st_dev || own.st_ino != theirs.st_ino)
            return false;
    }
    return true;
}

bool RunsReplacedFile(uint32_t pid, QString const& installed)
{
    QByteArray const exe = "/proc/" + QByteArray::number(pid) + "/exe";
    char target[PATH_MAX + 1];
    ssize_t const length = ::readlink(exe.constData(), target, sizeof target);
    if (length <= 0 || length == ssize_t(sizeof target) ||
        QByteArray(target, int(length)) != QFile::encodeName(installed) + REPLACED_SUFFIX)
        return false;
    // The running file itself is root's too, and the name is the one the
    // service's own namespaces show.
    struct stat running;
    return ::stat(exe.constData(), &running) == 0 && running.st_uid == 0 && SharesNamespaces(pid) &&
           IsRootsAlone(System::RuntimePaths::GetInstallDirectory());
}

// The installed program of the prefix: that very file, or the one the
// installation held when the process started and has replaced since, as long
// as the installation folder is root's alone.
bool RunsInstalledProgram(uint32_t pid, QString const& program)
{
    QString const installed =
        System::RuntimePaths::GetInstallDirectory() + "/" + ContentDirectory::GetProgramFileName(program);
    return System::Process::IsRunningFile(pid, installed) || RunsReplacedFile(pid, installed);
}

bool IsLiveMark(int usageFolder, QByteArray const& mark, QSet<uint32_t> const& runningProcesses, uint32_t* pid)
{
    QString program;
    return IsOwnedMark(usageFolder, mark, &program, pid) && runningProcesses.contains(*pid) &&
           RunsInstalledProgram(*pid, program);
}

} // namespace

ContentMarks::ContentMarks(QStringList const& contentNames, QList<uint32_t> const& runningProcesses,
                           std::function<bool()> const& isStopped)
{
    QSet<uint32_t> const running(runningProcesses.begin(), runningProcesses.end());
    QHash<uint32_t, QString> newest;
    for (QString const& name : contentNames)
    {
        QString const usageDirectory = ContentDirectory::GetUsageDirectory(name);
        System::IO::DirectoryListing listing(usageDirectory);
        int entries = 0;
        while (listing.Next())
        {
            if (isStopped && isStopped())
            {
                kept_ = QSet<QString>(contentNames.begin(), contentNames.end());
                return;
            }
            if (++entries > MAXIMUM_JUDGED_ENTRIES)
            {
                kept_.insert(name);
                break;
            }
            uint32_t pid = 0;
            if (listing.IsDirectory() || !IsLiveMark(listing.GetDescriptor(), listing.GetRawName(), running, &pid))
                continue;
            auto const marked = newest.find(pid);
            if (marked == newest.end())
                newest.insert(pid, name);
            else if (IsNewer(name, marked.value()))
                marked.value() = name;
        }
    }
    for (QString const& name : newest)
        kept_.insert(name);
}

} // namespace Private
} // namespace Update
} // namespace Zorv
