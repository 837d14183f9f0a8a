#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>

// The one time base of every wait of the kit: sleeps, semaphore and
// condition waits, transfer time-outs. The kit's unit tests run it faster;
// nothing in the shipped libraries changes its pace.
namespace DongleKit {
namespace KitClock {

using Duration = std::chrono::milliseconds;

// The real length of a kit duration.
Duration Real(Duration kitDuration);

void Sleep(Duration kitDuration);

// Waits on the condition until the predicate holds or the kit duration has passed; the predicate's last value.
template <typename Predicate>
bool WaitFor(std::condition_variable& condition, std::unique_lock<std::mutex>& lock, Duration kitDuration,
             Predicate predicate)
{
    return condition.wait_for(lock, Real(kitDuration), predicate);
}

// For the kit's unit tests only: every duration is divided by this (1 restores the real pace).
void SetSpeedUp(int divisor);

} // namespace KitClock
} // namespace DongleKit
