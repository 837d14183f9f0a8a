#include "Basis/System/Assert.h"
#include "Basis/System/DateTime.h"
#include "Basis/System/Environment.h"
#include "Basis/System/Logger.h"
#include "Service/ServiceSettings.h"
#include "Service/Update/UpdatesManagerBindings.h"

namespace Zorv {
namespace Update {

using Communication::AgentProxy;
using System::CriticalSectionLock;
using System::DateTime;
using System::Environment;
using namespace Private;

namespace {

// The word the catalogue request names the operation with.
QString UpdateTypeText(UpdatesManager::UPDATES_MANAGER_MODE mode)
{
    switch (mode)
    {
    case UpdatesManager::UPDATES_MANAGER_MODE_Sdu:
        return "SDU";
    case UpdatesManager::UPDATES_MANAGER_MODE_Rdu:
        return "RDU";
    case UpdatesManager::UPDATES_MANAGER_MODE_Mdu:
        return "MDU";
    case UpdatesManager::UPDATES_MANAGER_MODE_Fdu:
        return "FDU";
    }
    UNEXPECTED_SWITCH_VALUE(mode);
}

} // namespace

bool UpdatesManager::IsManual(UPDATES_MANAGER_MODE mode)
{
    return mode == UPDATES_MANAGER_MODE_Mdu || mode == UPDATES_MANAGER_MODE_Fdu;
}

void UpdatesManager::StoreApplicationRecord()
{
    TrySetLastCheckUpdateAvailable(UPDATE_TYPE_Application, QString(), QString(), Network::DEVICE_MODEL_Unknown);
}

void UpdatesManager::Invoker_CheckForUpdate()
{
    UPDATES_MANAGER_MODE mode = UPDATES_MANAGER_MODE_Sdu;
    uint32_t sessionId = Environment::INVALID_SESSION_ID;
    QString targeting;
    {
        CriticalSectionLock guard(syncRoot_);
        mode = mode_;
        sessionId = sessionId_;
    }
    if (IsManual(mode))
        NotifyUpdateResult(sessionId, UPDATE_RESULT_CheckingUpdate);
    QString const updateType = UpdateTypeText(mode);
    {
        CriticalSectionLock guard(syncRoot_);
        targeting = targetingUrlParameters_;
    }
    UpdateItemsCount counts;
    UPDATE_CHECK_RESULT const result = downloader_.Invoker_CheckForUpdate(updateType, targeting, counts);
    bool const updateAvailable = result == UPDATE_CHECK_RESULT_UpdateAvailableOnlyHidden ||
                                 result == UPDATE_CHECK_RESULT_UpdateAvailableOnlyRegular ||
                                 result == UPDATE_CHECK_RESULT_UpdateAvailableBoth;
    if (updateAvailable)
        RaiseUpdateCheckStatisticsEvent(counts);
    LOG_INFO("UpdatesManager::Invoker_CheckForUpdate(checkResult = "
             << UPDATE_CHECK_RESULT_ToString(result) << ", mode = " << UPDATES_MANAGER_MODE_ToString(mode)
             << ", sessionId = " << Environment::SessionId_ToString(sessionId) << ")");
    if (IsCancelPending())
        return;
    RecordCheckTime(result == UPDATE_CHECK_RESULT_Failed);
    qint64 const rejected = ServiceSettings::GetLastUpdateUserRejectedTime().GetSeconds();
    bool const rejectionExpired = rejected + USER_REJECTION_WINDOW_SECONDS < DateTime::Now().GetSeconds();

    switch (result)
    {
    case UPDATE_CHECK_RESULT_Failed:
        // An agent's request may have taken an Rdu check over meanwhile.
        Invoker_CheckForFirmwareUpdate(IsManual(GetMode()), false);
        return;
    case UPDATE_CHECK_RESULT_NoUpdate:
        Invoker_CheckForFirmwareUpdate(false, false);
        return;
    case UPDATE_CHECK_RESULT_UpdateAvailableOnlyHidden:
        if (IsManual(mode))
        {
            Invoker_CheckForFirmwareUpdate(false, true);
            return;
        }
        if (mode == UPDATES_MANAGER_MODE_Sdu)
            ServiceSettings::SetUpdateFileName(QString());
        SetState(UPDATES_MANAGER_STATE_DownloadingHidden);
        Invoker_DownloadUpdateHidden(false);
        return;
    case UPDATE_CHECK_RESULT_UpdateAvailableOnlyRegular:
    case UPDATE_CHECK_RESULT_UpdateAvailableBoth:
        break;
    default:
        UNEXPECTED_SWITCH_VALUE(result);
    }

    bool const both = result == UPDATE_CHECK_RESULT_UpdateAvailableBoth;
    switch (mode)
    {
    case UPDATES_MANAGER_MODE_Sdu:
        ServiceSettings::SetUpdateFileName(QString());
        if (both)
        {
            SetState(UPDATES_MANAGER_STATE_DownloadingHidden);
            Invoker_DownloadUpdateHidden(true);
        }
        else
        {
            SetState(UPDATES_MANAGER_STATE_Downloading);
            Invoker_DownloadUpdate();
        }
        return;
    case UPDATES_MANAGER_MODE_Rdu:
        if (both)
        {
            SetState(UPDATES_MANAGER_STATE_DownloadingHidden);
            Invoker_DownloadUpdateHidden(rejectionExpired);
        }
        else if (rejectionExpired)
        {
            AskActiveSession();
        }
        else
        {
            Invoker_CheckForFirmwareUpdate(false, false);
        }
        return;
    case UPDATES_MANAGER_MODE_Mdu:
        SetState(UPDATES_MANAGER_STATE_PendingUserAnswer);
        NotifyUpdateResult(sessionId, UPDATE_RESULT_UpdateAvailable);
        StoreApplicationRecord();
        return;
    case UPDATES_MANAGER_MODE_Fdu:
        StoreApplicationRecord();
        DownloadUpdate(false, sessionId);
        return;
    }
}

void UpdatesManager::AskActiveSession()
{
    CriticalSectionLock guard(syncRoot_);
    HandToActiveSession();
    if (sessionId_ == Environment::INVALID_SESSION_ID)
    {
        // Nobody to ask: counted as a failed check.
        ServiceSettings::SetLastUpdateCheckFailed(true);
        SetState(UPDATES_MANAGER_STATE_Idle);
        return;
    }
    SetState(UPDATES_MANAGER_STATE_PendingUserAnswer);
    NotifyUpdateResult(sessionId_, UPDATE_RESULT_UpdateAvailable);
    StoreApplicationRecord();
}

void UpdatesManager::HandToActiveSession()
{
    sessionId_ = AgentProxy::GetActiveSessionId();
    QSharedPointer<AgentProxy> const told = AgentProxy::FindNewestOfSession(sessionId_);
    starter_ = told ? told->GetConnectionNumber() : NO_CONNECTION;
}

} // namespace Update
} // namespace Zorv
