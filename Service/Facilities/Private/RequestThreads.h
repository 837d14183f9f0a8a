#pragma once

#include "Basis/System/Delegate.h"

#include <condition_variable>
#include <mutex>

namespace Zorv {
namespace Facilities {
namespace Private {

// The detached request threads of a manager, which it waits for before it
// goes: they reach into the other managers, which go with it.
class RequestThreads
{
public:
    RequestThreads() = default;
    ~RequestThreads() { Close(); }
    RequestThreads(RequestThreads const&) = delete;
    RequestThreads& operator=(RequestThreads const&) = delete;

    // Runs the routine with copies of the arguments on a new detached thread;
    // false when closed or when no thread could be created.
    template <typename... A>
    bool Start(System::Delegate<void(A...)> const& routine, A const&... arguments)
    {
        if (!Enter())
            return false;
        System::Delegate<void()> const run([this, routine, arguments...] {
            Leaving const leaving(*this);
            routine(arguments...);
        });
        if (run.BeginInvoke()->HasThread())
            return true;
        Leave();
        return false;
    }

    // Waits until no thread runs.
    void WaitForAll()
    {
        std::unique_lock<std::mutex> lock(mutex_);
        ended_.wait(lock, [this] { return running_ == 0; });
    }

    // Starts no more threads and waits for the running ones.
    void Close()
    {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            closed_ = true;
        }
        WaitForAll();
    }

private:
    struct Leaving
    {
        explicit Leaving(RequestThreads& threads) : threads_(threads) {}
        ~Leaving() { threads_.Leave(); }
        RequestThreads& threads_;
    };

    bool Enter()
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (closed_)
            return false;
        ++running_;
        return true;
    }

    void Leave()
    {
        std::lock_guard<std::mutex> lock(mutex_);
        --running_;
        ended_.notify_all();
    }

    std::mutex mutex_;
    std::condition_variable ended_;
    int running_ = 0;
    bool closed_ = false;
};

} // namespace Private
} // namespace Facilities
} // namespace Zorv
