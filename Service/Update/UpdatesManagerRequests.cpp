#include "Basis/System/Assert.h"
#include "Basis/System/Environment.h"
#include "Basis/System/Logger.h"
#include "Service/ServiceSettings.h"
#include "Service/Update/UpdatesManagerBindings.h"

namespace Zorv {
namespace Update {

using System::CriticalSectionLock;
using System::Environment;

// Decided under the lock, so that the posted work, which takes it first,
// finds what the decision left.
void UpdatesManager::CheckForUpdate(uint32_t sessionId, bool isForce, uint64_t connection)
{
    LOG_INFO("UpdatesManager::CheckForUpdate(sessionId = " << Environment::SessionId_ToString(sessionId)
                                                           << ", isForce = " << isForce << ")");
    CriticalSectionLock guard(syncRoot_);
    switch (state_)
    {
    case UPDATES_MANAGER_STATE_Idle:
        ServeRequestWhenIdle(sessionId, isForce, connection);
        return;
    case UPDATES_MANAGER_STATE_CheckingForUpdate:
        ServeRequestDuringCheck(sessionId, isForce, connection);
        return;
    case UPDATES_MANAGER_STATE_PendingUserAnswer:
    case UPDATES_MANAGER_STATE_PendingUserAnswerForFirmware:
    case UPDATES_MANAGER_STATE_Installing:
    case UPDATES_MANAGER_STATE_DownloadingFirmware:
    case UPDATES_MANAGER_STATE_InstallingFirmware:
        AnswerActiveOperation(sessionId);
        return;
    case UPDATES_MANAGER_STATE_Downloading:
        if (mode_ == UPDATES_MANAGER_MODE_Sdu)
            RefuseRequest(sessionId, isForce, UPDATE_RESULT_NoSilentUpdate);
        else
            AnswerActiveOperation(sessionId);
        return;
    case UPDATES_MANAGER_STATE_DownloadingHidden:
    case UPDATES_MANAGER_STATE_InstallingHidden:
        RefuseRequest(sessionId, isForce,
                      mode_ == UPDATES_MANAGER_MODE_Sdu ? UPDATE_RESULT_NoSilentUpdate : UPDATE_RESULT_NoUpdate);
        return;
    }
    UNEXPECTED_SWITCH_VALUE(state_);
}

void UpdatesManager::ServeRequestWhenIdle(uint32_t sessionId, bool isForce, uint64_t connection)
{
    if (!ServiceSettings::IsSilentUpdate())
    {
        // The check answers when it starts; a busy manager then answers instead.
        // A request like one whose run still waits is counted with it and answered by it.
        uint64_t const batch = queuedRequests_.Add(isForce, sessionId, connection, postedEntries_);
        if (batch != 0)
            Post(&UpdatesManager::Invoker_RunRequestedOperation, isForce, sessionId, connection, batch);
        return;
    }
    if (!ServiceSettings::GetUpdateFileName().isEmpty() && ServeWaitingSetup(sessionId, isForce, connection))
        return;
    // Silent updates keep the application current: only the firmware is left to look for.
    sessionId_ = sessionId;
    starter_ = connection;
    mode_ = isForce ? UPDATES_MANAGER_MODE_Fdu : UPDATES_MANAGER_MODE_Mdu;
    NotifyUpdateResult(sessionId, UPDATE_RESULT_CheckingUpdate);
    SetState(UPDATES_MANAGER_STATE_CheckingForUpdate);
    Post(&UpdatesManager::Invoker_CheckForFirmwareUpdate, false, false);
}

// The requests counted with the first come behind it, as their own runs
// would have: the manager is busy then, with the operation the first started
// or found, unless it stops. Each takes the lock on its own, as its run did,
// so that neither a stop nor another agent's call waits for a flood's answers.
void UpdatesManager::Invoker_RunRequestedOperation(bool isForce, uint32_t sessionId, uint64_t connection,
                                                   uint64_t batch)
{
    uint64_t requests = 0;
    UPDATE_RESULT answer = UPDATE_RESULT_UpdateActiveThisAgent;
    {
        CriticalSectionLock guard(syncRoot_);
        requests = queuedRequests_.Take(isForce, sessionId, connection, batch);
        Invoker_RunUpdateOperation(true, isForce, sessionId, connection);
        if (requests <= 1 || isStopping_)
            return;
        answer = ActiveOperationAnswer(sessionId);
    }
    LOG_INFO("UpdatesManager: " << requests - 1 << " more requests like it waited with it");
    for (uint64_t answered = 1; answered < requests; ++answered)
    {
        CriticalSectionLock guard(syncRoot_);
        if (isStopping_)
            return;
        NotifyUpdateResult(sessionId, answer);
    }
}

void UpdatesManager::ServeRequestDuringCheck(uint32_t sessionId, bool isForce, uint64_t connection)
{
    switch (mode_)
    {
    case UPDATES_MANAGER_MODE_Mdu:
    case UPDATES_MANAGER_MODE_Fdu:
        AnswerActiveOperation(sessionId);
        return;
    case UPDATES_MANAGER_MODE_Rdu:
        // The automatic check goes on as the agent's; it asks before it installs.
        sessionId_ = sessionId;
        starter_ = connection;
        mode_ = UPDATES_MANAGER_MODE_Mdu;
        NotifyUpdateResult(sessionId, UPDATE_RESULT_CheckingUpdate);
        return;
    case UPDATES_MANAGER_MODE_Sdu:
        // Served again when the silent check ends in Idle.
        if (isForce)
        {
            deferredInstallSessionId_ = sessionId;
            deferredInstallStarter_ = connection;
        }
        NotifyUpdateResult(sessionId, UPDATE_RESULT_NoSilentUpdate);
        return;
    }
    UNEXPECTED_SWITCH_VALUE(mode_);
}

UPDATE_RESULT UpdatesManager::ActiveOperationAnswer(uint32_t sessionId) const
{
    return sessionId_ == sessionId ? UPDATE_RESULT_UpdateActiveThisAgent : UPDATE_RESULT_UpdateActiveAnotherAgent;
}

void UpdatesManager::AnswerActiveOperation(uint32_t sessionId)
{
    NotifyUpdateResult(sessionId, ActiveOperationAnswer(sessionId));
}

void UpdatesManager::RefuseRequest(uint32_t sessionId, bool isForce, UPDATE_RESULT result)
{
    if (isForce)
        LOG_INFO("UpdatesManager: Ignoring a force check for update request in state "
                 << UPDATES_MANAGER_STATE_ToString(state_));
    NotifyUpdateResult(sessionId, result);
}

} // namespace Update
} // namespace Zorv
