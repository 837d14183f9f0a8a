#pragma once

#include <QString>

namespace Zorv {
namespace Communication {

// What this service knows of the stop and restart jobs of its own unit, held
// against systemd's jobs: systemd keeps one job a unit (a new one replaces
// the one before it, job mode "replace"), so of the asks the last one the
// unit's manager sees is what the unit ends in. A run of the service's own
// program sends one ask ("/stop", "/restart") to systemd; this service's stop
// ends every process of the unit, the runs among them.
//
// A run is kept through the stop (SIGTERM has no hold on it) when the stop it
// may meet is this service's own, the one a job systemd took from it brings,
// or one that came before the ask. Otherwise the stop is an outside one,
// which is later than the ask: the run ends without sending when it meets it
// before its call, and what waited from before it is dropped.
class UnitJobState
{
public:
    enum class Job
    {
        None,
        Stop,
        Restart,
    };
    // How a run of a job ended.
    enum class RunEnd
    {
        // Its stop or restart call returned 0: systemd took the job.
        Taken,
        // systemd did not take it (a failed enable or call, a run ended for its time).
        NotTaken,
        // The unit's stop ended it by SIGTERM before its call.
        EndedByStop,
    };
    // Whose stop reached this service.
    enum class StopBy
    {
        None,
        // Not known yet: a run that may send a job is under way.
        Unsettled,
        Own,
        Outside,
    };
    // What to do with the ask that waits, once no run is under way.
    enum class Step
    {
        Nothing,
        Run,
        // Dropped: the job systemd took from this service does it already
        // (asked before the stop reached this service: later, an outside
        // job may have replaced it, and the same job sent again merges into
        // the one that runs).
        DropNeedless,
    };

    // The last ask of the unit's stop or restart that no run has taken up.
    Job asked = Job::None;
    // It came after the unit's stop had reached this service.
    bool askedAfterStop = false;
    // The job whose run is under way.
    Job running = Job::None;
    // The last job systemd took from this service's runs.
    Job taken = Job::None;
    // The unit's stop has reached this service (its SIGTERM, or a run ended by it).
    bool stopSeen = false;

    // A later ask replaces the one that waits.
    void Ask(Job job)
    {
        asked = job;
        askedAfterStop = stopSeen;
    }
    void SeeStop() { stopSeen = true; }
    void Ended(RunEnd end)
    {
        if (end == RunEnd::Taken)
            taken = running;
        if (end == RunEnd::EndedByStop)
            stopSeen = true;
        running = Job::None;
    }

    StopBy Stop() const
    {
        if (!stopSeen)
            return StopBy::None;
        if (running != Job::None)
            return StopBy::Unsettled;
        return taken != Job::None ? StopBy::Own : StopBy::Outside;
    }

    // Drops the ask that waits: the service's stop came before it could run.
    void DropAsk()
    {
        asked = Job::None;
        askedAfterStop = false;
    }

    // Drops the ask that waits when an outside stop came after it, whether a
    // run is under way or not; the job dropped, else Job::None.
    Job DropBeforeOutsideStop()
    {
        if (asked == Job::None || Stop() != StopBy::Outside || askedAfterStop)
            return Job::None;
        Job const dropped = asked;
        DropAsk();
        return dropped;
    }

    // The unit's stop has reached this service, or a job systemd took from it
    // brings one: a run then does not wait for its jobs, since the stop ends
    // every process of the unit.
    bool StopComes() const { return taken != Job::None || stopSeen; }

    // What becomes of the ask that waits now that no run is under way and
    // what came before an outside stop is dropped: on Step::Run it is
    // running, kept through the stop when keptThroughStop.
    Step Next(bool* keptThroughStop)
    {
        if (asked == Job::None)
            return Step::Nothing;
        Step step = Step::DropNeedless;
        if (asked != taken || askedAfterStop)
        {
            step = Step::Run;
            *keptThroughStop = StopComes();
            running = asked;
        }
        DropAsk();
        return step;
    }

    bool operator==(UnitJobState const& other) const
    {
        return asked == other.asked && askedAfterStop == other.askedAfterStop && running == other.running &&
               taken == other.taken && stopSeen == other.stopSeen;
    }

    static Job JobOf(QString const& controlSwitch)
    {
        return controlSwitch == "/stop" ? Job::Stop : controlSwitch == "/restart" ? Job::Restart : Job::None;
    }
    static QString SwitchOf(Job job) { return job == Job::Stop ? "/stop" : job == Job::Restart ? "/restart" : ""; }
};

} // namespace Communication
} // namespace Zorv
