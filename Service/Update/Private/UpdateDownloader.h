#pragma once

#include "Basis/Security/CertificateStorage.h"
#include "Basis/System/Delegate.h"
#include "Basis/System/EventHandle.h"
#include "Basis/System/HttpLimits.h"
#include "Service/Update/Private/ConstraintConfiguration.h"
#include "Service/Update/Private/DownloadFolder.h"
#include "Service/Update/Private/UpdateRegistry.h"
#include "Service/Update/Private/WaitingSetup.h"

#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>

namespace Zorv {
namespace Update {
namespace Private {

// New items of a check or a download by install kind and type; updater items
// are counted nowhere.
struct UpdateItemsCount
{
    int hiddenPackageCount = 0;
    int hiddenContentCount = 0;
    int regularPackageCount = 0;
    int regularContentCount = 0;
};

enum UPDATE_CHECK_RESULT : int
{
    UPDATE_CHECK_RESULT_Canceled = 0,
    UPDATE_CHECK_RESULT_Failed = 1,
    UPDATE_CHECK_RESULT_NoUpdate = 2,
    UPDATE_CHECK_RESULT_UpdateAvailableOnlyHidden = 3,
    UPDATE_CHECK_RESULT_UpdateAvailableOnlyRegular = 4,
    UPDATE_CHECK_RESULT_UpdateAvailableBoth = 5
};

enum UPDATE_DOWNLOAD_TYPE : int
{
    UPDATE_DOWNLOAD_TYPE_OnlyHidden = 0,
    UPDATE_DOWNLOAD_TYPE_OnlyRegular = 1,
    UPDATE_DOWNLOAD_TYPE_Both = 2
};

enum UPDATE_DOWNLOAD_RESULT : int
{
    UPDATE_DOWNLOAD_RESULT_Canceled = 0,
    UPDATE_DOWNLOAD_RESULT_Failed = 1,
    UPDATE_DOWNLOAD_RESULT_SetupFileCorrupted = 2,
    UPDATE_DOWNLOAD_RESULT_Success = 3
};

QString UPDATE_CHECK_RESULT_ToString(UPDATE_CHECK_RESULT result);
QString UPDATE_DOWNLOAD_TYPE_ToString(UPDATE_DOWNLOAD_TYPE type);
QString UPDATE_DOWNLOAD_RESULT_ToString(UPDATE_DOWNLOAD_RESULT result);

// The update engine's link to the update server: the check asks for the
// catalogue and finds the new items, the download fetches and verifies their
// files into the download directory, resuming what an earlier run left. Runs
// on the update manager's queue; the catalogue is shared with the manager's
// other calls under one lock.
class UpdateDownloader
{
public:
    // The catalogue describes tens of items in a few kilobytes each; an
    // answer beyond this is no catalogue: reading stops there.
    static constexpr long long MAX_CATALOGUE_BYTES = 4 * 1024 * 1024;
    // The tag file holds one "md5=" line.
    static constexpr long long MAX_META_BYTES = 64 * 1024;
    // Setups and content archives are tens of MiB; a file the server makes
    // endless stops here, long before it fills the disk.
    static constexpr long long MAX_FILE_BYTES = 1024LL * 1024 * 1024;
    // All part files of the download folder together: one file at its cap
    // beside a whole set of the usual size, while a server that names new
    // items at every check cannot fill the disk.
    static constexpr long long MAX_FOLDER_BYTES = 2 * MAX_FILE_BYTES;
    // What one download may read from the server, every answer of every
    // attempt and item, sizing included. The catalogue names no sizes, so a
    // file's length is the server's word: an honest download brings at most
    // the folder's cap, and twice that lets each of its files start over once
    // (a cut answer whose resume comes back whole), while a server that
    // answers every fetch with new junk costs the user's link no more.
    static constexpr long long MAX_DOWNLOAD_READ_BYTES = 2 * MAX_FOLDER_BYTES;

    UpdateDownloader(System::Delegate<bool()> const& cancelPendingQuery,
                     System::Delegate<void(int)> const& downloadProgressSink,
                     ConstraintConfiguration const& constraintConfiguration);
    UpdateDownloader(UpdateDownloader const&) = delete;
    UpdateDownloader& operator=(UpdateDownloader const&) = delete;

