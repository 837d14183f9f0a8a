#include "Basis/System/Assert.h"
#include "Basis/System/DateTime.h"
#include "Basis/System/Environment.h"
#include "Basis/System/Logger.h"
#include "Service/ServiceSettings.h"
#include "Service/Update/Private/WaitingSetup.h"
#include "Service/Update/UpdatesManagerBindings.h"

namespace Zorv {
namespace Update {

namespace {

// Leaves a lock held once for a scope and takes it again at the scope's end.
class LockLeft
{
public:
    explicit LockLeft(System::CriticalSection& section) : section_(section) { section_.Unlock(); }
    ~LockLeft() { section_.Lock(); }
    LockLeft(LockLeft const&) = delete;
    LockLeft& operator=(LockLeft const&) = delete;

private:
    System::CriticalSection& section_;
};

} // namespace

using Communication::AgentProxy;
using System::CriticalSectionLock;
using System::DateTime;
using System::Environment;
using namespace Private;

void UpdatesManager::DownloadUpdate(bool isRejected, uint32_t sessionId)
{
    LOG_INFO("UpdatesManager::DownloadUpdate(isRejected = " << isRejected << ", sessionId = "
                                                            << Environment::SessionId_ToString(sessionId) << ")");
    CriticalSectionLock guard(syncRoot_);
    if (!IsAnswerExpected("DownloadUpdate", sessionId, UPDATES_MANAGER_STATE_PendingUserAnswer))
        return;
    if (isRejected)
    {
        ServiceSettings::SetLastUpdateUserRejectedTime(DateTime::Now());
        SetState(UPDATES_MANAGER_STATE_Idle);
        return;
    }
    // The posted download takes this lock first, so it sees Downloading.
    Post(&UpdatesManager::Invoker_DownloadUpdate);
    SetState(UPDATES_MANAGER_STATE_Downloading);
}

// The forced operation's session is answered in any state.
bool UpdatesManager::IsAnswerExpected(char const* call, uint32_t sessionId, UPDATES_MANAGER_STATE waiting) const
{
    if (sessionId_ != sessionId)
    {
        LOG_WARN("UpdatesManager: " << call << "() called for another sessionId_: "
                                    << Environment::SessionId_ToString(sessionId_));
        return false;
    }
    if (state_ != waiting && mode_ != UPDATES_MANAGER_MODE_Fdu)
    {
        LOG_WARN("UpdatesManager: " << call << "() called for a wrong state: "
                                    << UPDATES_MANAGER_STATE_ToString(state_));
        return false;
    }
    return true;
}

UpdateItemsCount UpdatesManager::AddDownloadedItems(UpdateItemsCount const& counts)
{
    CriticalSectionLock guard(syncRoot_);
    downloadedItemsCount_.hiddenPackageCount += counts.hiddenPackageCount;
    downloadedItemsCount_.hiddenContentCount += counts.hiddenContentCount;
    downloadedItemsCount_.regularPackageCount += counts.regularPackageCount;
    downloadedItemsCount_.regularContentCount += counts.regularContentCount;
    return downloadedItemsCount_;
}

void UpdatesManager::Invoker_DownloadUpdate()
{
    UPDATES_MANAGER_MODE const mode = GetMode();
    if (mode != UPDATES_MANAGER_MODE_Sdu)
    {
        uint32_t const sessionId = GetSessionId();
        NotifyUpdateResult(sessionId, UPDATE_RESULT_UpdateDownloading);
        NotifySession(sessionId, "SetDownloadUpdateProgress", 0);
    }
    // An agent's operation installs the hidden items of the update before its setup.
    bool const withHidden = mode == UPDATES_MANAGER_MODE_Mdu || mode == UPDATES_MANAGER_MODE_Fdu;
    UpdateItemsCount counts;
    UPDATE_DOWNLOAD_RESULT const result = downloader_.Invoker_DownloadUpdate(
        withHidden ? UPDATE_DOWNLOAD_TYPE_Both : UPDATE_DOWNLOAD_TYPE_OnlyRegular, counts);
    if (result == UPDATE_DOWNLOAD_RESULT_Success)
        RaiseDownloadCompletedStatisticsEvent(AddDownloadedItems(counts));
    CriticalSectionLock guard(syncRoot_);
    LOG_INFO("UpdatesManager::Invoker_DownloadUpdate(downloadResult = "
             << UPDATE_DOWNLOAD_RESULT_ToString(result) << ", mode = " << UPDATES_MANAGER_MODE_ToString(mode)
             << ", sessionId_ = " << Environment::SessionId_ToString(sessionId_) << ")");
    if (isCancelPending_)
        return;
    FinishRegularDownload(result, mode);
}

void UpdatesManager::FinishRegularDownload(UPDATE_DOWNLOAD_RESULT result, UPDATES_MANAGER_MODE mode)
{
    if (result == UPDATE_DOWNLOAD_RESULT_Failed || result == UPDATE_DOWNLOAD_RESULT_SetupFileCorrupted)
    {
        RecordCheckTime(true);
        if (mode == UPDATES_MANAGER_MODE_Sdu)
        {
            SetState(UPDATES_MANAGER_STATE_Idle);
            return;
        }
        // The agent may answer "DownloadUpdate" again to retry.
        SetState(UPDATES_MANAGER_STATE_PendingUserAnswer);
        NotifyUpdateResult(sessionId_, result == UPDATE_DOWNLOAD_RESULT_SetupFileCorrupted
                                           ? UPDATE_RESULT_SetupFileError
                                           : UPDATE_RESULT_DownloadError);
        return;
    }
    if (result != UPDATE_DOWNLOAD_RESULT_Success)
        return;
    QString const entryAction = VerifiedEntryAction();
    if (entryAction.isEmpty())
    {
        FinishRegularDownload(UPDATE_DOWNLOAD_RESULT_SetupFileCorrupted, mode);
        return;
    }
    // A setup that waits for an agent keeps the files it was verified with.
    if (mode == UPDATES_MANAGER_MODE_Sdu && !WaitingSetup::Offer(entryAction, downloader_.GetDownloadSet()))
    {
        FinishRegularDownload(UPDATE_DOWNLOAD_RESULT_SetupFileCorrupted, mode);
        return;
    }
    SetState(UPDATES_MANAGER_STATE_Installing);
    if (mode == UPDATES_MANAGER_MODE_Sdu)
    {
        HandToActiveSession();
        StoreApplicationRecord();
        if (sessionId_ == Environment::INVALID_SESSION_ID)
        {
            // Kept for an agent that connects later; the check counts as failed.
            RecordCheckTime(true);
            SetState(UPDATES_MANAGER_STATE_Idle);
            return;
        }
        NotifyUpdateResult(sessionId_, UPDATE_RESULT_UpdateReadyToInstall);
        return;
    }
    if (mode != UPDATES_MANAGER_MODE_Rdu)
    {
        SetState(UPDATES_MANAGER_STATE_InstallingHidden);
        {
            // The caller's lock is left for the install: a stop or a cancel
            // takes it to ask the unpack to end.
            LockLeft const unlocked(syncRoot_);
            Invoker_InstallUpdateHidden();
        }
        if (isCancelPending_)
            return;
        SetState(UPDATES_MANAGER_STATE_Installing);
    }
    TryClearLastCheckUpdateAvailable();
    HandOverSetup(entryAction, true);
}

void UpdatesManager::Invoker_DownloadUpdateHidden(bool regularUpdateFollows)
{
    UpdateItemsCount counts;
    UPDATE_DOWNLOAD_RESULT const result = downloader_.Invoker_DownloadUpdate(UPDATE_DOWNLOAD_TYPE_OnlyHidden, counts);
    if (result == UPDATE_DOWNLOAD_RESULT_Success)
    {
        UpdateItemsCount const sum = AddDownloadedItems(counts);
        if (regularUpdateFollows)
            RaiseDownloadProgressStatisticsEvent(sum);
        else
            RaiseDownloadCompletedStatisticsEvent(sum);
    }
    {
        CriticalSectionLock guard(syncRoot_);
        LOG_INFO("UpdatesManager::Invoker_DownloadUpdateHidden(downloadResult = "
                 << UPDATE_DOWNLOAD_RESULT_ToString(result) << ")");
        if (isCancelPending_)
            return;
        if (result == UPDATE_DOWNLOAD_RESULT_Failed || result == UPDATE_DOWNLOAD_RESULT_SetupFileCorrupted)
        {
            // The regular items, if any, are not fetched.
            RecordCheckTime(true);
            SetState(UPDATES_MANAGER_STATE_Idle);
            return;
        }
        if (result == UPDATE_DOWNLOAD_RESULT_Success)
            SetState(UPDATES_MANAGER_STATE_InstallingHidden);
    }
    // Outside the lock: a stop or a cancel takes it to ask the unpack to end.
    if (result == UPDATE_DOWNLOAD_RESULT_Success)
        Invoker_InstallUpdateHidden();
    // A cancel asked during the install ends the operation before its next step.
    if (IsCancelPending())
        return;
    if (!regularUpdateFollows)
    {
        SetState(UPDATES_MANAGER_STATE_Idle);
        return;
    }
    ContinueAfterHiddenDownload();
}

void UpdatesManager::ContinueAfterHiddenDownload()
{
    switch (GetMode())
    {
    case UPDATES_MANAGER_MODE_Sdu:
        SetState(UPDATES_MANAGER_STATE_Downloading);
        Invoker_DownloadUpdate();
        return;
    case UPDATES_MANAGER_MODE_Rdu:
        AskActiveSession();
        return;
    case UPDATES_MANAGER_MODE_Mdu:
    case UPDATES_MANAGER_MODE_Fdu:
        LOG_ERROR("UpdatesManager: Logic error. This function should not be called for MDU or FDU");
        ALARM_IF_UNEQUAL(false, true);
        return;
    }
}

} // namespace Update
} // namespace Zorv
