#include "Basis/System/Environment.h"
#include "Basis/System/Logger.h"
#include "Service/Update/UpdatesManagerBindings.h"

namespace Zorv {
namespace Update {

using System::CriticalSectionLock;
using System::Environment;

void UpdatesManager::CancelUpdateOperation(uint32_t sessionId)
{
    CriticalSectionLock guard(syncRoot_);
    LOG_INFO("UpdatesManager::CancelUpdateOperation(sessionId = " << Environment::SessionId_ToString(sessionId)
                                                                   << ", sessionId_ = "
                                                                   << Environment::SessionId_ToString(sessionId_)
                                                                   << ")");
    if (sessionId_ != sessionId)
    {
        LOG_WARN("UpdatesManager: CancelUpdateOperation() called for another sessionId_: "
                 << Environment::SessionId_ToString(sessionId_));
        return;
    }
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
