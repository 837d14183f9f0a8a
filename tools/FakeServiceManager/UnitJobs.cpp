#include "tools/FakeServiceManager/UnitJobs.h"

#include <algorithm>
#include <utility>

namespace Zorv {
namespace Tools {

namespace {

// How often the time-out's SIGKILL goes again to what the unit still forks.
auto const KillInterval = std::chrono::milliseconds(100);

bool Holds(std::vector<std::string> const& words, std::string const& word)
{
    return std::find(words.begin() + 1, words.end(), word) != words.end();
}

} // namespace

UnitJobs::UnitJobs(std::string unit, std::vector<std::string> command, Clock::duration stopTimeLimit,
                   StartLimit limit, UnitProcesses& processes, Answerer answerer,
                   std::function<void(std::string const&)> say)
    : unit_(std::move(unit)),
      command_(std::move(command)),
      stopTimeLimit_(stopTimeLimit),
      limit_(limit),
      processes_(processes),
      answerer_(std::move(answerer)),
      say_(std::move(say))
{
}

bool UnitJobs::Boot()
{
    return StartMain() == 0;
}

void UnitJobs::Answer(Caller const& caller, int code, std::string const& note)
{
    bool const answered = answerer_(caller.answer, code);
    say_("job" + caller.call + " -> " + std::to_string(code) + note + (answered ? "" : ", caller ended"));
}

void UnitJobs::Carry(std::string const& answer, std::vector<std::string> const& words)
{
    Caller caller{answer, ""};
    for (std::string const& word : words)
        caller.call += " " + word;
    if (words.empty())
        return Answer(caller, 1);
    std::string const& verb = words.front();
    bool const now = Holds(words, "--now");
    if (!Holds(words, unit_))
        return Answer(caller, 0);
    if (verb == "reset-failed")
        limit_.Reset();
    Kind kind = Kind::Start;
    if (verb == "stop" || (verb == "disable" && now))
        kind = Kind::Stop;
    else if (verb == "restart")
        kind = Kind::Restart;
    else if (verb != "start" && !(verb == "enable" && now))
        return Answer(caller, 0);
    if (shuttingDown_)
        return Answer(caller, 1, ", shutting down");
    if (Holds(words, "--no-block"))
    {
        Answer(caller, 0);
        Install(kind, {});
    }
    else
        Install(kind, {caller});
    Progress();
}

void UnitJobs::Install(Kind kind, std::vector<Caller> callers)
{
    if (job_ && (job_->kind == Kind::Stop) == (kind == Kind::Stop))
    {
        if (kind == Kind::Restart && job_->kind == Kind::Start)
            job_->kind = Kind::Restart;
        job_->callers.insert(job_->callers.end(), callers.begin(), callers.end());
        return;
    }
    if (job_)
    {
        for (Caller const& replaced : job_->callers)
            Answer(replaced, 1, ", replaced");
    }
    job_ = Job{kind, false, std::move(callers)};
}

void UnitJobs::Finish(int code)
{
    Job const done = std::move(*job_);
    job_.reset();
    for (Caller const& caller : done.callers)
        Answer(caller, code);
}

void UnitJobs::BeginStop()
{
    processes_.Terminate();
    stopping_ = true;
    killAt_ = Clock::now() + stopTimeLimit_;
}

int UnitJobs::StartMain()
{
    if (!limit_.Allows(Clock::now()))
    {
        say_("start refused: start limit of " + limit_.Describe() + " hit");
        return 1;
    }
    if (!processes_.StartMain(command_))
        return 1;
    inactive_ = false;
    return 0;
}

void UnitJobs::Progress()
{
    processes_.Reap();
    if (stopping_ && UnitProcesses::IsEmpty())
    {
        stopping_ = false;
        killing_ = false;
        say_("stop ended" + processes_.Terminated());
    }
    else if (stopping_ && Clock::now() >= killAt_)
    {
        if (!killing_)
            say_("stop time-out: SIGKILL to what is left");
        killing_ = true;
        UnitProcesses::Kill();
    }
    if (job_ && job_->kind != Kind::Start && !job_->stopped && !stopping_)
    {
        if (!UnitProcesses::IsEmpty())
            BeginStop();
        else if (job_->kind == Kind::Stop)
            Finish(0);
        else
            job_->stopped = true;
    }
    if (job_ && job_->kind != Kind::Stop && !stopping_)
        Finish(processes_.IsMainRunning() ? 0 : StartMain());
    if (!job_ && !stopping_ && !processes_.IsMainRunning() && !inactive_)
    {
        inactive_ = true;
        say_("unit inactive");
    }
}

int UnitJobs::NextTimeOut() const
{
    if (!stopping_)
        return -1;
    if (killing_)
        return static_cast<int>(KillInterval.count());
    auto const left = std::chrono::duration_cast<std::chrono::milliseconds>(killAt_ - Clock::now()).count();
    return static_cast<int>(std::max<long long>(left, 0) + 1);
}

void UnitJobs::Shutdown()
{
    if (!shuttingDown_)
        Install(Kind::Stop, {});
    shuttingDown_ = true;
    Progress();
}

} // namespace Tools
} // namespace Zorv
