// The unit's stop and restart as this service knows them, each transition
// held against what systemd does with the jobs.
#include "Service/Communication/UnitJobState.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>

namespace UnitJobStateTesting {

using Zorv::Communication::UnitJobState;
using Job = UnitJobState::Job;
using RunEnd = UnitJobState::RunEnd;
using Step = UnitJobState::Step;
using StopBy = UnitJobState::StopBy;

// A state said field by field, every field it does not name at its start.
struct State
{
    // Writes the waiting ask alone and leaves askedAfterStop as it was. Like the other setters it
    // returns the same object, so calls chain on a temporary.
    State& Asked(Job job)
    {
        value.asked = job;
        return *this;
    }
    // Sets the flag together with the ask but not stopSeen, so rows that mean a stop already seen
    // chain StopSeen() as well.
    State& AskedAfterStop(Job job)
    {
        value.asked = job;
        value.askedAfterStop = true;
        return *this;
    }
    State& Running(Job job)
    {
        value.running = job;
        return *this;
    }
    State& Taken(Job job)
    {
        value.taken = job;
        return *this;
    }
    State& StopSeen()
    {
        value.stopSeen = true;
        return *this;
    }
    // Implicit, so that a chain can stand where a table wants a UnitJobState. The reference points
    // into a temporary that dies with the full expression; the tables are sound because their
    // fields are values and copy it.
    operator UnitJobState const&() const { return value; }

