/*
 * Fetches the hidden and regular items chosen for a download and accepts them as one set when
 * every file matches its md5 and the packages and updaters also their signature. A run keeps a
 * fixed order: sum the declared sizes, make the folder and load the local items, prepare the
 * record, transfer the files one by one, then check the set. A file is resumed or started afresh,
 * and both ways pass through RunTransfer, which turns HTTP and IO exceptions into outcomes. A
 * cancel has no outcome of its own there: a cut transfer counts as done and a cut check as false,
 * so callers ask IsCancelPending afterwards. syncRoot_ covers short reads of the catalogue and is
 * let go before transfers and hashing.
 */
#include "Service/Update/Private/UpdateDownloader.h"

#include "Basis/Plugin/InterfaceProvider.h"
#include "Basis/Security/SecurityConfiguration.h"
#include "Basis/Security/SecurityUtils.h"
#include "Basis/System/Environment.h"
#include "Basis/System/HttpUtils.h"
#include "Basis/System/Folders.h"
#include "Basis/System/IO/IOException.h"
#include "Basis/System/Logger.h"
#include "Basis/System/SystemError.h"
#include "Service/ContentStep.h"
#include "Service/ServiceFolders.h"
#include "Service/Update/Private/UpdateHelper.h"

#include <QDir>
#include <QFile>
#include <algorithm>
#include <cerrno>

