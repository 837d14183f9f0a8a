/*
 * Asks the update server whether it offers items that this installation lacks.
 * Invoker_CheckForUpdate sets the address and query, builds a view of what is installed or waiting
 * to be, fetches the catalogue (or takes it from the cache when the server's tag is unchanged),
 * loads it into remoteRegistry_ and sorts the new ids into hidden and regular ones, which decide
 * the result. Cancelling is asked about between the steps and handed down into the downloads and
 * the load. The registry is used under syncRoot_, since the getters may be called from other
 * threads.
 */
#include "Service/Update/Private/UpdateDownloader.h"

#include "Basis/Network/EnumNames.h"
#include "Basis/System/HttpUtils.h"
#include "Basis/System/IO/Directory.h"
#include "Basis/System/IO/File.h"
#include "Basis/System/IO/IOException.h"
#include "Basis/System/IO/Path.h"
#include "Basis/System/Logger.h"
#include "Service/ServerConfiguration.h"
#include "Service/ServiceSettings.h"
#include "Service/Update/Private/CatalogueCache.h"
#include "Service/Update/Private/UpdateHelper.h"

#include <QRegularExpression>
#include <limits>

namespace Zorv {
namespace Update {
namespace Private {

using System::CriticalSectionLock;
using System::HttpException;
using System::HttpTooLargeException;
using System::HttpUtils;
using System::IO::IOException;
using System::IO::Path;

namespace {

char const* const checkResultNames[] = {"UPDATE_CHECK_RESULT_Canceled",
                                        "UPDATE_CHECK_RESULT_Failed",
                                        "UPDATE_CHECK_RESULT_NoUpdate",
                                        "UPDATE_CHECK_RESULT_UpdateAvailableOnlyHidden",
                                        "UPDATE_CHECK_RESULT_UpdateAvailableOnlyRegular",
                                        "UPDATE_CHECK_RESULT_UpdateAvailableBoth"};

char const* const downloadTypeNames[] = {"UPDATE_DOWNLOAD_TYPE_OnlyHidden", "UPDATE_DOWNLOAD_TYPE_OnlyRegular",
                                         "UPDATE_DOWNLOAD_TYPE_Both"};

char const* const downloadResultNames[] = {"UPDATE_DOWNLOAD_RESULT_Canceled", "UPDATE_DOWNLOAD_RESULT_Failed",
                                           "UPDATE_DOWNLOAD_RESULT_SetupFileCorrupted",
                                           "UPDATE_DOWNLOAD_RESULT_Success"};

QString const CATALOGUE_NAME = QStringLiteral("index2.xml");
QString const META_SUFFIX = QStringLiteral(".meta");
QString const TAG_PREFIX = QStringLiteral("md5=");

// The update server's folder for the update path; the unset value is the plain folder.
QString BuildUpdateUrl()
{
    // Path id 12 gives the folder "VLT12d"; the largest uint32_t means unset and gives "VLT". The
    // folder is appended directly, so the server's address has to end with "/".
    uint32_t const pathId = ServiceSettings::GetUpdatePathID();
    QString const folder = pathId == std::numeric_limits<uint32_t>::max() ? QStringLiteral("VLT")
                                                                          : "VLT" + QString::number(pathId) + "d";
    return ServerConfiguration::GetUpdateServerUrl() + folder + "/";
}

// The first line starting "md5=" (any case) carries the tag; none: empty.
QString ReadTag(QString const& meta)
{
    for (QString const& line : meta.split(QRegularExpression("[\r\n]"), Qt::SkipEmptyParts))
    {
        // "MD5= abc " gives "abc". A line with a blank before the prefix does not count, and a
        // first match with nothing after it gives an empty tag, which is treated like none.
        if (line.startsWith(TAG_PREFIX, Qt::CaseInsensitive))
            return line.mid(TAG_PREFIX.size()).trimmed();
    }
    return QString();
}

// Reads a registry file; a missing or unreadable one is logged and loads empty.
UpdateRegistry ReadRegistryFile(QString const& path)
{
    QString text;
    try
    {
        text = System::IO::File::ReadAllText(path);
    }
    catch (IOException const& error)
    {
        LOG_WARN("UpdateDownloader: " << error.GetMessage());
    }
    // After a failed read the text is still empty, so the caller gets a registry to merge from and
    // needs no error path.
    UpdateRegistry registry;
    registry.LoadXml(text, false);
    return registry;
}

} // namespace

QString UPDATE_CHECK_RESULT_ToString(UPDATE_CHECK_RESULT result)
{
    return Network::Private::StrictName(checkResultNames, result);
}

QString UPDATE_DOWNLOAD_TYPE_ToString(UPDATE_DOWNLOAD_TYPE type)
{
    return Network::Private::StrictName(downloadTypeNames, type);
}

QString UPDATE_DOWNLOAD_RESULT_ToString(UPDATE_DOWNLOAD_RESULT result)
{
    return Network::Private::StrictName(downloadResultNames, result);
}

UpdateDownloader::UpdateDownloader(System::Delegate<bool()> const& cancelPendingQuery,
                                   System::Delegate<void(int)> const& downloadProgressSink,
                                   ConstraintConfiguration const& constraintConfiguration)
    : cancelPendingQuery_(cancelPendingQuery),
      downloadProgressSink_(downloadProgressSink),
      constraintConfiguration_(constraintConfiguration)
{
}

bool UpdateDownloader::IsCancelPending() const
{
    // Without a query set, nothing is ever cancelled.
    return !cancelPendingQuery_.IsEmpty() && cancelPendingQuery_();
}

System::Delegate<bool()> UpdateDownloader::CancelQuery() const
{
    // The delegate holds this object's address, so it must not be called after the downloader is
    // gone.
    return System::Delegate<bool()>([this] { return IsCancelPending(); });
}

void UpdateDownloader::SetDownloadUpdateProgress(int progress) const
{
    if (!downloadProgressSink_.IsEmpty())
        downloadProgressSink_(progress);
}

void UpdateDownloader::CleanSetupDirectory()
{
    LOG_INFO("UpdateDownloader::CleanSetupDirectory()");
    // Both settings are reset before the delete, so that a stop halfway through leaves no setting
    // naming a file that may already be gone. With the permission withdrawn, later checks do not
    // clean again until it is granted anew.
    ServiceSettings::SetUpdateFileName(QString());
    ServiceSettings::SetDownloadFolderCleanAllowed(false);
    try
    {
        System::IO::Directory::SafeDelete(UpdateHelper::GetDownloadUpdatePath(), QString());
    }
    catch (IOException const& error)
    {
        LOG_ERROR("UpdateDownloader: Cannot delete setup directory: " << error.GetMessage());
    }
}

QString UpdateDownloader::GetEntryAction() const
{
    CriticalSectionLock guard(syncRoot_);
    return remoteRegistry_.GetEntryAction();
}

QStringList UpdateDownloader::GetSignedDownloadedFiles() const
{
    CriticalSectionLock guard(syncRoot_);
    QStringList files;
    for (QString const& id : downloadIds_)
    {
        // Only packages and updaters are listed; content items are left out.
        ITEM_TYPE const type = remoteRegistry_.GetItemType(id);
        if (type == ITEM_TYPE_Package || type == ITEM_TYPE_Updater)
            files << UpdateHelper::ConstructLocalPath(UpdateHelper::GetDownloadUpdatePath(),
                                                      remoteRegistry_.GetItemPath(id));
    }
    return files;
}

QList<WaitingSetup::File> UpdateDownloader::GetDownloadSet() const
{
    CriticalSectionLock guard(syncRoot_);
    QList<WaitingSetup::File> files;
    for (QString const& id : downloadIds_)
    {
        ITEM_TYPE const type = remoteRegistry_.GetItemType(id);
        // The relative local part goes into the set, while the look at the file itself below needs
        // the full path in the download folder.
        QString const path = UpdateHelper::GetLocalPart(remoteRegistry_.GetItemPath(id));
        // An item without a path has no file of its own.
        if ((type == ITEM_TYPE_Package || type == ITEM_TYPE_Updater) && !path.isEmpty())
            files.append({path, remoteRegistry_.GetItemMd5(id),
                          WaitingSetup::Seen(UpdateHelper::ConstructLocalPath(UpdateHelper::GetDownloadUpdatePath(),
                                                                              remoteRegistry_.GetItemPath(id)),
                                             verifiedSinceNs_)});
    }
    return files;
}

UPDATE_CHECK_RESULT UpdateDownloader::Invoker_CheckForUpdate(QString const& updateType,
                                                             QString const& targetingParameters,
                                                             UpdateItemsCount& itemsCount)
{
    LOG_INFO("UpdateDownloader::Invoker_CheckForUpdate(updateType = " << updateType << ")");
    // Reset before anything can fail, so that every early return leaves counts of zero rather than
    // those of an earlier check.
    itemsCount = UpdateItemsCount();
    updateUrl_ = BuildUpdateUrl();
    // What the service installs comes over https only, as reports and
    // diagnostics go; item addresses are held to it when the catalogue loads.
    if (!HttpUtils::IsHttpsUrl(updateUrl_))
    {
        LOG_ERROR("UpdateDownloader: Refused an update address that is not https: " << updateUrl_);
        return UPDATE_CHECK_RESULT_Failed;
    }
    // "a=1" and type "x" give "a=1&update_type=x"; without targeting parameters it is
    // "update_type=x". This and updateUrl_ must be set before FetchCatalogue, which builds its
    // addresses from them.
    urlParameters_ = (targetingParameters.isEmpty() ? QString() : targetingParameters + "&") + "update_type=" +
                     updateType;
    UpdateRegistry const localView = BuildLocalView();
    if (IsCancelPending())
        return UPDATE_CHECK_RESULT_Canceled;
    FetchedCatalogue const fetched = FetchCatalogue();
    // A null body means that the fetch failed, an empty one that the catalogue is empty. A
    // cancelled download ends as a failure too, so the query is asked again to tell the two apart.
    if (fetched.body.isNull())
        return IsCancelPending() ? UPDATE_CHECK_RESULT_Canceled : UPDATE_CHECK_RESULT_Failed;
    if (IsCancelPending())
        return UPDATE_CHECK_RESULT_Canceled;
    QString const catalogue = QString::fromUtf8(fetched.body);
    // A catalogue from the cache is loaded and compared like a fresh one, since what is installed
    // may have changed since it was stored.
    if (!LoadCatalogue(catalogue))
        return IsCancelPending() ? UPDATE_CHECK_RESULT_Canceled : UPDATE_CHECK_RESULT_Failed;
    // No bytes is what a cut connection or a proxy sends as well: a server
    // that withdraws every item sends a registry that names none.
    if (!catalogue.isEmpty())
        ForgetUncataloguedItems();
    if (IsCancelPending())
        return UPDATE_CHECK_RESULT_Canceled;
    SplitNewItems(localView, itemsCount);
    return ReportNewItems(fetched);
}

UpdateRegistry UpdateDownloader::BuildLocalView()
{
    UpdateRegistry localView;
    localView.LoadXml(UpdateHelper::ReadLocalRegistryText("UpdateDownloader"), false);
    // Updates already downloaded and waiting for the service's start or for a setup are merged
    // over the installed items, so that they are not offered a second time.
    for (QString const& root :
         {UpdateHelper::GetPendingInstallOnServiceStartPath(), UpdateHelper::GetPendingInstallOnSetupPath()})
    {
        for (QString const& name : UpdateHelper::GetOrderedSubPathsList(root))
        {
            UpdateRegistry const pending =
                ReadRegistryFile(Path::Combine(Path::Combine(root, name), UpdateHelper::GetPendingInstallFileName()));
            // No lists are passed for new and changed ids, because only the merged result matters
            // here. A folder whose registry cannot be read adds nothing.
            localView.Merge(pending, pending.GetAllIds(), nullptr, nullptr);
        }
    }
    return localView;
}

System::HttpLimits UpdateDownloader::Limits(long long maxBytes) const
{
    System::HttpLimits limits;
    limits.maxBytes = maxBytes;
    // Lets a running transfer be cancelled, not just the pause between two steps.
    limits.isCanceled = CancelQuery();
    limits.readBudget = readBudget_;
    return limits;
}

UpdateDownloader::FetchedCatalogue UpdateDownloader::FetchCatalogue() const
{
    // These two follow the request being made, so that the handler for an oversized answer can
    // name the right one and its limit. They stand outside the try block to be visible there.
    char const* what = "the tag file";
    long long cap = MAX_META_BYTES;
    FetchedCatalogue fetched;
    try
    {
        CatalogueCache const cache;
        QString const query = QuerySuffix();
        // The small tag file is fetched first, as its tag may spare the download of the catalogue.
        // If this request fails, the whole check fails and the catalogue is not tried.
        fetched.tag = ReadTag(HttpUtils::DownloadToString(updateUrl_ + CATALOGUE_NAME + META_SUFFIX + query,
                                                          System::HttpTimeouts::Default, Limits(cap)));
        // The equal tag decides; an empty text is fetched again.
        if (!fetched.tag.isEmpty() && fetched.tag == cache.GetTag())
            fetched.body = cache.ReadText();
        // True only when the tags matched and the cache gave some text. Without a tag, or with an
        // empty cached text, the catalogue is downloaded. ReportNewItems reads this flag to avoid
        // storing again what came from the cache.
        fetched.cached = !fetched.body.isEmpty();
        what = "the catalogue";
        cap = MAX_CATALOGUE_BYTES;
        if (!fetched.cached)
            fetched.body = HttpUtils::DownloadToBytes(updateUrl_ + CATALOGUE_NAME + query,
                                                      System::HttpTimeouts::Default, Limits(cap));
        // Null stands for a failure: an empty body is an empty catalogue.
        if (fetched.body.isNull())
            fetched.body = QByteArray("");
        return fetched;
    }
    catch (HttpTooLargeException const&)
    {
        LOG_ERROR("UpdateDownloader: Checking for updates failed: " << what << " is larger than " << cap
                                                                    << " bytes");
        // A fresh object has a null body, which the caller reads as failure; returning fetched
        // could pass on a tag without its catalogue.
        return FetchedCatalogue();
    }
    catch (HttpException const& error)
    {
        LOG_INFO("UpdateDownloader: Checking for updates failed: " << error.GetMessage());
        return FetchedCatalogue();
    }
}

bool UpdateDownloader::LoadCatalogue(QString const& catalogue)
{
    // Held for the whole load, so that the getters wait for its end instead of reading a
    // half-filled registry.
    CriticalSectionLock guard(syncRoot_);
    remoteRegistry_.SetConstraintConfiguration(constraintConfiguration_.GetSets());
    bool const loaded = remoteRegistry_.LoadXml(catalogue, true, CancelQuery());
    // The load also returns false when it was cancelled, which is no broken file and is not logged
    // as one.
    if (!loaded && !IsCancelPending())
        LOG_ERROR("UpdateDownloader: Checking for updates failed: remote xml file is broken");
    return loaded;
}

void UpdateDownloader::SplitNewItems(UpdateRegistry const& localView, UpdateItemsCount& itemsCount)
{
    // Emptied first, as ids left from an earlier check would change the result of this one.
    hiddenIds_.clear();
    regularIds_.clear();
    CriticalSectionLock guard(syncRoot_);
    // CountItem takes syncRoot_ again while it is held here, so the lock has to be one that the
    // same thread may take twice.
    for (QString const& id : localView.GetIdsToUpdate(remoteRegistry_))
    {
        (remoteRegistry_.IsItemHiddenUpdate(id) ? hiddenIds_ : regularIds_).append(id);
        CountItem(id, itemsCount);
    }
}

void UpdateDownloader::CountItem(QString const& id, UpdateItemsCount& itemsCount) const
{
    CriticalSectionLock guard(syncRoot_);
    bool const hidden = remoteRegistry_.IsItemHiddenUpdate(id);
    switch (remoteRegistry_.GetItemType(id))
    {
    case ITEM_TYPE_Package:
        ++(hidden ? itemsCount.hiddenPackageCount : itemsCount.regularPackageCount);
        break;
    case ITEM_TYPE_Content:
        ++(hidden ? itemsCount.hiddenContentCount : itemsCount.regularContentCount);
        break;
    // Other types, updaters among them, are not counted but stay in the id lists. A single regular
    // updater therefore gives UpdateAvailableOnlyRegular with all counts at zero.
    default:
        break;
    }
}

UPDATE_CHECK_RESULT UpdateDownloader::ReportNewItems(FetchedCatalogue const& fetched)
{
    // The catalogue is stored only when it offers nothing new, and only with a tag, since without
    // one a later check could not match it. While items are on offer, the cache keeps what it had.
    if (hiddenIds_.isEmpty() && regularIds_.isEmpty())
    {
        // A check answered from the cache leaves it as it is.
        if (!fetched.tag.isEmpty() && !fetched.cached)
            CatalogueCache::Store(fetched.tag, fetched.body);
        // With nothing new on offer, the downloaded setup files can go, if the setting permits it.
        if (ServiceSettings::IsDownloadFolderCleanAllowed())
            CleanSetupDirectory();
        return UPDATE_CHECK_RESULT_NoUpdate;
    }
    if (hiddenIds_.isEmpty())
    {
        LOG_INFO("UpdateDownloader: Found new items only for regular install on the update server: "
                 << regularIds_.join("; "));
        return UPDATE_CHECK_RESULT_UpdateAvailableOnlyRegular;
    }
    if (regularIds_.isEmpty())
    {
        LOG_INFO("UpdateDownloader: Found new items only for hidden install on the update server: "
                 << hiddenIds_.join("; "));
        return UPDATE_CHECK_RESULT_UpdateAvailableOnlyHidden;
    }
    LOG_INFO("UpdateDownloader: Found new items on the update server: ");
    LOG_INFO("UpdateDownloader: IDs for hidden install: " << hiddenIds_.join("; "));
    LOG_INFO("UpdateDownloader: IDs for regular install: " << regularIds_.join("; "));
    return UPDATE_CHECK_RESULT_UpdateAvailableBoth;
}

QString UpdateDownloader::QuerySuffix() const
{
    // The tag file and the catalogue are requested with the same suffix, so the server sees the
    // same parameters for both.
    return urlParameters_.isEmpty() ? QString() : "?" + urlParameters_;
}

} // namespace Private
} // namespace Update
} // namespace Zorv
