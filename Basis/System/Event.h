#pragma once

#include "Basis/System/Delegate.h"
#include "Basis/System/EventHandle.h"

#include <utility>

namespace Zorv {
namespace System {

template <typename Signature>
class Event;

// A delegate behind a lock. A raise calls a snapshot of the subscribers taken
// under the lock, outside it: subscribers may change subscriptions (their own
// too) from their callbacks, which counts from the next raise on.
template <typename... A>
class Event<void(A...)>
{
public:
    using Handler = Delegate<void(A...)>;

    void Add(Handler const& handler)
    {
        CriticalSectionLock guard(lock_);
        subscribers_.Add(handler);
    }

    void Remove(Handler const& handler)
    {
        CriticalSectionLock guard(lock_);
        subscribers_.Remove(handler);
    }

    bool IsEmpty() const
    {
        CriticalSectionLock guard(lock_);
        return subscribers_.IsEmpty();
    }

    void operator()(A... args) const
    {
        typename Handler::Targets snapshot;
        {
            CriticalSectionLock guard(lock_);
            snapshot = subscribers_.targets_;
        }
        Handler::InvokeTargets(snapshot, std::forward<A>(args)...);
    }

private:
    mutable CriticalSection lock_;
    Handler subscribers_;
};

} // namespace System
} // namespace Zorv