    bool IsCancelPending() const;
    // IsCancelPending for the reads and transfers that end at a stop.
    System::Delegate<bool()> CancelQuery() const;
    // Tests make the caps small; the service keeps the constants.
    void SetCaps(long long fileBytes, long long folderBytes, int folderEntries = DownloadFolder::MAX_ENTRIES);
    void SetReadBudget(long long bytes) { readBudgetBytes_ = bytes; }
    // At start: a part file of an item the download record does not know is
    // never resumed, so it only takes room; nor does a folder that holds no
    // part. One walk's share of entries goes at each start; isStopped ends it.
    static void RemoveUnrecordedFiles(std::function<bool()> const& isStopped = std::function<bool()>());
    void SetDownloadUpdateProgress(int progress) const;
    // Deletes the download directory and forgets the downloaded setup.
    void CleanSetupDirectory();

    UPDATE_CHECK_RESULT Invoker_CheckForUpdate(QString const& updateType, QString const& targetingParameters,
                                               UpdateItemsCount& itemsCount);
    UPDATE_DOWNLOAD_RESULT Invoker_DownloadUpdate(UPDATE_DOWNLOAD_TYPE downloadType, UpdateItemsCount& itemsCount);

    QString GetEntryAction() const;
    // The local files of the signed items (packages and updaters) of the last
    // download set, below the download directory: what a setup may run.
    QStringList GetSignedDownloadedFiles() const;
    // The signed items of the last download set (packages and updaters) by
    // their local path, md5 and what their files showed since the set's
    // check began: the setup, and what it installs. A regular content item
    // is no part of it: the agent runs only a signed file, and content goes
    // live only through the signed manifest its install checks.
    QList<WaitingSetup::File> GetDownloadSet() const;
    UpdateRegistry GetRemoteRegistry() const { return remoteRegistry_; }
    QStringList const& GetHiddenIdsList() const { return hiddenIds_; }
    QStringList const& GetRegularIdsList() const { return regularIds_; }

private:
    enum DOWNLOAD_OUTCOME
    {
        DOWNLOAD_OUTCOME_AlreadyComplete = 0,
        DOWNLOAD_OUTCOME_Failed = 1,
        DOWNLOAD_OUTCOME_Transferred = 2
    };

    // The local registry with every pending install merged over it.
    static UpdateRegistry BuildLocalView();
    // The meta file's tag and the catalogue's bytes, from the cache when it
    // holds the tag's; null bytes when a request failed (logged).
    struct FetchedCatalogue
    {
        QString tag;
        QByteArray body;
        bool cached = false;
    };
    FetchedCatalogue FetchCatalogue() const;
    bool LoadCatalogue(QString const& catalogue);
    void SplitNewItems(UpdateRegistry const& localView, UpdateItemsCount& itemsCount);
    UPDATE_CHECK_RESULT ReportNewItems(FetchedCatalogue const& fetched);
    void CountItem(QString const& id, UpdateItemsCount& itemsCount) const;

    // The download record, and the part files beside it.
    static QString RecordPath();
    static DownloadFolder PartFiles(std::function<bool()> const& isStopped);
    // Walks and removals that end at a cancel request.
    DownloadFolder PartFiles() const;

