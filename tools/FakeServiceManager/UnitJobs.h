#pragma once

#include "tools/FakeServiceManager/StartLimit.h"
#include "tools/FakeServiceManager/UnitProcesses.h"

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace Zorv {
namespace Tools {

// What systemd makes of systemctl calls on the one unit it runs: one job of
// the unit at a time, a new job replacing a conflicting one that waits or
// runs (the job mode "replace"), a start merged into a restart; a stop that
// has begun goes on to its end through systemd's four stages, and a start
// waits for it. Calls on other units change nothing that runs and are
// answered 0, after the time a reload or another unit's stop takes.
class UnitJobs
{
public:
    using Clock = std::chrono::steady_clock;
    // Gives a caller its exit code; false when it has ended.
    using Answerer = std::function<bool(std::string const& answer, int code)>;

    struct Times
    {
        // TimeoutStopSec=: each stage of a stop waits this long.
        Clock::duration stop;
        // What "enable" and "disable" wait before their answer: systemd reloads its configuration.
        Clock::duration reload;
        // What "disable --now" of another unit waits more: that unit's stop.
        Clock::duration otherStop;
    };

    UnitJobs(std::string unit, std::vector<std::string> command, Times times, StartLimit limit,
             UnitProcesses& processes, Answerer answerer, std::function<void(std::string const&)> say);

    // The unit's start at boot, counted by the start limit; false when the
    // main process cannot be started.
    bool Boot();
    // A call of systemctl's: answered now (--no-block once its job is
    // queued) or when its job is done.
    void Carry(std::string const& answer, std::vector<std::string> const& words);
    // Carries the jobs on after a child ended or a time-out came.
    void Progress();
    // Milliseconds until Progress is due by the clock, -1 when nothing waits for it.
    int NextTimeOut() const;

    // The manager's own end: the unit stops and takes no new job.
    void Shutdown();
    bool IsShutDown() const { return shuttingDown_ && !job_ && stage_ == Stage::None; }

private:
    enum class Kind
    {
        Start,
        Stop,
        Restart,
    };
    // systemd's stop stages (service.c): SIGTERM to the unit's processes;
    // SIGKILL once TimeoutStopSec has passed; the final SIGTERM to what is
    // left once the main process has ended (or SIGKILL has timed out too);
    // the final SIGKILL. Each waits TimeoutStopSec.
    enum class Stage
    {
        None,
        StopSigterm,
        StopSigkill,
        FinalSigterm,
        FinalSigkill,
    };
    struct Caller
    {
        std::string answer;
        std::string call;
    };
    struct Job
    {
        Kind kind;
        // A restart's stop is over: what is left is its start.
        bool stopped;
        std::vector<Caller> callers;
    };
    // A call carried once its time has come.
    struct Delayed
    {
        Clock::time_point due;
        std::string answer;
        std::vector<std::string> words;
    };

    void Answer(Caller const& caller, int code, std::string const& note = std::string());
    void CarryNow(Caller const& caller, std::vector<std::string> const& words);
    void Install(Kind kind, std::vector<Caller> callers);
    void Finish(int code);
    void Enter(Stage stage);
    // Moves the stop on by its processes and its time-out.
    void ProgressStop();
    // The start of a start or restart job; its exit code.
    int StartMain();

    std::string unit_;
    std::vector<std::string> command_;
    Times times_;
    StartLimit limit_;
    UnitProcesses& processes_;
    Answerer answerer_;
    std::function<void(std::string const&)> say_;
    std::optional<Job> job_;
    std::vector<Delayed> delayed_;
    Stage stage_ = Stage::None;
    Clock::time_point stageEnd_{};
    // A stage of this stop has timed out: the unit ends failed.
    bool timedOut_ = false;
    // The main process ran as the stop began: its end moves the stop to the final SIGTERM.
    bool mainAtStop_ = false;
    std::string firstTerminated_;
    // The unit was given up with processes left: they do not keep it active.
    bool leftOver_ = false;
    bool inactive_ = false;
    bool shuttingDown_ = false;
};

} // namespace Tools
} // namespace Zorv
