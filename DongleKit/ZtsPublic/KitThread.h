#pragma once

#include "DongleKit/Public/KitClock.h"

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace DongleKit {

// A background thread of the kit with a cooperative stop: stopping wakes its
// sleep and aborts its HTTP transfer, then joins it, so no kit thread outlives
// the call that ends it (or the library).
class KitThread
{
public:
    KitThread() = default;
    KitThread(KitThread const&) = delete;
    KitThread& operator=(KitThread const&) = delete;
    ~KitThread();

    // Runs the body on a thread of its own; false when one runs already or none could start.
    bool Start(std::function<void(KitThread&)> body);
    // Asks the thread to end and waits for it; false when none runs.
    bool Stop();
    bool IsRunning() const;

    // For the body: waits this kit duration; false as soon as a stop is asked.
    bool Sleep(KitClock::Duration duration);
    bool IsStopRequested() const { return stopRequested_.load(); }

private:
    mutable std::mutex lock_;
    std::condition_variable wake_;
    std::atomic<bool> stopRequested_{false};
    std::thread thread_;
};

// The stop of a kit thread, shared by both variants: false when none runs.
bool ZT_CancelThread(KitThread& thread);

} // namespace DongleKit
