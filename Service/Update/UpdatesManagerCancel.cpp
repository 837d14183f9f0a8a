#include "Basis/System/Environment.h"
#include "Basis/System/Logger.h"
#include "Service/Update/UpdatesManagerBindings.h"

namespace Zorv {
namespace Update {

using System::CriticalSectionLock;
using System::Environment;

void UpdatesManager::CancelUpdateOperation(uint32_t sessionId, uint64_t connection)
{
    CriticalSectionLock guard(syncRoot_);
    LOG_INFO("UpdatesManager::CancelUpdateOperation(sessionId = " << Environment::SessionId_ToString(sessionId)
                                                                   << ", sessionId_ = "
                                                                   << Environment::SessionId_ToString(sessionId_)
                                                                   << ")");
    // Every peer without a numbered session has INVALID: that alone owns nothing.
    bool const ownConnection = connection != NO_CONNECTION && connection == starter_;
    bool const ownSession = sessionId != Environment::INVALID_SESSION_ID && sessionId == sessionId_;
    if (!ownConnection && !ownSession)
    {
        LOG_WARN("UpdatesManager: CancelUpdateOperation() called for another sessionId_: "
                 << Environment::SessionId_ToString(sessionId_));
        return;
    }
    RequestCancel();
}

void UpdatesManager::CancelOperationOfConnection(uint64_t connection)
{
    CriticalSectionLock guard(syncRoot_);
    if (connection == NO_CONNECTION || connection != starter_)
        return;
    LOG_INFO("UpdatesManager: The agent connection of the operation ended (sessionId_ = "
             << Environment::SessionId_ToString(sessionId_) << ")");
    starter_ = NO_CONNECTION;
    RequestCancel();
}

// The long steps read the flag after the engine answers and leave the rest
// to the completion, which runs behind them on the queue.
void UpdatesManager::RequestCancel()
{
    isCancelPending_ = true;
    Post(&UpdatesManager::Invoker_CancelCompleted);
}

void UpdatesManager::Invoker_CancelCompleted()
{
    CriticalSectionLock guard(syncRoot_);
    isCancelPending_ = false;
    LOG_INFO("UpdatesManager::Invoker_CancelCompleted(mode_ = " << UPDATES_MANAGER_MODE_ToString(mode_)
                                                                 << ", sessionId_ = "
                                                                 << Environment::SessionId_ToString(sessionId_)
                                                                 << ")");
    // Idle may replay a deferred install request, which makes its session the owner.
    uint32_t const owner = sessionId_;
    SetState(UPDATES_MANAGER_STATE_Idle);
    NotifyUpdateResult(owner, UPDATE_RESULT_Canceled);
}

void UpdatesManager::NotifyUpdateResult(uint32_t sessionId, UPDATE_RESULT result)
{
    NotifySession(sessionId, "ProcessUpdateResult", result);
}

} // namespace Update
} // namespace Zorv
