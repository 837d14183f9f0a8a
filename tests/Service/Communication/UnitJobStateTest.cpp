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

std::string Describe(UnitJobState const& state)
{
    auto const name = [](Job job) { return job == Job::None ? "-" : job == Job::Stop ? "stop" : "restart"; };
    return std::string("asked ") + name(state.asked) + (state.askedAfterStop ? " after the stop" : "") + ", running " +
           name(state.running) + ", taken " + name(state.taken) + (state.stopSeen ? ", stop seen" : "");
}

struct Row
{
    char const* name;
    UnitJobState before;
    std::function<void(UnitJobState&)> event;
    UnitJobState after;
};

TEST(UnitJobStateTest, AsksRunsAndStopsChangeTheStateAsSystemdsJobsHaveIt)
{
    Row const rows[] = {
        {"a later ask replaces the one that waits", {Job::Stop}, [](UnitJobState& s) { s.Ask(Job::Restart); },
         {Job::Restart}},
        {"an ask after the stop reached the service is later than it", {Job::Stop, false, Job::None, Job::None, true},
         [](UnitJobState& s) { s.Ask(Job::Restart); }, {Job::Restart, true, Job::None, Job::None, true}},
        {"a run whose call returned 0: systemd took its job", {Job::None, false, Job::Restart, Job::Stop},
         [](UnitJobState& s) { s.Ended(RunEnd::Taken); }, {Job::None, false, Job::None, Job::Restart}},
        {"a run systemd did not take leaves the job it had", {Job::None, false, Job::Restart, Job::Stop},
         [](UnitJobState& s) { s.Ended(RunEnd::NotTaken); }, {Job::None, false, Job::None, Job::Stop}},
        {"a run the stop ended before its call sent nothing, and the stop is seen",
         {Job::Stop, false, Job::Restart},
         [](UnitJobState& s) { s.Ended(RunEnd::EndedByStop); }, {Job::Stop, false, Job::None, Job::None, true}},
        {"the service's SIGTERM", {Job::Restart}, [](UnitJobState& s) { s.SeeStop(); },
         {Job::Restart, false, Job::None, Job::None, true}},
    };
    for (Row const& row : rows)
    {
        UnitJobState state = row.before;
        row.event(state);
        EXPECT_TRUE(state == row.after) << row.name << ": " << Describe(state) << ", not " << Describe(row.after);
    }
}

TEST(UnitJobStateTest, TheStopIsOwnWhenSystemdTookAJobFromTheServiceAndOutsideWhenNot)
{
    struct
    {
        UnitJobState state;
        StopBy stop;
    } const rows[] = {
        {{Job::Restart}, StopBy::None},
        {{Job::None, false, Job::Restart, Job::None, true}, StopBy::Unsettled},
        {{Job::None, false, Job::None, Job::Stop, true}, StopBy::Own},
        {{Job::None, false, Job::None, Job::Restart, true}, StopBy::Own},
        {{Job::Restart, false, Job::None, Job::None, true}, StopBy::Outside},
    };
    for (auto const& row : rows)
        EXPECT_EQ(row.state.Stop(), row.stop) << Describe(row.state);
}

TEST(UnitJobStateTest, WhatWaitsRunsKeptThroughTheStopOrIsDroppedAsTheLastAskHasIt)
{
    struct
    {
        char const* name;
        UnitJobState before;
        Step step;
        bool kept;
        UnitJobState after;
    } const rows[] = {
        {"nothing waits", {}, Step::Nothing, false, {}},
        {"no job taken, no stop: the run meets an outside stop only, which is later", {Job::Restart}, Step::Run, false,
         {Job::None, false, Job::Restart}},
        {"after the service's own stop: the restart replaces it", {Job::Restart, false, Job::None, Job::Stop},
         Step::Run, true, {Job::None, false, Job::Restart, Job::Stop}},
        {"after its own restart, the stop replaces it", {Job::Stop, false, Job::None, Job::Restart, true}, Step::Run,
         true, {Job::None, false, Job::Stop, Job::Restart, true}},
        {"the stop systemd took does it already", {Job::Stop, false, Job::None, Job::Stop}, Step::DropNeedless, false,
         {Job::None, false, Job::None, Job::Stop}},
        {"the restart systemd took does it already", {Job::Restart, false, Job::None, Job::Restart, true},
         Step::DropNeedless, false, {Job::None, false, Job::None, Job::Restart, true}},
        {"asked after the stop, the restart systemd took may have been replaced by an outside stop",
         {Job::Restart, true, Job::None, Job::Restart, true}, Step::Run, true,
         {Job::None, false, Job::Restart, Job::Restart, true}},
        {"asked after the stop, the stop systemd took may have been replaced by an outside start",
         {Job::Stop, true, Job::None, Job::Stop, true}, Step::Run, true,
         {Job::None, false, Job::Stop, Job::Stop, true}},
        {"an outside stop came after the ask", {Job::Restart, false, Job::None, Job::None, true},
         Step::DropBeforeOutsideStop, false, {Job::None, false, Job::None, Job::None, true}},
        {"an outside stop came after the stop asked", {Job::Stop, false, Job::None, Job::None, true},
         Step::DropBeforeOutsideStop, false, {Job::None, false, Job::None, Job::None, true}},
        {"asked after an outside stop: the restart replaces it", {Job::Restart, true, Job::None, Job::None, true},
         Step::Run, true, {Job::None, false, Job::Restart, Job::None, true}},
    };
    for (auto const& row : rows)
    {
        UnitJobState state = row.before;
        bool kept = false;
        EXPECT_EQ(state.Next(&kept), row.step) << row.name;
        EXPECT_EQ(kept, row.kept) << row.name;
        EXPECT_TRUE(state == row.after) << row.name << ": " << Describe(state) << ", not " << Describe(row.after);
    }
}

} // namespace UnitJobStateTesting
