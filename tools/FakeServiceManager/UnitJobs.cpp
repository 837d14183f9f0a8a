/*
 * Turns systemctl calls into starts and stops of one unit, driven by an outer loop that calls
 * Progress whenever a child ends or NextTimeOut runs out. A call is either delayed or carried at
 * once; if it concerns this unit it may install a job, whose callers are answered when the job
 * finishes. The job says what is wanted, while the stage says how far a running stop has come, and
 * the two are kept apart so that replacing a job never breaks off a stop. After each Progress a
 * job is left only while a stop stage runs.
 */
#include "tools/FakeServiceManager/UnitJobs.h"

#include <algorithm>
#include <utility>

namespace Zorv {
namespace Tools {

namespace {

// How often a SIGKILL stage signals again what the unit still forks, as
// systemd's kill of a control group goes on while it finds new processes.
auto const KillInterval = std::chrono::milliseconds(100);

// The search skips the verb, so the list must not be empty; Carry turns empty calls away before
// they get here.
bool Holds(std::vector<std::string> const& words, std::string const& word)
{
    return std::find(words.begin() + 1, words.end(), word) != words.end();
}

int Milliseconds(UnitJobs::Clock::duration span)
{
    auto const count = std::chrono::duration_cast<std::chrono::milliseconds>(span).count();
    // Rounds up, so that a wait does not end just before its time: 2.7 ms becomes 3. A time
    // already past gives 1, never a negative number, which would read as no time-out.
    return static_cast<int>(std::max<long long>(count, 0) + 1);
}

} // namespace

UnitJobs::UnitJobs(std::string unit, std::vector<std::string> command, Times times, StartLimit limit,
                   UnitProcesses& processes, Answerer answerer, std::function<void(std::string const&)> say)
    : unit_(std::move(unit)),
      command_(std::move(command)),
      times_(times),
      limit_(limit),
      processes_(processes),
      answerer_(std::move(answerer)),
      say_(std::move(say))
{
}

bool UnitJobs::Boot()
{
    // No job is involved, so a refused or failed start has no caller to answer.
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
    // systemctl reloads the manager's configuration after it has changed the
    // unit files, and a --now job on another unit waits for it unless --no-block.
    Clock::duration delay = Clock::duration::zero();
    if (verb == "enable" || verb == "disable")
        delay += times_.reload;
    // The delays add up: "disable --now" of another unit waits the reload and that unit's stop,
    // while for this unit it waits only the reload, as its own stop is carried out as a job.
    if (verb == "disable" && Holds(words, "--now") && !Holds(words, "--no-block") && !Holds(words, unit_))
        delay += times_.otherStop;
    if (delay > Clock::duration::zero())
        delayed_.push_back({Clock::now() + delay, answer, words});
    else
        CarryNow(caller, words);
    // A job installed just now is acted on at once, without waiting for the next event.
    Progress();
}

void UnitJobs::CarryNow(Caller const& caller, std::vector<std::string> const& words)
{
    std::string const& verb = words.front();
    bool const now = Holds(words, "--now");
    if (!Holds(words, unit_))
        return Answer(caller, 0);
    // Falls through to the answer 0 below, as reset-failed asks for no job.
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
        // The caller is answered before the job runs and is not added to it, so it never learns
        // whether the job failed.
        Answer(caller, 0);
        Install(kind, {});
    }
    else
        Install(kind, {caller});
}

void UnitJobs::Install(Kind kind, std::vector<Caller> callers)
{
    // Two stops, or two of start and restart, share one job and its result. A start that meets a
    // restart leaves it a restart, and a restart turns a waiting start into one.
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
    // The stage is left alone: a start that replaces a running stop waits until that stop has
    // ended.
    job_ = Job{kind, false, std::move(callers)};
}

void UnitJobs::Finish(int code)
{
    // The job is taken out before its callers are answered, so the unit has no job by then. There
    // must be a job when this is called.
    Job const done = std::move(*job_);
    job_.reset();
    for (Caller const& caller : done.callers)
        Answer(caller, code);
}

void UnitJobs::Enter(Stage stage)
{
    stage_ = stage;
    // Every stage gets the full time anew: with a stop time of 5 s, a stop that runs through all
    // four stages takes about 20 s.
    stageEnd_ = Clock::now() + times_.stop;
    if (stage == Stage::StopSigterm || stage == Stage::FinalSigterm)
        processes_.Terminate();
    else
        UnitProcesses::Kill();
    if (stage == Stage::StopSigterm)
    {
        timedOut_ = false;
        mainAtStop_ = processes_.IsMainRunning();
        // Copied now, because the final SIGTERM overwrites the list and the closing message names
        // the processes signalled first.
        firstTerminated_ = processes_.Terminated();
    }
    if (stage == Stage::FinalSigterm)
        say_("final SIGTERM to what is left:" + processes_.Terminated());
}

int UnitJobs::StartMain()
{
    // The start is counted before the fork, so one that fails to fork uses up the limit as well.
    if (!limit_.Allows(Clock::now()))
    {
        say_("start refused: start limit of " + limit_.Describe() + " hit");
        return 1;
    }
    if (!processes_.StartMain(command_))
        return 1;
    inactive_ = false;
    leftOver_ = false;
    // 0 says only that the process was forked; a command that cannot be executed shows up later as
    // a main process that ended.
    return 0;
}

void UnitJobs::ProgressStop()
{
    if (stage_ == Stage::None)
        return;
    // Being empty is tested before any time-out, so a stop whose last process ends late still
    // counts as ended at whatever stage it has reached.
    if (UnitProcesses::IsEmpty())
    {
        stage_ = Stage::None;
        say_("stop ended" + firstTerminated_);
        if (timedOut_)
            say_("unit failed (timeout)");
    }
    else if ((stage_ == Stage::StopSigterm || stage_ == Stage::StopSigkill) && mainAtStop_ &&
             !processes_.IsMainRunning())
        Enter(Stage::FinalSigterm);
    else if (Clock::now() < stageEnd_)
    {
        // Signals again on every pass, to catch processes forked since the last SIGKILL.
        if (stage_ == Stage::StopSigkill || stage_ == Stage::FinalSigkill)
            UnitProcesses::Kill();
        return;
    }
    else if (stage_ == Stage::StopSigterm)
    {
        timedOut_ = true;
        say_("stop time-out: SIGKILL to what is left");
        Enter(Stage::StopSigkill);
    }
    else if (stage_ == Stage::StopSigkill)
    {
        say_("SIGKILL time-out: processes still around");
        Enter(Stage::FinalSigterm);
    }
    else if (stage_ == Stage::FinalSigterm)
    {
        timedOut_ = true;
        say_("final SIGTERM time-out: SIGKILL to what is left");
        Enter(Stage::FinalSigkill);
    }
    else
    {
        // systemd gives the unit up: failed, its processes left where they are.
        stage_ = Stage::None;
        leftOver_ = true;
        // Forgetting the main process lets a waiting restart fork a new one, where it would
        // otherwise be taken as still running.
        processes_.ForgetMain();
        say_("unit failed (timeout), " + std::to_string(UnitProcesses::Count()) + " processes left");
    }
    if (stage_ != Stage::None)
        return;
    // The stop is over: a stop job is done, a restart goes on to its start.
    if (job_ && job_->kind == Kind::Stop)
        Finish(0);
    else if (job_)
        job_->stopped = true;
}

void UnitJobs::Progress()
{
    // Reaping comes first: an ended child not yet reaped still counts as a process of the unit,
    // and the main process counts as running until then.
    processes_.Reap();
    Clock::time_point const now = Clock::now();
    for (auto call = delayed_.begin(); call != delayed_.end();)
    {
        if (call->due > now)
        {
            ++call;
            continue;
        }
        // The call is moved out before its entry is erased, and erase yields the next entry to
        // look at.
        Delayed const due = std::move(*call);
        call = delayed_.erase(call);
        Caller caller{due.answer, ""};
        for (std::string const& word : due.words)
            caller.call += " " + word;
        CarryNow(caller, due.words);
    }
    ProgressStop();
    if (job_ && job_->kind != Kind::Start && !job_->stopped && stage_ == Stage::None)
    {
        // A unit given up with processes left is not active: its stop is done.
        bool const active = processes_.IsMainRunning() || (!leftOver_ && !UnitProcesses::IsEmpty());
        if (active)
            Enter(Stage::StopSigterm);
        else if (job_->kind == Kind::Stop)
            Finish(0);
        else
            job_->stopped = true;
    }
    // A restart gets here only with its stop over, since the block above would otherwise have
    // entered a stage. A start of a running unit succeeds without using up the start limit.
    if (job_ && job_->kind != Kind::Stop && stage_ == Stage::None)
        Finish(processes_.IsMainRunning() ? 0 : StartMain());
    // The flag lets this be told once per end; the next successful start clears it.
    if (!job_ && stage_ == Stage::None && !processes_.IsMainRunning() && !inactive_)
    {
        inactive_ = true;
        say_("unit inactive");
    }
}

int UnitJobs::NextTimeOut() const
{
    int next = -1;
    for (Delayed const& call : delayed_)
    {
        int const left = Milliseconds(call.due - Clock::now());
        next = next < 0 ? left : std::min(next, left);
    }
    if (stage_ == Stage::None)
        return next;
    int stage = Milliseconds(stageEnd_ - Clock::now());
    // SIGKILL stages wake at least every 100 ms to signal again: with 4 s of the stage left and a
    // delayed call due in 2 s, the result is 100.
    if (stage_ == Stage::StopSigkill || stage_ == Stage::FinalSigkill)
        stage = std::min(stage, static_cast<int>(KillInterval.count()));
    return next < 0 ? stage : std::min(next, stage);
}

void UnitJobs::Shutdown()
{
    // Only the first call installs the stop; later ones just move it on. The stop replaces a
    // waiting start or restart, whose callers get 1, and no later call can replace it.
    if (!shuttingDown_)
        Install(Kind::Stop, {});
    shuttingDown_ = true;
    Progress();
}

} // namespace Tools
} // namespace Zorv
