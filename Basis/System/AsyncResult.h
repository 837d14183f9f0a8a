#pragma once

#include "Basis/System/EventHandle.h"

#include <atomic>

class QThread;

namespace Zorv {
namespace System {

// The completion of a call that runs elsewhere. Producers (a begun delegate
// call, a queue entry) create the completion handle and set it once the call
// has finished.
class AsyncResultCore
{
public:
    AsyncResultCore() : executingThread_(nullptr), hasThread_(false) {}
    virtual ~AsyncResultCore() { completion_.Dispose(); }
    AsyncResultCore(AsyncResultCore const&) = delete;
    AsyncResultCore& operator=(AsyncResultCore const&) = delete;

    // Waits for the completion, at most once per result. On the call's own
    // thread it reports and returns at once instead of waiting for itself.
    void EndInvoke();

    // True when a thread of its own runs (or ran) the call: false for a begun
    // delegate call whose thread could not be started.
    bool HasThread() const { return hasThread_; }

protected:
    EventHandle completion_;
    // Set by the call's own thread once it runs.
    std::atomic<QThread*> executingThread_;
    bool hasThread_;
};

template <typename R>
class AsyncResult : public AsyncResultCore
{
public:
    // The result; default-constructed when the call did not run or failed.
    R EndInvoke()
    {
        AsyncResultCore::EndInvoke();
        return result_;
    }

protected:
    R result_{};
};

template <>
class AsyncResult<void> : public AsyncResultCore
{
};

} // namespace System
} // namespace Zorv
