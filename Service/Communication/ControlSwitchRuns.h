#pragma once

#include "Basis/System/Logger.h"
#include "Basis/System/Service.h"
#include "Service/Communication/UnitJobState.h"

#include <QString>
#include <QStringList>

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
// that agents ask for, one at a time in the order asked. Of the unit's stop
// and restart the last ask wins, as systemd's job mode "replace" has it
// (UnitJobState holds what this service knows of them). A restart asked
// right after the disabling of the conflicting units (the permission-denied
// view asks for both at once) runs once they are disabled. Asks made before
// the hold ends (soon after the service's start) wait for its end, so that
// no flood of asks, however fast, starts the unit more often than once a
// hold: systemd refuses starts past its start limit. The unit's stop and
// restart never wait for their job (their caller is ended with the unit),
// and no run does once systemd has taken one of them from this service or
// the unit's stop has reached it: the stop ends every process of the unit.
class ControlSwitchRuns
{
public:
    using Clock = std::chrono::steady_clock;
    // An honest run's jobs take as long as a conflicting unit's stop, at
    // most systemd's stop time-out of 90 s; one that runs longer is ended.
    static constexpr std::chrono::milliseconds RunTimeLimit{100000};

    enum class Form
    {
        // It waits for its jobs.
        WaitsForJobs,
        // It asks for its jobs and does not wait for them ("--no-block").
        NoBlock,
        // As NoBlock, and no SIGTERM ends it from its start: the unit's
        // stop it meets is this service's own, or one before its ask.
        NoBlockThroughStop,
    };
    // Starts the run, false when it cannot; ended is called once with the
    // run's wait status when it has ended, never from within the call. A run
    // of the unit's stop or restart exits with 0 only when systemd took its
    // job, and one that meets the unit's stop before its call ends by SIGTERM.
    using Starter = std::function<bool(QString const& controlSwitch, Form form,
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
    // stop came after them); what else waits is started when the run before
    // it ends, or dropped as UnitJobState has it, and the stop waits for that
    // at most the time limit; what still waits then is dropped and logged.
    void Finish(Clock::duration timeLimit);

private:
    // The place of the unit's ask among the waiting switches.
    static QString const UnitAsk;

    void Ended(bool unitJob, int waitStatus);
    // Under the lock.
    void SeeStopIfBegun();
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
    UnitJobState unit_;
    bool finishing_ = false;
    std::thread hold_;
};

inline QString const ControlSwitchRuns::UnitAsk = "the unit's stop or restart";

inline ControlSwitchRuns::ControlSwitchRuns(Starter starter, Clock::time_point holdEnd, StopBegun stopBegun)
    : starter_(std::move(starter)), holdEnd_(holdEnd), stopBegun_(stopBegun)
{
}

inline ControlSwitchRuns::~ControlSwitchRuns()
{
    {
        std::lock_guard<std::mutex> const lock(mutex_);
        waiting_.clear();
        unit_.DropAsk();
        finishing_ = true;
    }
    changed_.notify_all();
    if (hold_.joinable())
        hold_.join();
}

inline void ControlSwitchRuns::SeeStopIfBegun()
{
    if (stopBegun_())
        unit_.SeeStop();
}

inline void ControlSwitchRuns::Ask(QString const& controlSwitch)
{
    std::lock_guard<std::mutex> const lock(mutex_);
    SeeStopIfBegun();
    UnitJobState::Job const job = UnitJobState::JobOf(controlSwitch);
    QString const place = job == UnitJobState::Job::None ? controlSwitch : UnitAsk;
    if (job != UnitJobState::Job::None)
        unit_.Ask(job);
    // Asked again, it runs after what was asked before it.
    waiting_.removeAll(place);
    waiting_.append(place);
    if (Clock::now() < holdEnd_ && !hold_.joinable())
        hold_ = std::thread([this] { AwaitHoldEnd(); });
    StartNext();
}

inline void ControlSwitchRuns::AwaitHoldEnd()
{
    std::unique_lock<std::mutex> lock(mutex_);
    if (!changed_.wait_until(lock, holdEnd_, [this] { return finishing_; }) && !waiting_.isEmpty())
        LOG_INFO("ControlSwitchRuns: the hold after the start has ended; " << waiting_.join(", ") << " runs");
    StartNext();
}

inline void ControlSwitchRuns::Finish(Clock::duration timeLimit)
{
    std::unique_lock<std::mutex> lock(mutex_);
    unit_.SeeStop();
    if (Clock::now() < holdEnd_)
    {
        waiting_.clear();
        unit_.DropAsk();
    }
    finishing_ = true;
    StartNext();
    if (changed_.wait_for(lock, timeLimit, [this] { return waiting_.isEmpty(); }))
        return;
    LOG_ERROR("ControlSwitchRuns: the run of " << runningSwitch_ << " did not end within the stop; "
                                               << waiting_.join(", ") << " not run");
    waiting_.clear();
    unit_.DropAsk();
}

inline void ControlSwitchRuns::Ended(bool unitJob, int waitStatus)
{
    std::lock_guard<std::mutex> const lock(mutex_);
    running_ = false;
    bool const endedByStop = WIFSIGNALED(waitStatus) && WTERMSIG(waitStatus) == SIGTERM;
    if (unitJob)
        unit_.Ended(WIFEXITED(waitStatus) && WEXITSTATUS(waitStatus) == 0 ? UnitJobState::RunEnd::Taken
                    : endedByStop                                          ? UnitJobState::RunEnd::EndedByStop
                                                                           : UnitJobState::RunEnd::NotTaken);
    else if (endedByStop)
        unit_.SeeStop();
    StartNext();
}

inline void ControlSwitchRuns::StartNext()
{
    if (Clock::now() < holdEnd_ && !finishing_)
        return;
    SeeStopIfBegun();
    // Whichever thread sees the stop first drops what waited from before an
    // outside one, while another switch's run is under way too.
    UnitJobState::Job const dropped = unit_.DropBeforeOutsideStop();
    if (dropped != UnitJobState::Job::None)
    {
        waiting_.removeAll(UnitAsk);
        LOG_INFO("ControlSwitchRuns: the unit's stop came from outside after " << UnitJobState::SwitchOf(dropped)
                                                                               << "; not run");
    }
    while (!running_ && !waiting_.isEmpty())
    {
        QString next = waiting_.takeFirst();
        Form form = unit_.StopComes() ? Form::NoBlock : Form::WaitsForJobs;
        bool const unitJob = next == UnitAsk;
        if (unitJob)
        {
            bool keptThroughStop = false;
            // Dropped when needless: the job systemd took does it already.
            if (unit_.Next(&keptThroughStop) != UnitJobState::Step::Run)
                continue;
            next = UnitJobState::SwitchOf(unit_.running);
            form = keptThroughStop ? Form::NoBlockThroughStop : Form::NoBlock;
        }
        running_ = starter_(next, form, [this, unitJob](int waitStatus) { Ended(unitJob, waitStatus); });
        if (running_)
            runningSwitch_ = next;
        else if (unitJob)
            unit_.Ended(UnitJobState::RunEnd::NotTaken);
    }
    changed_.notify_all();
}

} // namespace Communication
} // namespace Zorv
