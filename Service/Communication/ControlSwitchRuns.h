#pragma once

#include "Basis/System/Logger.h"
#include "Basis/System/Service.h"

#include <QString>
#include <QStringList>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <csignal>
#include <mutex>
#include <sys/wait.h>
#include <thread>
#include <utility>

namespace Zorv {
namespace Communication {

// The runs of the service's own program with a control switch ("/restart")
// that agents ask for, one at a time in the order asked, where of the unit's
// stop and restart the last ask wins, as systemd's job mode "replace" has it:
// a stop or restart that waits is dropped by a later one, and one equal to
// the last this service sent to systemd is needless (that job ends this
// service). A restart asked right after the disabling of the conflicting
// units (the permission-denied view asks for both at once) runs once they are
// disabled. Asks made before the hold ends (soon after the service's start)
// wait for its end, so that no flood of asks, however fast, starts the unit
// more often than once a hold: systemd refuses starts past its start limit.
// The unit's stop and restart never wait for their job (their caller is
// ended with the unit), and no run does once this service has sent one or
// its stop has begun: a process forked during the stop is not signalled, so a
// run waiting for its job would hold the stop, and the job, until the stop's
// time-out.
class ControlSwitchRuns
{
public:
    using Clock = std::chrono::steady_clock;
    // An honest run's jobs take as long as a conflicting unit's stop, at
    // most systemd's stop time-out of 90 s; one that runs longer is ended.
    static constexpr std::chrono::milliseconds RunTimeLimit{100000};

    // Starts the run, false when it cannot; ended is called once with the
    // run's wait status when it has ended, never from within the call.
    using Starter = std::function<bool(QString const& controlSwitch, bool waitsForJob,
                                       std::function<void(int waitStatus)> const& ended)>;

    // True once the service's stop has begun.
    using StopBegun = bool (*)();

    ControlSwitchRuns(Starter starter, Clock::time_point holdEnd,
                      StopBegun stopBegun = &System::Service::IsStopRequested);
    ~ControlSwitchRuns();
    ControlSwitchRuns(ControlSwitchRuns const&) = delete;
    ControlSwitchRuns& operator=(ControlSwitchRuns const&) = delete;

    void Ask(QString const& controlSwitch);

    // The service's stop, once no ask can come: held asks are dropped (the
    // stop came after them), and so is a stop or restart that waits behind a
    // run when this service sent neither and it was asked before the stop
    // began (the stop came from outside, after it); what else waits is started when the run ends, and the stop waits
    // for that at most the time limit; what still waits then is dropped and
    // logged.
    void Finish(Clock::duration timeLimit);

private:
    static bool IsUnitJob(QString const& controlSwitch);
    void Ended(int waitStatus);
    // Under the lock.
    void StartNext();
    void AwaitHoldEnd();

    Starter const starter_;
    Clock::time_point const holdEnd_;
    StopBegun const stopBegun_;
    std::mutex mutex_;
    std::condition_variable changed_;
    bool running_ = false;
    QString runningSwitch_;
    QStringList waiting_;
    // The stop or restart this service last sent to systemd, empty when none.
    QString sent_;
    // The stop or restart that waits was asked once the service's stop had begun.
    bool unitAskAfterStop_ = false;
    bool finishing_ = false;
    std::thread hold_;
};

inline bool ControlSwitchRuns::IsUnitJob(QString const& controlSwitch)
{
    return controlSwitch == "/stop" || controlSwitch == "/restart";
}

inline ControlSwitchRuns::ControlSwitchRuns(Starter starter, Clock::time_point holdEnd, StopBegun stopBegun)
    : starter_(std::move(starter)), holdEnd_(holdEnd), stopBegun_(stopBegun)
{
}

inline ControlSwitchRuns::~ControlSwitchRuns()
{
    {
        std::lock_guard<std::mutex> const lock(mutex_);
        waiting_.clear();
        finishing_ = true;
    }
    changed_.notify_all();
    if (hold_.joinable())
        hold_.join();
}

inline void ControlSwitchRuns::Ask(QString const& controlSwitch)
{
    std::lock_guard<std::mutex> const lock(mutex_);
    if (IsUnitJob(controlSwitch))
    {
        // The later ask replaces the one that waits.
        waiting_.erase(std::remove_if(waiting_.begin(), waiting_.end(), &IsUnitJob), waiting_.end());
        // Once the stop has begun, a run of the job may have been ended
        // before it sent it: sent again, it merges into systemd's own.
        if (controlSwitch == sent_ && !stopBegun_())
            return;
        unitAskAfterStop_ = stopBegun_();
    }
    else
        // Asked again, it runs after what was asked before it.
        waiting_.removeAll(controlSwitch);
    waiting_.append(controlSwitch);
    if (Clock::now() < holdEnd_ && !hold_.joinable())
        hold_ = std::thread([this] { AwaitHoldEnd(); });
    StartNext();
}

inline void ControlSwitchRuns::AwaitHoldEnd()
{
    std::unique_lock<std::mutex> lock(mutex_);
    if (!changed_.wait_until(lock, holdEnd_, [this] { return finishing_; }) && !waiting_.isEmpty())
        LOG_INFO("ControlSwitchRuns: the hold after the start has ended; " << waiting_.join(' ') << " runs");
    StartNext();
}

inline void ControlSwitchRuns::Finish(Clock::duration timeLimit)
{
    std::unique_lock<std::mutex> lock(mutex_);
    if (Clock::now() < holdEnd_)
        waiting_.clear();
    // At most one of the unit's asks waits.
    auto const unitAsk = std::find_if(waiting_.begin(), waiting_.end(), &IsUnitJob);
    if (sent_.isEmpty() && !unitAskAfterStop_ && unitAsk != waiting_.end())
    {
        LOG_INFO("ControlSwitchRuns: the unit's stop came from outside after " << *unitAsk << "; not run");
        waiting_.erase(unitAsk);
    }
    finishing_ = true;
    changed_.notify_all();
    if (changed_.wait_for(lock, timeLimit, [this] { return waiting_.isEmpty(); }))
        return;
    LOG_ERROR("ControlSwitchRuns: the run of " << runningSwitch_ << " did not end within the stop; "
                                               << waiting_.join(' ') << " not run");
    waiting_.clear();
}

inline void ControlSwitchRuns::Ended(int waitStatus)
{
    std::lock_guard<std::mutex> const lock(mutex_);
    running_ = false;
    // A stop or restart that systemd did not take leaves the unit running;
    // the unit's own stop ends the run by SIGTERM.
    bool const taken = WIFEXITED(waitStatus) ? WEXITSTATUS(waitStatus) == 0 : WTERMSIG(waitStatus) == SIGTERM;
    if (runningSwitch_ == sent_ && !taken)
        sent_.clear();
    StartNext();
}

inline void ControlSwitchRuns::StartNext()
{
    if (Clock::now() < holdEnd_ && !finishing_)
        return;
    while (!running_ && !waiting_.isEmpty())
    {
        QString const next = waiting_.takeFirst();
        bool const waitsForJob = !IsUnitJob(next) && sent_.isEmpty() && !stopBegun_();
        running_ = starter_(next, waitsForJob, [this](int waitStatus) { Ended(waitStatus); });
        if (!running_)
            continue;
        runningSwitch_ = next;
        if (IsUnitJob(next))
            sent_ = next;
    }
    changed_.notify_all();
}

} // namespace Communication
} // namespace Zorv
