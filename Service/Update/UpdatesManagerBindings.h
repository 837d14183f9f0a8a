#pragma once

// How the update manager reaches its queue and the agents.
#include "Service/Communication/AgentProxy.h"
#include "Service/Update/UpdatesManager.h"

namespace Zorv {
namespace Update {

// Never runs inside its poster, also when the poster is the queue's own thread.
template <typename... A, typename... V>
void UpdatesManager::Post(void (UpdatesManager::*member)(A...), V const&... args)
{
    QSharedPointer<System::SingleThreadSynchronizeInvoke> const invoker = invoker_;
    if (!invoker)
        return;
    invoker->InvokeEntry(new System::SynchronizeInvoke::ThreadMethodEntryTN<void, A...>(
        System::SynchronizeInvoke::Asynchronous, System::Delegate<void(A...)>(this, member), args...));
    // Counted once queued: a drain that read the count before the entry was
    // queued would put its mark in front of the entry and end before it runs.
    ++postedEntries_;
}

// The newest connection: a stale one of a restarted agent may still be listed.
template <typename... A>
void UpdatesManager::NotifySession(uint32_t sessionId, QString const& name, A const&... args)
{
    QSharedPointer<Communication::AgentProxy> const agent = Communication::AgentProxy::FindNewestOfSession(sessionId);
    if (agent)
        Communication::AgentProxy::NotifyListed(agent.data(), name, args...);
}

} // namespace Update
} // namespace Zorv