    UnitJobState value;
};

// Used in the failure messages. State().Asked(Job::Restart).StopSeen() reads "asked restart,
// running -, taken -, stop seen".
std::string Describe(UnitJobState const& state)
{
    // Whatever is neither None nor Stop prints as "restart", so a further Job value would need its
    // own branch here.
    auto const name = [](Job job) { return job == Job::None ? "-" : job == Job::Stop ? "stop" : "restart"; };
    return std::string("asked ") + name(state.asked) + (state.askedAfterStop ? " after the stop" : "") + ", running " +
           name(state.running) + ", taken " + name(state.taken) + (state.stopSeen ? ", stop seen" : "");
}

// One transition: the event runs on a copy of before, and the result must equal after, so a row
// also states what the event has to leave alone.
struct Row
{
    char const* name;
    UnitJobState before;
    // Takes plain lambdas as well as capturing ones, and may hold an expectation of its own about
    // what the call returns.
    std::function<void(UnitJobState&)> event;
    UnitJobState after;
};

// Covers the events that change the state, apart from Next(). Ended() clears the running job in
// each case: with Restart running and Stop taken, Taken leaves Restart as the taken job, NotTaken
// leaves Stop, and EndedByStop sets stopSeen.
TEST(UnitJobStateTest, AsksRunsAndStopsChangeTheStateAsSystemdsJobsHaveIt)
{
    // Builds an event that checks the job DropBeforeOutsideStop() returns, None meaning that the
    // ask stays. The job is captured by value because the event runs long after this call has
    // returned.
    auto const dropBeforeOutsideStop = [](Job dropped) {
        return [dropped](UnitJobState& s) { EXPECT_EQ(s.DropBeforeOutsideStop(), dropped); };
    };
    // In the DropBeforeOutsideStop() rows the ask goes only if it was made before the stop, no run
    // is under way and no job was taken; each of the three rows expecting None breaks one of these
    // conditions.
    Row const rows[] = {
        {"a later ask replaces the one that waits", State().Asked(Job::Stop),
         [](UnitJobState& s) { s.Ask(Job::Restart); }, State().Asked(Job::Restart)},
        {"an ask after the stop reached the service is later than it", State().Asked(Job::Stop).StopSeen(),
         [](UnitJobState& s) { s.Ask(Job::Restart); }, State().AskedAfterStop(Job::Restart).StopSeen()},
        {"a run whose call returned 0: systemd took its job", State().Running(Job::Restart).Taken(Job::Stop),
         [](UnitJobState& s) { s.Ended(RunEnd::Taken); }, State().Taken(Job::Restart)},
        {"a run systemd did not take leaves the job it had", State().Running(Job::Restart).Taken(Job::Stop),
         [](UnitJobState& s) { s.Ended(RunEnd::NotTaken); }, State().Taken(Job::Stop)},
        {"a run the stop ended before its call sent nothing, and the stop is seen",
         State().Asked(Job::Stop).Running(Job::Restart), [](UnitJobState& s) { s.Ended(RunEnd::EndedByStop); },
         State().Asked(Job::Stop).StopSeen()},
        {"the service's SIGTERM", State().Asked(Job::Restart), [](UnitJobState& s) { s.SeeStop(); },
         State().Asked(Job::Restart).StopSeen()},
        {"the service's stop drops the ask that waits, asked after the stop too",
         State().AskedAfterStop(Job::Restart).Taken(Job::Stop).StopSeen(), [](UnitJobState& s) { s.DropAsk(); },
         State().Taken(Job::Stop).StopSeen()},
        {"an outside stop came after the ask", State().Asked(Job::Restart).StopSeen(),
         dropBeforeOutsideStop(Job::Restart), State().StopSeen()},
        {"an outside stop came after the stop asked", State().Asked(Job::Stop).StopSeen(),
         dropBeforeOutsideStop(Job::Stop), State().StopSeen()},
        {"asked after an outside stop, the ask stays", State().AskedAfterStop(Job::Restart).StopSeen(),
         dropBeforeOutsideStop(Job::None), State().AskedAfterStop(Job::Restart).StopSeen()},
        {"a run under way may yet send its job: whose stop it is is not known",
         State().Asked(Job::Stop).Running(Job::Restart).StopSeen(), dropBeforeOutsideStop(Job::None),
         State().Asked(Job::Stop).Running(Job::Restart).StopSeen()},
        {"the service's own stop drops nothing", State().Asked(Job::Restart).Taken(Job::Stop).StopSeen(),
         dropBeforeOutsideStop(Job::None), State().Asked(Job::Restart).Taken(Job::Stop).StopSeen()},
    };
    for (Row const& row : rows)
    {
        UnitJobState state = row.before;
        row.event(state);
        EXPECT_TRUE(state == row.after) << row.name << ": " << Describe(state) << ", not " << Describe(row.after);
    }
}

// Stop() is None until a stop is seen. After that a run under way makes it Unsettled, since its
// end decides whether a job was taken; otherwise a taken job makes it Own and none makes it
// Outside. StopComes() needs only a taken job or a seen stop, so an ask that merely waits gives
// false.
TEST(UnitJobStateTest, TheStopIsOwnWhenSystemdTookAJobFromTheServiceAndOutsideWhenNot)
{
    struct
    {
        UnitJobState state;
        StopBy stop;
        // A run started now does not wait for its jobs.
        bool stopComes;
    } const rows[] = {
        {State().Asked(Job::Restart), StopBy::None, false},
        {State().Taken(Job::Restart), StopBy::None, true},
        {State().Running(Job::Restart).StopSeen(), StopBy::Unsettled, true},
        {State().Taken(Job::Stop).StopSeen(), StopBy::Own, true},
        {State().Taken(Job::Restart).StopSeen(), StopBy::Own, true},
        {State().Asked(Job::Restart).StopSeen(), StopBy::Outside, true},
    };
    for (auto const& row : rows)
    {
        EXPECT_EQ(row.state.Stop(), row.stop) << Describe(row.state);
        EXPECT_EQ(row.state.StopComes(), row.stopComes) << Describe(row.state);
    }
}

// Next() moves a waiting ask to running and clears askedAfterStop, while taken and stopSeen stay.
// An ask equal to the taken job is dropped as needless unless it came after the stop: Restart on
// Restart is dropped, but runs when asked after the stop.
TEST(UnitJobStateTest, WhatWaitsRunsKeptThroughTheStopOrIsDroppedAsTheLastAskHasIt)
{
    struct
    {
        char const* name;
        UnitJobState before;
        Step step;
        // True only for a step that runs while a job is taken or a stop has been seen; a dropped
        // ask or an empty state gives false.
        bool kept;
        UnitJobState after;
    } const rows[] = {
        {"nothing waits", State(), Step::Nothing, false, State()},
        {"no job taken, no stop: the run meets an outside stop only, which is later", State().Asked(Job::Restart),
         Step::Run, false, State().Running(Job::Restart)},
        {"after the service's own stop: the restart replaces it", State().Asked(Job::Restart).Taken(Job::Stop),
         Step::Run, true, State().Running(Job::Restart).Taken(Job::Stop)},
        {"after its own restart, the stop replaces it", State().Asked(Job::Stop).Taken(Job::Restart).StopSeen(),
         Step::Run, true, State().Running(Job::Stop).Taken(Job::Restart).StopSeen()},
        {"the stop systemd took does it already", State().Asked(Job::Stop).Taken(Job::Stop), Step::DropNeedless,
         false, State().Taken(Job::Stop)},
        {"the restart systemd took does it already", State().Asked(Job::Restart).Taken(Job::Restart).StopSeen(),
         Step::DropNeedless, false, State().Taken(Job::Restart).StopSeen()},
        {"asked after the stop, the restart systemd took may have been replaced by an outside stop",
         State().AskedAfterStop(Job::Restart).Taken(Job::Restart).StopSeen(), Step::Run, true,
         State().Running(Job::Restart).Taken(Job::Restart).StopSeen()},
        {"asked after the stop, the stop systemd took may have been replaced by an outside start",
         State().AskedAfterStop(Job::Stop).Taken(Job::Stop).StopSeen(), Step::Run, true,
         State().Running(Job::Stop).Taken(Job::Stop).StopSeen()},
        {"asked after an outside stop: the restart replaces it", State().AskedAfterStop(Job::Restart).StopSeen(),
         Step::Run, true, State().Running(Job::Restart).StopSeen()},
    };
    for (auto const& row : rows)
    {
        UnitJobState state = row.before;
        bool kept = false;
        // Next() changes the state and fills kept, so it is called once per row and before the two
        // checks below.
        EXPECT_EQ(state.Next(&kept), row.step) << row.name;
        EXPECT_EQ(kept, row.kept) << row.name;
        EXPECT_TRUE(state == row.after) << row.name << ": " << Describe(state) << ", not " << Describe(row.after);
    }
}

} // namespace UnitJobStateTesting
