#include "DongleKit/ZtsPublic/KitThread.h"

#include "DongleKit/HttpAdapter/HttpPost.h"

namespace DongleKit {

KitThread::~KitThread()
{
    Stop();
}

bool KitThread::Start(std::function<void(KitThread&)> body)
{
    std::lock_guard<std::mutex> guard(lock_);
    if (thread_.joinable()) {
        return false;
    }
    stopRequested_ = false;
    try {
        thread_ = std::thread([this, body = std::move(body)] {
            Http::SetAbortFlagOfThisThread(&stopRequested_);
            body(*this);
        });
    } catch (std::system_error const&) {
        return false;
    }
    return true;
}

bool KitThread::Stop()
{
    std::thread stopping;
    {
        std::lock_guard<std::mutex> guard(lock_);
        if (!thread_.joinable()) {
            return false;
        }
        stopRequested_ = true;
        stopping = std::move(thread_);
    }
    wake_.notify_all();
    // A callback on the thread itself may end it: it stops at its next check.
    if (stopping.get_id() == std::this_thread::get_id()) {
        stopping.detach();
    } else {
        stopping.join();
    }
    return true;
}

bool KitThread::IsRunning() const
{
    std::lock_guard<std::mutex> guard(lock_);
    return thread_.joinable();
}

bool KitThread::Sleep(KitClock::Duration duration)
{
    std::unique_lock<std::mutex> guard(lock_);
    return !KitClock::WaitFor(wake_, guard, duration, [this] { return stopRequested_.load(); });
}

bool ZT_CancelThread(KitThread& thread)
{
    return thread.Stop();
}

} // namespace DongleKit
