#include "Basis/System/Assert.h"
#include "Basis/System/DateTime.h"
#include "Basis/System/Environment.h"
#include "Basis/System/Logger.h"
#include "Service/ServiceSettings.h"
#include "Service/Update/UpdatesManagerBindings.h"

namespace Zorv {
namespace Update {

using System::CriticalSectionLock;
using System::DateTime;
using System::Environment;

QString UpdatesManager::UPDATES_MANAGER_STATE_ToString(UPDATES_MANAGER_STATE state)
{
    switch (state)
    {
    case UPDATES_MANAGER_STATE_Idle:
        return "UPDATES_MANAGER_STATE_Idle";
    case UPDATES_MANAGER_STATE_CheckingForUpdate:
        return "UPDATES_MANAGER_STATE_CheckingForUpdate";
    case UPDATES_MANAGER_STATE_PendingUserAnswer:
        return "UPDATES_MANAGER_STATE_PendingUserAnswer";
    case UPDATES_MANAGER_STATE_PendingUserAnswerForFirmware:
        return "UPDATES_MANAGER_STATE_PendingUserAnswerForFirmware";
    case UPDATES_MANAGER_STATE_DownloadingHidden:
        return "UPDATES_MANAGER_STATE_DownloadingHidden";
    case UPDATES_MANAGER_STATE_InstallingHidden:
        return "UPDATES_MANAGER_STATE_InstallingHidden";
    case UPDATES_MANAGER_STATE_Downloading:
        return "UPDATES_MANAGER_STATE_Downloading";
    case UPDATES_MANAGER_STATE_Installing:
        return "UPDATES_MANAGER_STATE_Installing";
    case UPDATES_MANAGER_STATE_DownloadingFirmware:
        return "UPDATES_MANAGER_STATE_DownloadingFirmware";
    case UPDATES_MANAGER_STATE_InstallingFirmware:
        return "UPDATES_MANAGER_STATE_InstallingFirmware";
    }
    UNEXPECTED_SWITCH_VALUE(state);
}

QString UpdatesManager::UPDATES_MANAGER_MODE_ToString(UPDATES_MANAGER_MODE mode)
{
    switch (mode)
    {
    case UPDATES_MANAGER_MODE_Sdu:
        return "UPDATES_MANAGER_MODE_Sdu";
    case UPDATES_MANAGER_MODE_Rdu:
        return "UPDATES_MANAGER_MODE_Rdu";
    case UPDATES_MANAGER_MODE_Mdu:
        return "UPDATES_MANAGER_MODE_Mdu";
    case UPDATES_MANAGER_MODE_Fdu:
        return "UPDATES_MANAGER_MODE_Fdu";
    }
    UNEXPECTED_SWITCH_VALUE(mode);
}

void UpdatesManager::SetState(UPDATES_MANAGER_STATE state)
{
    LOG_INFO("UpdatesManager::SetState(state = " << UPDATES_MANAGER_STATE_ToString(state) << ")");
    uint32_t deferred = Environment::INVALID_SESSION_ID;
    uint64_t deferredStarter = NO_CONNECTION;
    {
        CriticalSectionLock guard(syncRoot_);
        state_ = state;
        deferred = deferredInstallSessionId_;
        deferredStarter = deferredInstallStarter_;
        switch (state)
        {
        case UPDATES_MANAGER_STATE_PendingUserAnswer:
        case UPDATES_MANAGER_STATE_PendingUserAnswerForFirmware:
        case UPDATES_MANAGER_STATE_Downloading:
        case UPDATES_MANAGER_STATE_Installing:
        case UPDATES_MANAGER_STATE_DownloadingFirmware:
        case UPDATES_MANAGER_STATE_InstallingFirmware:
            // An operation that now waits for or works for a user drops it.
            deferredInstallSessionId_ = Environment::INVALID_SESSION_ID;
            return;
        case UPDATES_MANAGER_STATE_CheckingForUpdate:
        case UPDATES_MANAGER_STATE_DownloadingHidden:
        case UPDATES_MANAGER_STATE_InstallingHidden:
            return;
        case UPDATES_MANAGER_STATE_Idle:
            deferredInstallSessionId_ = Environment::INVALID_SESSION_ID;
            // No operation is anyone's now.
            starter_ = NO_CONNECTION;
            break;
        default:
            UNEXPECTED_SWITCH_VALUE(state);
        }
    }
    // The install request is served afresh now that the manager is idle.
    if (deferred != Environment::INVALID_SESSION_ID)
        CheckForUpdate(deferred, true, deferredStarter);
}

void UpdatesManager::Invoker_RunUpdateOperation(bool isManual, bool isForce, uint32_t sessionId, uint64_t connection)
{
    CriticalSectionLock guard(syncRoot_);
    LOG_INFO("UpdatesManager::Invoker_RunUpdateOperation(isManual = " << isManual << ", isForce = " << isForce
                                                                       << ")");
    // A run queued before the stop would otherwise check once the stop's
    // completion left the manager idle.
    if (isStopping_)
    {
        LOG_INFO("UpdatesManager: the manager is stopping; no operation starts");
        return;
    }
    if (state_ != UPDATES_MANAGER_STATE_Idle)
    {
        // The agent asked while the manager was idle and has heard nothing yet.
        if (isManual)
            AnswerActiveOperation(sessionId);
        return;
    }
    SetState(UPDATES_MANAGER_STATE_CheckingForUpdate);
    sessionId_ = sessionId;
    starter_ = connection;
    downloadedItemsCount_ = Private::UpdateItemsCount();
    if (isManual)
        mode_ = isForce ? UPDATES_MANAGER_MODE_Fdu : UPDATES_MANAGER_MODE_Mdu;
    else
        mode_ = ServiceSettings::IsSilentUpdate() ? UPDATES_MANAGER_MODE_Sdu : UPDATES_MANAGER_MODE_Rdu;
    Post(&UpdatesManager::Invoker_CheckForUpdate);
}

void UpdatesManager::Invoker_TriggersTimerRoutine()
{
    qint64 const last = ServiceSettings::GetLastUpdateCheckTime().GetSeconds();
    qint64 const now = DateTime::Now().GetSeconds();
    qint64 const interval =
        ServiceSettings::IsLastUpdateCheckFailed() ? checkIntervalAfterFailure_ : checkIntervalAfterSuccess_;
    if (last + interval >= now)
        return;
    if (last + RECHECK_WITHIN_DAY_SECONDS >= now)
    {
        CriticalSectionLock guard(syncRoot_);
        isRecheckWithinDay_ = true;
    }
    Invoker_RunUpdateOperation(false, false, Environment::INVALID_SESSION_ID, NO_CONNECTION);
}

void UpdatesManager::SetSilentUpdate(bool silent)
{
    ServiceSettings::SetSilentUpdate(silent);
    CriticalSectionLock guard(syncRoot_);
    // A silent check or regular download is cancelled whichever way the switch goes.
    if (mode_ == UPDATES_MANAGER_MODE_Sdu &&
        (state_ == UPDATES_MANAGER_STATE_CheckingForUpdate || state_ == UPDATES_MANAGER_STATE_Downloading))
        RequestCancel();
}

void UpdatesManager::SetWwanConnected(bool isWwanConnected)
{
    CriticalSectionLock guard(syncRoot_);
    LOG_INFO("UpdatesManager::SetWwanConnected(isWwanConnected = " << isWwanConnected << ", IsSilentUpdate: "
                                                                   << ServiceSettings::IsSilentUpdate() << ")");
    if (isWwanConnected && !isWwanConnected_)
        Post(&UpdatesManager::Invoker_RunUpdateOperation, false, false, Environment::INVALID_SESSION_ID,
             NO_CONNECTION);
    isWwanConnected_ = isWwanConnected;
}

void UpdatesManager::RecordCheckTime(bool failed) const
{
    int delayMax = 0;
    {
        CriticalSectionLock guard(syncRoot_);
        delayMax = checkDelayMax_;
    }
    // Spreads the checks of many installations over the delay.
    qint64 const delay = Environment::GetRandomNumber(0, delayMax);
    ServiceSettings::SetLastUpdateCheckTime(DateTime(DateTime::Now().GetSeconds() + delay));
    ServiceSettings::SetLastUpdateCheckFailed(failed);
}

} // namespace Update
} // namespace Zorv
