#pragma once

#include "Basis/System/Event.h"

#include <type_traits>

namespace Zorv {
namespace System {

// Adds a member of the target to the event's handlers, or removes it: the
// same call subscribes on start and unsubscribes on stop.
template <typename E, typename T, typename M>
void ConnectMember(E& event, T* target, M member, bool subscribe)
{
    typename std::remove_reference_t<E>::Handler const handler(target, member);
    if (subscribe)
        event.Add(handler);
    else
        event.Remove(handler);
}

} // namespace System
} // namespace Zorv
