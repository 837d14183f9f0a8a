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
// has begun goes on to its end, and a start waits for it. Calls on other
// units change nothing that runs and are answered 0.
class UnitJobs
{
public:
    using Clock = std::chrono::steady_clock;
    // Gives a caller its exit code; false when it has ended.
    using Answerer = std::function<bool(std::string const& answer, int code)>;

    UnitJobs(std::string unit, std::vector<std::string> command, Clock::duration stopTimeLimit, StartLimit limit,
             UnitProcesses& processes, Answerer answerer, std::function<void(std::string const&)> say);

    // The unit's start at boot, counted by the start limit; false when the
    // main process cannot be started.
    bool Boot();
    // A call of systemctl's: answered now (--no-block once its job is
    // queued) or when its job is done.
    void Carry(std::string const& answer, std::vector<std::string> const& words);
    // Carries the job on after a child ended or a time-out came.
    void Progress();
    // Milliseconds until Progress is due by the clock, -1 when nothing waits for it.
    int NextTimeOut() const;

    // The manager's own end: the unit stops and takes no new job.
    void Shutdown();
    bool IsShutDown() const { return shuttingDown_ && !job_ && !stopping_; }

private:
    enum class Kind
    {
        Start,
        Stop,
        Restart,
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

    void Answer(Caller const& caller, int code, std::string const& note = std::string());
    void Install(Kind kind, std::vector<Caller> callers);
    void Finish(int code);
    void BeginStop();
    // The start of a start or restart job; its exit code.
    int StartMain();

    std::string unit_;
    std::vector<std::string> command_;
    Clock::duration stopTimeLimit_;
    StartLimit limit_;
    UnitProcesses& processes_;
    Answerer answerer_;
    std::function<void(std::string const&)> say_;
    std::optional<Job> job_;
    bool stopping_ = false;
    bool killing_ = false;
    Clock::time_point killAt_{};
    bool inactive_ = false;
    bool shuttingDown_ = false;
};

} // namespace Tools
} // namespace Zorv
