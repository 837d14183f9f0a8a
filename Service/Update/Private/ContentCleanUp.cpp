#include "Service/Update/Private/ContentCleanUp.h"

#include "Basis/System/IO/Directory.h"
#include "Basis/System/IO/DirectoryListing.h"
#include "Basis/System/IO/FileSystemCalls.h"
#include "Basis/System/IO/IOException.h"
#include "Basis/System/IO/Path.h"
#include "Basis/System/IO/TreeRemoval.h"
#include "Basis/System/Logger.h"
#include "Basis/System/SystemError.h"
#include "Service/ServiceSettings.h"
#include "Service/Update/Private/OwnedMark.h"
#include "Service/Update/Private/UpdateHelper.h"

#include <QDir>
#include <QFile>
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

bool Rename(QString const& from, QString const& to)
{
    if (std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0)
        return true;
    int const error = errno;
    LOG_ERROR("UpdatesManager: Cannot rename " << from << " to " << to << ": " << System::SystemErrorText(error));
    return false;
}

// Asked when the mark would go, not from a list taken before: a process
// started since may have taken the id and marked. A process has one mark in
// a folder: the first of a pid stays, and what else its user wrote under that
// pid goes, so that one process of theirs cannot fill the folder with names
// that stay.
bool IsKeptMark(int usageFolder, QByteArray const& name, QSet<uint32_t>* keptPids)
{
    QString program;
    uint32_t pid = 0;
    if (!IsOwnedMark(usageFolder, name, &program, &pid) || keptPids->contains(pid))
        return false;
    keptPids->insert(pid);
    return true;
}

int CountFolders(QString const& directory)
{
    int folders = 0;
    DirectoryListing listing(directory);
    while (listing.Next())
        folders += listing.IsDirectory() ? 1 : 0;
    return folders;
}

} // namespace

ContentCleanUp::ContentCleanUp(std::function<bool()> isStopped, int entriesPerStart)
    : isStopped_(std::move(isStopped)), entriesPerStart_(entriesPerStart), entries_(0), shareEnd_(entriesPerStart),
      hasShareRunOut_(false)
{
}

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
        if (shareEnd_ >= entriesPerStart_)
            LOG_INFO("UpdatesManager: The clean-up has gone through " << entries_
                                                                      << " entries, all one start takes; the rest waits");
        else
            LOG_INFO("UpdatesManager: The clean-up has gone through the share of " << shareOf_ << ", " << entries_
                                                                                 << " entries in all; the rest waits");
    }
    return true;
}

System::IO::RemovalBounds ContentCleanUp::Bounds()
{
    // Down through half of what is left at most: going back up, each folder
    // counts again as it goes.
    int const depth = std::max(1, (shareEnd_ - entries_) / 2 - 1);
    return {[this] { return IsStopped(); }, depth};
}

void ContentCleanUp::Run()
{
    DeleteAside();
    for (QString const& path : UpdateHelper::GetOutdatedContentPaths(isStopped_))
    {
        if (IsStopped())
            return;
        DeleteOutdated(path);
    }
    for (int pass = 1; pass <= USAGE_SWEEP_PASSES; ++pass)
    {
        if (!SweepUsageFolders())
            return;
    }
}

bool ContentCleanUp::SweepUsageFolders()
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
    bool hasAnyShareRunOut = false;
    int unswept = CountFolders(usageRoot);
    DirectoryListing listing(usageRoot);
    while (listing.Next())
    {
        if (!listing.IsDirectory())
            continue;
        QByteArray const name = listing.GetRawName();
        QString const usageDirectory = Path::Combine(usageRoot, QFile::decodeName(name));
        // What the start has left is shared among the folders still to come.
        shareEnd_ = entries_ + (entriesPerStart_ - entries_) / std::max(1, unswept--);
        shareOf_ = usageDirectory;
        hasShareRunOut_ = false;
        if (isStopped_() || entries_ >= entriesPerStart_)
            break;
        if (IsStopped())
            continue;
        struct stat status;
        if (fstatat(installed.Get(), name.constData(), &status, 0) != 0 || !S_ISDIR(status.st_mode))
            Delete(listing.GetDescriptor(), name, "content-usage", usageDirectory);
        else
            Sweep(listing.GetDescriptor(), name, usageDirectory);
        hasAnyShareRunOut = hasAnyShareRunOut || hasShareRunOut_;
    }
    shareEnd_ = entriesPerStart_;
    shareOf_.clear();
    return hasAnyShareRunOut && entries_ < entriesPerStart_ && !isStopped_();
}

void ContentCleanUp::DeleteOutdated(QString const& path)
{
    QString const name = QDir(path).dirName();
    QString const aside = Path::Combine(ServiceSettings::GetInstallLocation(), ASIDE_PREFIX + name);
    if (!Rename(path, aside))
        return;
    // A program that marked it before it left its name has seen it there.
    if (UpdateHelper::IsContentMarked(name, isStopped_))
    {
        if (isStopped_())
            LOG_INFO("UpdatesManager: The stop came while " << path << " was deleted; it stays");
        else
            LOG_INFO("UpdatesManager: " << path << " was marked while it was deleted; it stays");
        Rename(aside, path);
        return;
    }
    Delete(AT_FDCWD, QFile::encodeName(aside), "content", path);
}

void ContentCleanUp::DeleteAside()
{
    QString const installLocation = ServiceSettings::GetInstallLocation();
    for (QString const& name : QDir(installLocation).entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot))
    {
        if (name.startsWith(ASIDE_PREFIX) && !IsStopped())
        {
            QString const path = Path::Combine(installLocation, name);
            Delete(AT_FDCWD, QFile::encodeName(path), "content", path);
        }
    }
}

void ContentCleanUp::Sweep(int usageRoot, QByteArray const& name, QString const& usageDirectory)
{
    int removed = 0;
    QSet<uint32_t> keptPids;
    bool isAnnounced = false;
    DirectoryListing listing(usageRoot, name);
    while (listing.Next() && !IsStopped())
    {
        QByteArray const entry = listing.GetRawName();
        if (IsKeptMark(listing.GetDescriptor(), entry, &keptPids))
            continue;
        if (!isAnnounced)
            LOG_INFO("UpdatesManager: Removing what is no usage mark from " << usageDirectory);
        isAnnounced = true;
        try
        {
            if (System::IO::RemoveEntryUnlessStopped(listing.GetDescriptor(), entry,
                                                     Path::Combine(usageDirectory, QFile::decodeName(entry)), Bounds()))
                ++removed;
        }
        catch (IOException const& error)
        {
            LOG_ERROR("UpdatesManager: " << error.GetMessage());
        }
    }
    if (removed > 0)
        LOG_INFO("UpdatesManager: " << removed << " entries that are no usage mark went from " << usageDirectory);
}

void ContentCleanUp::Delete(int folder, QByteArray const& name, char const* kind, QString const& shown)
{
    LOG_INFO("UpdatesManager: Deleting outdated " << kind << " directory: " << shown);
    for (int walk = 1;; ++walk)
    {
        try
        {
            if (!System::IO::RemoveEntryUnlessStopped(folder, name, shown, Bounds()))
                LOG_INFO("UpdatesManager: " << (isStopped_() ? "The stop came" : "The start's share ran out")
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