namespace Zorv {
namespace Update {
namespace Private {

using System::CriticalSectionLock;
using System::HttpBudgetException;
using System::HttpCanceledException;
using System::HttpException;
using System::HttpFramingException;
using System::HttpTooLargeException;
using System::HttpUtils;
using System::IO::IOException;

namespace {

// Lets the agent show the full bar before the install question replaces it.
uint32_t const FULL_PROGRESS_PAUSE_MS = 500;
// How often that pause looks at the cancel: a stop waits for the download's return.
int const PAUSE_SLICE_MS = 50;

// What the server sent past a cap or against HTTP's framing is no part of the file.
void RemoveRefused(QString const& file)
{
    // A transfer can be refused before it has written anything, so a missing file is no error
    // here.
    if (QFile::exists(file) && !QFile::remove(file))
        LOG_ERROR("UpdateDownloader: Cannot remove the refused file " << file);
}

// Null when the stop ended the read: the bytes read so far say nothing of the file.
QString Md5OfFile(QString const& file, System::Delegate<bool()> const& isCanceled)
{
    QByteArray const digest = Security::SecurityUtils::CalculateHashForFile(file, QCryptographicHash::Md5, isCanceled);
    // An empty digest becomes a null string, which matches no 32-digit md5. A caller that must
    // tell a stop from a mismatch therefore asks IsCancelPending as well.
    return digest.isEmpty() ? QString() : QString::fromLatin1(digest.toHex());
}

// The download's read budget, for the exchanges of one run alone.
class BudgetOfRun
{
public:
    // The slot points into this object, so it must stay where it was built; that is why copying is
    // deleted.
    BudgetOfRun(System::HttpReadBudget*& slot, long long bytes) : slot_(slot), budget_(bytes) { slot_ = &budget_; }
    // Runs on every way out of the download, early returns and exceptions included, so the slot is
    // not left pointing at a dead budget.
    ~BudgetOfRun() { slot_ = nullptr; }
    BudgetOfRun(BudgetOfRun const&) = delete;
    BudgetOfRun& operator=(BudgetOfRun const&) = delete;

private:
    System::HttpReadBudget*& slot_;
    System::HttpReadBudget budget_;
};

} // namespace

void UpdateDownloader::SetCaps(long long fileBytes, long long folderBytes, int folderEntries)
{
    // The caps are read afresh in MakeRoomFor, so new values count from the next file on.
    fileCap_ = fileBytes;
    folderCap_ = folderBytes;
    folderEntriesCap_ = folderEntries;
}

UPDATE_DOWNLOAD_RESULT UpdateDownloader::Invoker_DownloadUpdate(UPDATE_DOWNLOAD_TYPE downloadType,
                                                                UpdateItemsCount& itemsCount)
{
    LOG_INFO("UpdateDownloader::Invoker_DownloadUpdate(downloadType = " << UPDATE_DOWNLOAD_TYPE_ToString(downloadType)
                                                                        << ")");
    // Zeroed first and filled at the very end: a canceled or failed download reports no items.
    itemsCount = UpdateItemsCount();
    downloadIds_.clear();
    // Each test names the type that leaves a list out, so Both passes the two of them. Hidden ids
    // come first and are thus transferred and checked first.
    if (downloadType != UPDATE_DOWNLOAD_TYPE_OnlyRegular)
        downloadIds_ += hiddenIds_;
    if (downloadType != UPDATE_DOWNLOAD_TYPE_OnlyHidden)
        downloadIds_ += regularIds_;
    // Nothing to fetch is a failure, not an empty success: OnlyRegular after a check that found
    // hidden items alone ends here.
    if (downloadIds_.isEmpty())
        return UPDATE_DOWNLOAD_RESULT_Failed;
    // Built before the sizing, so the size requests and the transfers draw on one allowance; it
    // lives until this method returns.
    BudgetOfRun const budget(readBudget_, readBudgetBytes_);
    UPDATE_DOWNLOAD_RESULT const sized = SizeDownload();
    if (sized != UPDATE_DOWNLOAD_RESULT_Success)
        return sized;
    // Set to zero together with the new total from SizeDownload, or the bar would start with the
    // last download's bytes.
    downloadedBytes_ = 0;
    // First: once the folder is made and kept, the record's read looks up no
    // name of the data folder.
    bool const folderMade = MakeDownloadFolder();
    LoadLocalUpdateItems();
    if (!folderMade)
        return UPDATE_DOWNLOAD_RESULT_Failed;
    // The record comes before the transfers: bytes on disk that it does not name could not be
    // resumed by a later download. If it cannot be written, nothing is fetched.
    UPDATE_DOWNLOAD_RESULT const transferred = PrepareRecord() ? TransferFiles() : UPDATE_DOWNLOAD_RESULT_Failed;
    // The listing serves this download's transfers alone.
    listed_ = DownloadFolder::Listing();
    // Neither a failed nor a canceled transfer cleans the directory: finished files and parts stay
    // for the next download.
    if (transferred != UPDATE_DOWNLOAD_RESULT_Success)
        return transferred;
    // Taken before the first file is hashed, so that a change made to a file while the check runs
    // falls after this time and not before it.
    verifiedSinceNs_ = WaitingSetup::NowNs();
    // False means a mismatch or a stop. The stop must be ruled out first, because a mismatch
    // deletes the whole directory and a canceled download would lose files that may be whole.
    if (!Invoker_CheckFilesList(UpdateHelper::GetDownloadUpdatePath()))
    {
        if (IsCancelPending())
            return UPDATE_DOWNLOAD_RESULT_Canceled;
        LOG_ERROR("UpdateDownloader: Downloading update failed: Fileset is corrupted after downloading all files");
        CleanSetupDirectory();
        return UPDATE_DOWNLOAD_RESULT_SetupFileCorrupted;
    }
    // A download of hidden items alone returns at once; the pause is for runs that may hold
    // regular items.
    if (downloadType != UPDATE_DOWNLOAD_TYPE_OnlyHidden)
        PauseOnFullProgress();
    for (QString const& id : downloadIds_)
        CountItem(id, itemsCount);
    return UPDATE_DOWNLOAD_RESULT_Success;
}

// The agent runs a setup there by the name it is given; nobody else lists it.
// Its look-up, and its make at the first download, are calls in the data
// folder, which others may list.
bool UpdateDownloader::MakeDownloadFolder()
{
    ContentStep const step("making the download folder");
    uid_t owner = 0;
    if (!System::MakeFolderWithMode(UpdateHelper::GetDownloadUpdatePath(), System::NamedOnlyFolderMode, &owner))
    {
        // Saved at once, since the calls that build the log line may change errno.
        int const error = errno;
        LOG_ERROR("Cannot create a directory to download update to: " << UpdateHelper::GetDownloadUpdatePath() << ": "
                                                                      << System::SystemErrorText(error));
        return false;
    }
    ServiceFolders::Keep(UpdateHelper::GetDownloadUpdatePath());
    return true;
}

// The files are whole and verified: a cancel or the stop cuts only the pause.
void UpdateDownloader::PauseOnFullProgress() const
{
    // The pause is ten slices of 50 ms at full length, and a cancel is noticed after about one
    // slice.
    uint32_t const start = System::Environment::GetTickCount();
    while (!IsCancelPending() && System::Environment::GetTickCount() - start < FULL_PROGRESS_PAUSE_MS)
        System::Environment::Sleep(PAUSE_SLICE_MS);
}

QString UpdateDownloader::ItemUrl(QString const& id) const
{
    // Takes the lock itself, so callers ask for the address before they take their own guard. The
    // base address and the item's path are read under the same lock.
    CriticalSectionLock guard(syncRoot_);
    return UpdateHelper::ConstructUrl(updateUrl_, remoteRegistry_.GetItemPath(id)) + QuerySuffix();
}

UPDATE_DOWNLOAD_RESULT UpdateDownloader::SizeDownload()
{
    // A total of zero is accepted: when the server declares no sizes the download still runs, and
    // ReportProgress handles the missing total.
    totalBytes_ = 0;
    try
    {
        // A negative size adds nothing instead of lowering the sum: answers of 10, -1 and 30 give
        // 40.
        for (QString const& id : downloadIds_)
        {
            // Sizing only sums what the server declares; the transfer holds each file to its cap and names it.
            totalBytes_ += std::max(0LL, HttpUtils::GetFileSize(ItemUrl(id), System::HttpTimeouts::Default,
                                                                Limits(System::HttpLimits::DefaultMaxFileBytes)));
            // Catches a cancel that arrives between two requests; one that cuts a request arrives
            // as the exception below.
            if (IsCancelPending())
                return UPDATE_DOWNLOAD_RESULT_Canceled;
        }
    }
    catch (HttpCanceledException const&)
    {
        // The handlers are tried in order, so the one for HttpException has to stay last: it would
        // take any of the others that derives from it.
        return UPDATE_DOWNLOAD_RESULT_Canceled;
    }
    catch (HttpBudgetException const&)
    {
        LogBudgetSpent();
        return UPDATE_DOWNLOAD_RESULT_Failed;
    }
    catch (HttpException const& error)
    {
        LOG_INFO("UpdateDownloader: Downloading update failed: " << error.GetMessage());
        return UPDATE_DOWNLOAD_RESULT_Failed;
    }
    return UPDATE_DOWNLOAD_RESULT_Success;
}

void UpdateDownloader::LogBudgetSpent() const
{
    // Reads through readBudget_, so it may be called only while a BudgetOfRun is alive, as in the
    // handlers of the sizing and the transfers.
    LOG_ERROR("UpdateDownloader: Downloading update failed: the server's answers would pass the download's read "
              "budget of "
              << readBudget_->GetBytes() << " bytes (" << readBudget_->GetRead()
              << " read); the files and the record stay for the next download");
}

UPDATE_DOWNLOAD_RESULT UpdateDownloader::TransferFiles()
{
    // The one extra fetch is granted per download, so marks of an earlier run must not count.
    fetchedAgain_.clear();
    for (int i = 0; i < downloadIds_.size(); ++i)
    {
        // Progress is added as the difference to this value; left at the previous file's size, the
        // first report would subtract that file's bytes from the sum.
        currentFileBytes_ = 0;
        // A file that was already complete and one just transferred count alike. The first failure
        // ends the run, and the files before it stay on disk.
        if (Invoker_DownloadFile(downloadIds_.at(i), false) == DOWNLOAD_OUTCOME_Failed)
            return UPDATE_DOWNLOAD_RESULT_Failed;
        ReportProgress(i == downloadIds_.size() - 1);
        // This is where a cut transfer is told from a finished one, since RunTransfer reports both
        // as Transferred. Without it a cancel in one file would go on to the next.
        if (IsCancelPending())
            return UPDATE_DOWNLOAD_RESULT_Canceled;
    }
    return UPDATE_DOWNLOAD_RESULT_Success;
}

// Chooses between resuming and starting afresh. With restart set the resume branch is skipped, so
// the call to itself goes one level deep and no further.
UpdateDownloader::DOWNLOAD_OUTCOME UpdateDownloader::Invoker_DownloadFile(QString const& id, bool restart)
{
    QString const url = ItemUrl(id);
    QString file;
    QString offered;
    {
        // Both values are copied under one short lock. Holding it through the transfer would make
        // the manager's other calls wait for the network.
        CriticalSectionLock guard(syncRoot_);
        file = UpdateHelper::ConstructLocalPath(UpdateHelper::GetDownloadUpdatePath(), remoteRegistry_.GetItemPath(id));
        offered = remoteRegistry_.GetItemMd5(id);
    }
    // Both paths are cleaned because two spellings can name one file: "dir/./a" and "dir/a"
    // compare equal only afterwards.
    if (QDir::cleanPath(file) == QDir::cleanPath(RecordPath()))
    {
        // Its bytes would replace the record, and the next start would go by the server's text.
        LOG_ERROR("UpdateDownloader: Downloading update failed: the item " << id
                                                                            << " names the download record's place");
        return DOWNLOAD_OUTCOME_Failed;
    }
    // Must come before either kind of transfer, as it sets the currentFileCap_ both pass to
    // Limits. A restart runs it again and gets a cap that fits the folder as it then is.
    if (!MakeRoomFor(file))
        return DOWNLOAD_OUTCOME_Failed;
    if (!restart && QFile::exists(file))
    {
        // The recorded md5 tells which content the part belongs to. Recorded "ab12" against
        // offered "AB12" is resumed; against "cd34", or with nothing recorded, the file starts
        // afresh, as resuming would join the start of one file to the end of another.
        QString const recorded = localUpdateItems_.GetItemMd5(id);
        if (recorded.isEmpty() || recorded.compare(offered, Qt::CaseInsensitive) != 0)
            return Invoker_DownloadFile(id, true);
        return ResumeFile(id, url, file, offered);
    }
    return StartFileAfresh(id, url, file, offered);
}

UpdateDownloader::DOWNLOAD_OUTCOME UpdateDownloader::ResumeFile(QString const& id, QString const& url,
                                                                QString const& file, QString const& offered)
{
    // Starts as true, so a transfer that throws before it sets the flag keeps its outcome and
    // skips the md5 check.
    bool endChecked = true;
    DOWNLOAD_OUTCOME const outcome = Transfer(file, [&] {
        HttpUtils::ProgressDelegate const progress(this, &UpdateDownloader::Invoker_CurrentFileProgressHandler);
        return HttpUtils::ResumeDownloadToFile(url, file, progress, Limits(currentFileCap_), &endChecked)
                   ? DOWNLOAD_OUTCOME_Transferred
                   : DOWNLOAD_OUTCOME_AlreadyComplete;
    });
    return endChecked ? outcome : CheckUnendedFile(id, file, offered, outcome, "resumed");
}

UpdateDownloader::DOWNLOAD_OUTCOME UpdateDownloader::StartFileAfresh(QString const& id, QString const& url,
                                                                     QString const& file, QString const& offered)
{
    // remove both asks for the mark and uses it up: the first fresh start of a marked id writes
    // nothing, while a second one in the same download merges the item and writes the record
    // again.
    if (!recordedAfresh_.remove(id))
    {
        {
            CriticalSectionLock guard(syncRoot_);
            // Merges this one id, so the other items keep the md5 their parts were fetched under.
            localUpdateItems_.Merge(remoteRegistry_, {id}, nullptr, nullptr);
        }
        // Written before the first byte arrives. Otherwise a run cut short would leave new bytes
        // beside the old md5, and the next download would judge the part by the wrong one.
        if (!WriteRecord())
            return DOWNLOAD_OUTCOME_Failed;
    }
    bool endChecked = true;
    DOWNLOAD_OUTCOME const outcome = Transfer(file, [&] {
        HttpUtils::ProgressDelegate const progress(this, &UpdateDownloader::Invoker_CurrentFileProgressHandler);
        HttpUtils::DownloadToFile(url, file, progress, Limits(currentFileCap_), &endChecked);
        return DOWNLOAD_OUTCOME_Transferred;
    });
    return endChecked ? outcome : CheckUnendedFile(id, file, offered, outcome, "fetched");
}

UpdateDownloader::DOWNLOAD_OUTCOME UpdateDownloader::CheckUnendedFile(QString const& id, QString const& file,
                                                                      QString const& offered,
                                                                      DOWNLOAD_OUTCOME outcome, char const* how)
{
    // A short answer taken for the file's end would fail the set's check and cost every other file.
    if (outcome != DOWNLOAD_OUTCOME_Transferred || IsCancelPending())
        return outcome;
    // Hashes this file alone, without the lock, and can be stopped by a cancel.
    QString const actual = Md5OfFile(file, CancelQuery());
    // After a stop the file stays as it lies, a part for the next download to resume.
    if (IsCancelPending() || actual.compare(offered, Qt::CaseInsensitive) == 0)
        return outcome;
    // Removed before the two ways out part, so a file that failed twice is not left to be resumed
    // either. The removal is given listed_, which the next room-making reads.
    PartFiles().Remove(listed_, {QDir::cleanPath(file)});
    // Traced for a server that names no end: the first mismatch inserts the id and fetches again,
    // that fetch comes back here, finds the id and fails. The calls nest no deeper than this.
    if (fetchedAgain_.contains(id))
    {
        LOG_ERROR("UpdateDownloader: Downloading update failed: " << file << " was fetched afresh to an end the "
                                                                           "server never named and still does not "
                                                                           "match its md5");
        return DOWNLOAD_OUTCOME_Failed;
    }
    LOG_WARN("UpdateDownloader: " << file << " was " << how << " to an end the server never named and does not "
                                                             "match its md5: it is fetched afresh");
    // Must precede the fetch, because the nested check looks for the id.
    fetchedAgain_.insert(id);
    return Invoker_DownloadFile(id, true);
}

bool UpdateDownloader::MakeRoomFor(QString const& file)
{
    // A negative result means that there is no place at all. Any other is the number of bytes this
    // file may reach, which can be below the file cap.
    currentFileCap_ = PartFiles().MakeRoom(listed_, file, keptPaths_, fileCap_, folderCap_, folderEntriesCap_);
    if (currentFileCap_ < 0)
    {
        LOG_ERROR("UpdateDownloader: Downloading update failed: the files kept in the download folder fill its "
                  << folderEntriesCap_ << " entries, leaving no place for " << file);
        return false;
    }
    // Not a failure: the file may still fit. If it does not, the transfer ends as too large, with
    // this smaller cap in the log.
    if (currentFileCap_ < fileCap_)
        LOG_WARN("UpdateDownloader: The download folder leaves " << file << " " << currentFileCap_ << " bytes");
    return true;
}

UpdateDownloader::DOWNLOAD_OUTCOME UpdateDownloader::Transfer(QString const& file,
                                                              std::function<DOWNLOAD_OUTCOME()> const& transfer)
{
    DOWNLOAD_OUTCOME const outcome = RunTransfer(file, transfer);
    // Done after failures too, since the file may have grown, stayed a part or been removed. The
    // next MakeRoomFor works from this listing.
    PartFiles().Take(listed_, file);
    return outcome;
}

UpdateDownloader::DOWNLOAD_OUTCOME UpdateDownloader::RunTransfer(QString const& file,
                                                                 std::function<DOWNLOAD_OUTCOME()> const& transfer)
{
    // Cleared for each transfer, so that the first report with a length counts as a new answer and
    // a failure before any report is not measured against the previous file's end.
    currentAnswerLength_ = 0;
    currentFileEnd_ = 0;
    try
    {
        return transfer();
    }
    catch (HttpCanceledException const&)
    {
        // The caller meets the cancel request after this file.
        return DOWNLOAD_OUTCOME_Transferred;
    }
    catch (HttpTooLargeException const&)
    {
        LOG_ERROR("UpdateDownloader: Downloading update failed: " << file << " is larger than " << currentFileCap_
                                                                  << " bytes");
        // The file goes so that the next download does not resume bytes that were refused. The
        // handlers for a spent budget and a plain HTTP error keep it instead.
        RemoveRefused(file);
    }
    catch (HttpFramingException const& error)
    {
        LOG_ERROR("UpdateDownloader: Downloading update failed: " << file << ": " << error.GetMessage());
        RemoveRefused(file);
    }
    catch (HttpBudgetException const&)
    {
        // The file stays as it lies, a part for the next download to resume.
        LogBudgetSpent();
    }
    catch (HttpException const& error)
    {
        // Tells a cut answer from other failures: 40 bytes of a known end at 100 are logged as
        // such. An unknown end is 0, so the test is false.
        if (currentFileBytes_ < currentFileEnd_)
            LOG_ERROR("UpdateDownloader: Downloading update failed: the server ended " << file << " after "
                                                                                       << currentFileBytes_ << " of "
                                                                                       << currentFileEnd_ << " bytes");
        LOG_INFO("UpdateDownloader: Downloading update failed: " << error.GetMessage());
    }
    catch (IOException const&)
    {
        // The file could not be written; the transfer failed.
    }
    // Reached from every handler but the cancel's, which has already returned.
    return DOWNLOAD_OUTCOME_Failed;
}

bool UpdateDownloader::Invoker_CurrentFileProgressHandler(long long expectedTotal, long long received)
{
    // Each answer reports first before any of its body, at the part it resumes.
    if (expectedTotal != currentAnswerLength_ || received < currentFileBytes_)
    {
        // Traced for a 60-byte part of a 100-byte file: the first report is (40, 60), the length
        // differs from 0 and the end becomes 60 + 40 = 100. The next, (40, 80), changes neither
        // test, so the end stays 100; working it out at each report would give 120.
        currentAnswerLength_ = expectedTotal;
        currentFileEnd_ = expectedTotal > 0 ? received + expectedTotal : 0;
    }
    // Asked before the counters move, so a report that meets a cancel adds nothing to the sum.
    if (IsCancelPending())
        return false;
    // Adds the change, not the amount received. A resume whose first report is 60 adds the 60
    // bytes already on disk, and a fresh fetch that falls from 60 to 0 takes them off again, so no
    // byte counts twice.
    downloadedBytes_ += received - currentFileBytes_;
    currentFileBytes_ = received;
    ReportProgress(false);
    return true;
}

void UpdateDownloader::ReportProgress(bool isLastFile) const
{
    // Sizes the server misstated must not show a bar outside 0..100; without
    // any size the bar stays empty until the last file is in.
    if (totalBytes_ <= 0)
    {
        SetDownloadUpdateProgress(isLastFile ? 100 : 0);
        return;
    }
    // Worked out in floating point, as whole-number division would give 0 until the end. 150 of
    // 400 bytes is 37.5 and shows as 37; 500 of 400 is 125 and is held to 100.
    double const ratio = static_cast<double>(downloadedBytes_) / static_cast<double>(totalBytes_) * 100.0;
    SetDownloadUpdateProgress(static_cast<int>(std::min(100.0, std::max(0.0, ratio))));
}

bool UpdateDownloader::Invoker_CheckFilesList(QString const& directory)
{
    // The service always runs with security on: packages and the updater are
    // only taken with a signature from an authorised catalogue certificate.
    Security::CertificateStorage authorized;
    // Without this interface the authorised list stays empty and IsFileVerified refuses packages
    // and updaters, while items judged by md5 alone can still pass.
    auto* security = Plugin::InterfaceProvider::GetInterface<Security::SecurityConfiguration>();
    if (security)
    {
        // The catalogue's certificates are mere candidates: a catalogue cannot authorise its own,
        // so the configuration's filter decides which ones count.
        Security::CertificateStorage offered;
        CriticalSectionLock guard(syncRoot_);
        for (QString const& certificate : remoteRegistry_.GetAllCertificates())
            offered.AddCertificate(QSslCertificate(QByteArray::fromBase64(certificate.toLatin1()), QSsl::Der));
        // Taken while syncRoot_ is held. Code that needs both locks has to keep this order, or two
        // threads could wait for each other. Both are released before the files are hashed.
        CriticalSectionLock securityGuard(*security);
        authorized = security->GetUpdateConfiguration().FilterAuthorizedCertificates(offered);
    }
    try
    {
        for (QString const& id : downloadIds_)
        {
            // One file that does not pass rejects the set; the files after it are not read.
            if (!IsFileVerified(id, directory, authorized))
                return false;
        }
        return true;
    }
    catch (...)
    {
        // An exception of any kind counts as a file that did not verify, so an error cannot let
        // the set through.
        return false;
    }
}

// A file passes in steps: its md5 must match the local items, then the catalogue, and a package or
// updater must also carry a signature that the configuration accepts for an authorised
// certificate.
bool UpdateDownloader::IsFileVerified(QString const& id, QString const& directory,
                                      Security::CertificateStorage const& authorized)
{
    if (IsCancelPending())
        return false;
    QString file;
    {
        CriticalSectionLock guard(syncRoot_);
        file = UpdateHelper::ConstructLocalPath(directory, remoteRegistry_.GetItemPath(id));
    }
    QString const actual = Md5OfFile(file, CancelQuery());
    // The cancel is asked after the hash as well, because a stop during the read leaves no digest
    // to judge by.
    if (actual.compare(localUpdateItems_.GetItemMd5(id), Qt::CaseInsensitive) != 0 || IsCancelPending())
        return false;
    QByteArray certificateDigest;
    QByteArray signature;
    {
        CriticalSectionLock guard(syncRoot_);
        // The lock was let go during the hashing, so the catalogue is asked again: the file has to
        // match what it names now, not just what was recorded when the transfer began.
        if (actual.compare(remoteRegistry_.GetItemMd5(id), Qt::CaseInsensitive) != 0)
            return false;
        ITEM_TYPE const type = remoteRegistry_.GetItemType(id);
        // Other types end here with their md5 as the whole check, signed or not.
        if (type != ITEM_TYPE_Package && type != ITEM_TYPE_Updater)
            return true;
        if (!remoteRegistry_.IsItemSigned(id))
        {
            LOG_ERROR("UpdateDownloader: file is unsigned: " << file);
            return false;
        }
        // Digest and signature are decoded into copies under the lock, so the slow check below
        // needs nothing more from the catalogue.
        certificateDigest = QByteArray::fromHex(remoteRegistry_.GetItemSignatureId(id).toLatin1());
        signature = QByteArray::fromBase64(remoteRegistry_.GetItemSignature(id).toLatin1());
    }
    // Read outside the lock: the cancel query takes the manager's.
    auto* security = Plugin::InterfaceProvider::GetInterface<Security::SecurityConfiguration>();
    // A missing configuration gives false before the file is read, so the absence of security
    // refuses the item instead of letting it pass.
    bool const trusted = security && security->GetUpdateConfiguration().IsTrustedFile(file, authorized,
                                                                                      certificateDigest, signature,
                                                                                      CancelQuery());
    // A stop says nothing of the signature.
    if (!trusted && !IsCancelPending())
        LOG_ERROR("UpdateDownloader: Cannot verify signature for file: " << file);
    return trusted;
}

} // namespace Private
} // namespace Update
} // namespace Zorv