    QString QuerySuffix() const;
    void PauseOnFullProgress() const;
    // False, logged, when the download folder cannot be had.
    static bool MakeDownloadFolder();
    QString ItemUrl(QString const& id) const;
    UPDATE_DOWNLOAD_RESULT SizeDownload();
    void LoadLocalUpdateItems();
    // Before the transfers, in one write of the record: every file of the
    // download that starts afresh is recorded, its part of another item
    // removed first. False when the record cannot be written.
    bool PrepareRecord();
    // A waiting setup is handed over as it lies on disk: when an item of the
    // download is written to one of its set's files, it is offered no more.
    void StopOfferingRewrittenSetup(UpdateRegistry const& catalogue) const;
    // At each check that read a catalogue text: the recorded items that the
    // catalogue does not name leave the record once their part files are
    // gone (the waiting setup's files stay, with the ids it was verified with).
    void ForgetUncataloguedItems();
    // The ids of the download that start afresh, their parts of other items removed.
    QStringList StartAfresh(UpdateRegistry const& catalogue);
    // False (logged) when the record cannot be written, or would hold more
    // items than its reader takes: the next start would remove every part.
    bool WriteRecord();
    UPDATE_DOWNLOAD_RESULT TransferFiles();
    DOWNLOAD_OUTCOME Invoker_DownloadFile(QString const& id, bool restart);
    DOWNLOAD_OUTCOME ResumeFile(QString const& id, QString const& url, QString const& file, QString const& offered);
    DOWNLOAD_OUTCOME StartFileAfresh(QString const& id, QString const& url, QString const& file,
                                     QString const& offered);
    // A file that landed at an end no answer named ("how": resumed or
    // fetched) is checked alone: one that does not match is removed and
    // fetched afresh, once per download; a second that does not match fails
    // the download before the set's check. A stop leaves it as it lies. The
    // mark lives for this download alone: at the next, the file is resumed as
    // any recorded part, and where the server's HEAD then names its size, a
    // file of that size is taken as complete and the set's check decides.
    DOWNLOAD_OUTCOME CheckUnendedFile(QString const& id, QString const& file, QString const& offered,
                                      DOWNLOAD_OUTCOME outcome, char const* how);
    // Frees room for the file beside the others and sets its cap; false
    // (logged) when the folder's entries leave it no place.
    bool MakeRoomFor(QString const& file);
    // Runs one file's transfer; its failures are logged with their reason,
    // and a file the transfer refused is removed. The listing takes the file
    // as the transfer left it.
    DOWNLOAD_OUTCOME Transfer(QString const& file, std::function<DOWNLOAD_OUTCOME()> const& transfer);
    DOWNLOAD_OUTCOME RunTransfer(QString const& file, std::function<DOWNLOAD_OUTCOME()> const& transfer);
    // The cap, and the cancel query asked while nothing moves, so that a
    // stop ends a transfer at once; in a download, its read budget.
    System::HttpLimits Limits(long long maxBytes) const;
    void LogBudgetSpent() const;
    bool Invoker_CheckFilesList(QString const& directory);
    bool IsFileVerified(QString const& id, QString const& directory, Security::CertificateStorage const& authorized);
    bool Invoker_CurrentFileProgressHandler(long long expectedTotal, long long received);
    void ReportProgress(bool isLastFile) const;

    System::Delegate<bool()> cancelPendingQuery_;
    System::Delegate<void(int)> downloadProgressSink_;
    ConstraintConfiguration const& constraintConfiguration_;
    QString updateUrl_;
    QString urlParameters_;
    QStringList hiddenIds_;
    QStringList regularIds_;
    QStringList downloadIds_;
    UpdateRegistry localUpdateItems_;
    // The ids of this download that the record holds as the catalogue gives
    // them: their fresh start writes nothing more.
    QSet<QString> recordedAfresh_;
    // The ids of this download's transfers fetched afresh after a file no
    // answer ended did not match: a server that cuts every answer short
    // costs one fetch more, never an endless round.
    QSet<QString> fetchedAgain_;
    // The part files room-making keeps: the catalogue's, the record's and the waiting setup's.
    QSet<QString> keptPaths_;
    // The download folder as this download found and changed it.
    DownloadFolder::Listing listed_;
    // When the last download's check of its files began (WaitingSetup::NowNs).
    qint64 verifiedSinceNs_ = 0;
    long long totalBytes_ = 0;
    long long downloadedBytes_ = 0;
    long long currentFileBytes_ = 0;
    // The length the current answer announced, and where the file ends by
    // it (0: unknown): a resumed answer announces the rest alone.
    long long currentAnswerLength_ = 0;
    long long currentFileEnd_ = 0;
    long long fileCap_ = MAX_FILE_BYTES;
    long long folderCap_ = MAX_FOLDER_BYTES;
    long long readBudgetBytes_ = MAX_DOWNLOAD_READ_BYTES;
    // The running download's, which every exchange of it counts against; null between downloads.
    System::HttpReadBudget* readBudget_ = nullptr;
    int folderEntriesCap_ = DownloadFolder::MAX_ENTRIES;
    // The current file's cap: the file cap, or less when the folder is full.
    long long currentFileCap_ = MAX_FILE_BYTES;
    mutable System::CriticalSection syncRoot_;
    UpdateRegistry remoteRegistry_;
};

} // namespace Private
} // namespace Update
} // namespace Zorv
