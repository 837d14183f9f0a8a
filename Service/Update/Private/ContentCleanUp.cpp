#include "Service/Update/Private/ContentCleanUp.h"

#include "Basis/System/ContentDirectory.h"
#include "Basis/System/IO/Directory.h"
#include "Basis/System/IO/DirectoryListing.h"
#include "Basis/System/IO/IOException.h"
#include "Basis/System/IO/Path.h"
#include "Basis/System/IO/TreeRemoval.h"
#include "Basis/System/Logger.h"
#include "Basis/System/SystemError.h"
#include "Service/ServiceSettings.h"
#include "Service/Update/Private/UpdateHelper.h"

#include <QDir>
#include <QFile>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <limits>
#include <sys/stat.h>

namespace Zorv {
namespace Update {
namespace Private {

using System::ContentDirectory;
using System::IO::Directory;
using System::IO::DirectoryListing;
using System::IO::IOException;
using System::IO::Path;

// A leading "." keeps programs from choosing it.
QString const ContentCleanUp::ASIDE_PREFIX = QStringLiteral(".outdated.");

namespace {

// A user may add entries to a usage folder while the walk removes it; a second
// walk takes what came meanwhile, and one who keeps adding waits for the next start.
int const REMOVAL_WALKS = 2;

bool Rename(QString const& from, QString const& to)
{
    if (std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0)
        return true;
    int const error = errno;
    LOG_ERROR("UpdatesManager: Cannot rename " << from << " to " << to << ": " << System::SystemErrorText(error));
    return false;
}

// Asked when the mark would go, not from a list taken before: a process
// started since may have taken the id and marked.
bool IsRunning(uint32_t pid)
{
    return pid <= uint32_t(std::numeric_limits<pid_t>::max()) && (::kill(pid_t(pid), 0) == 0 || errno == EPERM);
}

// An empty regular file under a mark's name, of a process that runs; anything
// else is no mark, or one that counts no more.
bool IsKeptMark(QString const& usageDirectory, QString const& name)
{
    QString program;
    uint32_t pid = 0;
    struct stat status;
    return ContentDirectory::ParseMarkName(name, &program, &pid) &&
           lstat(QFile::encodeName(Path::Combine(usageDirectory, name)).constData(), &status) == 0 &&
           S_ISREG(status.st_mode) && status.st_size == 0 && IsRunning(pid);
}

} // namespace

ContentCleanUp::ContentCleanUp(std::function<bool()> isStopped) : isStopped_(std::move(isStopped)), entries_(0) {}

bool ContentCleanUp::IsStopped()
{
    if (isStopped_())
        return true;
    if (++entries_ <= MAXIMUM_ENTRIES_PER_START)
        return false;
    if (entries_ == MAXIMUM_ENTRIES_PER_START + 1)
        LOG_INFO("UpdatesManager: The clean-up has gone through " << MAXIMUM_ENTRIES_PER_START
                                                                  << " entries, all one start takes; the rest waits");
    return true;
}

void ContentCleanUp::Run()
{
    DeleteAside();
    for (QString const& path : UpdateHelper::GetOutdatedContentPaths())
    {
        if (IsStopped())
            return;
        DeleteOutdated(path);
    }
    QString const installLocation = ServiceSettings::GetInstallLocation();
    QString const usageRoot = UpdateHelper::GetContentUsagePath();
    for (QString const& name : Directory::GetDirectories(usageRoot, "*"))
    {
        if (IsStopped())
            return;
        QString const usageDirectory = Path::Combine(usageRoot, name);
        if (!Directory::Exists(Path::Combine(installLocation, name)))
            Delete(usageDirectory, "content-usage", usageDirectory);
        else
            Sweep(usageDirectory);
    }
}

void ContentCleanUp::DeleteOutdated(QString const& path)
{
    QString const name = QDir(path).dirName();
    QString const aside = Path::Combine(ServiceSettings::GetInstallLocation(), ASIDE_PREFIX + name);
    if (!Rename(path, aside))
        return;
    // A program that marked it before it left its name has seen it there.
    if (UpdateHelper::IsContentMarked(name))
    {
        LOG_INFO("UpdatesManager: " << path << " was marked while it was deleted; it stays");
        Rename(aside, path);
        return;
    }
    Delete(aside, "content", path);
}

void ContentCleanUp::DeleteAside()
{
    QString const installLocation = ServiceSettings::GetInstallLocation();
    for (QString const& name : QDir(installLocation).entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot))
    {
        if (name.startsWith(ASIDE_PREFIX) && !IsStopped())
            Delete(Path::Combine(installLocation, name), "content", Path::Combine(installLocation, name));
    }
}

void ContentCleanUp::Sweep(QString const& usageDirectory)
{
    int removed = 0;
    DirectoryListing listing(usageDirectory);
    while (listing.Next() && !IsStopped())
    {
        QString const name = listing.GetName();
        if (IsKeptMark(usageDirectory, name))
            continue;
        if (removed++ == 0)
            LOG_INFO("UpdatesManager: Removing what is no usage mark from " << usageDirectory);
        try
        {
            System::IO::RemoveEntryUnlessStopped(Path::Combine(usageDirectory, name),
                                                 {[this] { return IsStopped(); }});
        }
        catch (IOException const& error)
        {
            LOG_ERROR("UpdatesManager: " << error.GetMessage());
        }
    }
    if (removed > 0)
        LOG_INFO("UpdatesManager: " << removed << " entries that are no usage mark went from " << usageDirectory);
}

void ContentCleanUp::Delete(QString const& path, char const* kind, QString const& shown)
{
    LOG_INFO("UpdatesManager: Deleting outdated " << kind << " directory: " << shown);
    for (int walk = 1;; ++walk)
    {
        try
        {
            if (!System::IO::RemoveEntryUnlessStopped(path, {[this] { return IsStopped(); }}))
                LOG_INFO("UpdatesManager: " << (isStopped_() ? "The stop came" : "The start's share ran out")
                                            << " while " << path << " was deleted; the rest goes at a later start");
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
