#include "Service/Update/Private/UpdateDownloader.h"

#include "Basis/System/IO/File.h"
#include "Basis/System/IO/IOException.h"
#include "Basis/System/IO/Path.h"
#include "Basis/System/Logger.h"
#include "Service/ServiceSettings.h"
#include "Service/Update/Private/UpdateHelper.h"
#include "Service/Update/Private/WaitingSetup.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace Zorv {
namespace Update {
namespace Private {

using System::CriticalSectionLock;
using System::IO::IOException;

namespace {

// A regular file is there, not a link: what a record's id stands for.
bool IsPartFile(QString const& path)
{
    QFileInfo const info(path);
    return info.isFile() && !info.isSymLink();
}

} // namespace

QString UpdateDownloader::RecordPath()
{
    return System::IO::Path::Combine(UpdateHelper::GetDownloadUpdatePath(),
                                     UpdateHelper::GetLocalUpdateItemsFileName());
}

DownloadFolder UpdateDownloader::PartFiles(std::function<bool()> const& isStopped)
{
    return DownloadFolder(UpdateHelper::GetDownloadUpdatePath(), RecordPath(), isStopped);
}

DownloadFolder UpdateDownloader::PartFiles() const
{
    return PartFiles([this] { return IsCancelPending(); });
}

void UpdateDownloader::RemoveUnrecordedFiles(std::function<bool()> const& isStopped)
{
    UpdateRegistry recorded;
    recorded.LoadXml(QString(), false);
    if (QFile::exists(RecordPath()))
    {
        try
        {
            recorded.LoadXml(System::IO::File::ReadAllText(RecordPath()), false);
        }
        catch (IOException const& error)
        {
            LOG_WARN("UpdateDownloader: " << error.GetMessage());
        }
    }
    DownloadFolder const folder = PartFiles(isStopped);
    DownloadFolder::Listing listing = folder.List();
    QSet<QString> kept = folder.LocalPathsOf(recorded);
    // The record holds no updater: the waiting setup's set names them.
    for (QString const& path : WaitingSetup::Files().keys())
        kept << path;
    int const removed = folder.RemoveAllBut(listing, kept);
    if (removed > 0)
        LOG_INFO("UpdateDownloader: Removed " << removed << " part files of items the download record does not know");
    int const leftovers = folder.RemoveLeftovers(listing);
    if (leftovers > 0)
        LOG_INFO("UpdateDownloader: Removed about " << leftovers
                                                    << " entries of the download folder that hold no part file");
    if (!listing.IsComplete())
        LOG_INFO("UpdateDownloader: The download folder holds more than one start's walk: the rest waits");
}

void UpdateDownloader::LoadLocalUpdateItems()
{
    localUpdateItems_.LoadXml(QString(), false);
    try
    {
        localUpdateItems_.LoadXml(System::IO::File::ReadAllText(RecordPath()), false);
    }
    catch (IOException const&)
    {
        // Nothing recorded: every file on disk is fetched afresh.
    }
}

bool UpdateDownloader::PrepareRecord()
{
    recordedAfresh_.clear();
    UpdateRegistry catalogue;
    {
        CriticalSectionLock guard(syncRoot_);
        catalogue = remoteRegistry_;
    }
    DownloadFolder const folder = PartFiles();
    listed_ = folder.List();
    StopOfferingRewrittenSetup(catalogue);
    QStringList const afresh = StartAfresh(catalogue);
    localUpdateItems_.Merge(catalogue, afresh, nullptr, nullptr);
    keptPaths_ = folder.LocalPathsOf(catalogue) + folder.LocalPathsOf(localUpdateItems_);
    for (QString const& path : WaitingSetup::Files().keys())
        keptPaths_ << path;
    if (!afresh.isEmpty() && !WriteRecord())
        return false;
    recordedAfresh_ = QSet<QString>(afresh.begin(), afresh.end());
    return true;
}

void UpdateDownloader::StopOfferingRewrittenSetup(UpdateRegistry const& catalogue) const
{
    QHash<QString, QString> const waiting = WaitingSetup::Files();
    if (waiting.isEmpty())
        return;
    for (QString const& id : downloadIds_)
    {
        if (waiting.contains(QDir::cleanPath(
                UpdateHelper::ConstructLocalPath(UpdateHelper::GetDownloadUpdatePath(), catalogue.GetItemPath(id)))))
        {
            LOG_INFO("UpdateDownloader: The item " << id << " is downloaded to a file of the waiting setup: the setup "
                                                           "is not offered until a download completes it");
            ServiceSettings::SetUpdateFileName(QString());
            return;
        }
    }
}

void UpdateDownloader::ForgetUncataloguedItems()
{
    LoadLocalUpdateItems();
    UpdateRegistry catalogue;
    {
        CriticalSectionLock guard(syncRoot_);
        catalogue = remoteRegistry_;
    }
    DownloadFolder const folder = PartFiles();
    QSet<QString> const catalogued = folder.LocalPathsOf(catalogue);
    QHash<QString, QString> const waiting = WaitingSetup::Files();
    QStringList const cataloguedIds = catalogue.GetAllIds();
    QSet<QString> const named(cataloguedIds.begin(), cataloguedIds.end());
    QMap<QString, QString> pathsById;
    QSet<QString> parts;
    for (QString const& id : localUpdateItems_.GetAllIds())
    {
        if (named.contains(id))
            continue;
        QString const path = QDir::cleanPath(
            UpdateHelper::ConstructLocalPath(UpdateHelper::GetDownloadUpdatePath(), localUpdateItems_.GetItemPath(id)));
        // The waiting setup's files stay, and so do the ids it was verified with.
        auto const waitingFile = waiting.constFind(path);
        if (waitingFile != waiting.constEnd() &&
            (waitingFile->isEmpty() ||
             waitingFile->compare(localUpdateItems_.GetItemMd5(id), Qt::CaseInsensitive) == 0))
            continue;
        pathsById.insert(id, path);
        // A path the catalogue names holds that item's part, a waiting setup's file is its own, and the
        // record's own place holds no part at all: the file stays, this id goes.
        if (!catalogued.contains(path) && waitingFile == waiting.constEnd() && path != QDir::cleanPath(RecordPath()))
            parts << path;
    }
    // Walked only when there is something to remove: most checks name every recorded item.
    DownloadFolder::Listing listing;
    if (!parts.isEmpty())
        listing = folder.List();
    int const removed = folder.Remove(listing, parts);
    if (removed > 0)
        LOG_INFO("UpdateDownloader: Removed " << removed << " part files of items the catalogue no longer names");
    QStringList forgotten;
    for (auto entry = pathsById.cbegin(); entry != pathsById.cend(); ++entry)
    {
        // An id stays for as long as its file does (one that could not be removed, for instance).
        if (!parts.contains(entry.value()) || !IsPartFile(entry.value()))
            forgotten << entry.key();
    }
    if (forgotten.isEmpty())
        return;
    localUpdateItems_.RemoveItems(forgotten);
    WriteRecord();
}

QStringList UpdateDownloader::StartAfresh(UpdateRegistry const& catalogue)
{
    QMap<QString, QString> filesById;
    QSet<QString> others;
    for (QString const& id : downloadIds_)
    {
        QString const file = QDir::cleanPath(
            UpdateHelper::ConstructLocalPath(UpdateHelper::GetDownloadUpdatePath(), catalogue.GetItemPath(id)));
        // Refused at its turn: nothing of it is recorded.
        if (file == QDir::cleanPath(RecordPath()))
            continue;
        QString const recorded = localUpdateItems_.GetItemMd5(id);
        bool const exists = QFile::exists(file);
        // A part of the item offered is resumed at its turn.
        if (exists && !recorded.isEmpty() && recorded.compare(catalogue.GetItemMd5(id), Qt::CaseInsensitive) == 0)
            continue;
        filesById.insert(id, file);
        if (exists)
            others << file;
    }
    PartFiles().Remove(listed_, others);
    QStringList afresh;
    for (QString const& id : downloadIds_)
    {
        // What is still there (a folder, say) takes the fresh start of its own at its turn.
        if (filesById.contains(id) && !QFile::exists(filesById.value(id)))
            afresh << id;
    }
    return afresh;
}

bool UpdateDownloader::WriteRecord()
{
    if (localUpdateItems_.GetItemsCount() > UpdateRegistry::MAX_ITEMS)
    {
        LOG_ERROR("UpdateDownloader: Downloading update failed: the download record would hold "
                  << localUpdateItems_.GetItemsCount() << " items, more than the " << UpdateRegistry::MAX_ITEMS
                  << " its reader takes");
        return false;
    }
    try
    {
        // With each item's path: the next start keeps the part files it names.
        System::IO::File::WriteAllText(RecordPath(), localUpdateItems_.ToXml(true, 4), false);
        return true;
    }
    catch (IOException const& error)
    {
        LOG_ERROR("UpdateDownloader: Downloading update failed: " << error.GetMessage());
        return false;
    }
}

} // namespace Private
} // namespace Update
} // namespace Zorv
