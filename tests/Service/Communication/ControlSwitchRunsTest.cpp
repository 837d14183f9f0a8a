#include "Service/Communication/ControlSwitchRuns.h"
#include "tests/support/QtPrinters.h"

#include <condition_variable>
#include <csignal>
#include <functional>
#include <future>
#include <gtest/gtest.h>
#include <mutex>
#include <thread>
#include <vector>

namespace ControlSwitchRunsTesting {

using Zorv::Communication::ControlSwitchRuns;
using Clock = ControlSwitchRuns::Clock;

// Runs that end when the test says, with the wait status it gives; each
// started one is listed with "--no-block" when it does not wait for its job,
// and "kept" when no SIGTERM ends it.
class ControlSwitchRunsTest : public testing::Test
{
protected:
    void End(int waitStatus)
    {
        std::function<void(int)> ended;
        {
            std::lock_guard<std::mutex> const lock(mutex_);
            ASSERT_FALSE(ended_.empty());
            ended = ended_.back();
            ended_.pop_back();
        }
        ended(waitStatus);
    }

    QStringList Started()
    {
        std::lock_guard<std::mutex> const lock(mutex_);
        return started_;
    }

    std::size_t Running()
    {
        std::lock_guard<std::mutex> const lock(mutex_);
        return ended_.size();
    }

    // Waits until as many runs have started, or a minute has passed.
    QStringList AwaitStarted(int count)
    {
        std::unique_lock<std::mutex> lock(mutex_);
        changed_.wait_for(lock, std::chrono::minutes(1), [this, count] { return started_.size() >= count; });
        return started_;
    }

    void Ask(ControlSwitchRuns& runs, QStringList const& switches)
    {
        for (QString const& controlSwitch : switches)
            runs.Ask(controlSwitch);
    }

    ControlSwitchRuns::Starter Starter()
    {
        return [this](QString const& controlSwitch, ControlSwitchRuns::Form form, std::function<void(int)> const& ended) {
            std::lock_guard<std::mutex> const lock(mutex_);
            started_ << controlSwitch + (form == ControlSwitchRuns::Form::WaitsForJobs ? "" : " --no-block") +
                            (form == ControlSwitchRuns::Form::NoBlockThroughStop ? " kept" : "");
            changed_.notify_all();
            if (controlSwitch == refused_)
                return false;
            ended_.push_back(ended);
            return true;
        };
    }

    std::mutex mutex_;
    std::condition_variable changed_;
    QStringList started_;
    QString refused_;
    std::vector<std::function<void(int)>> ended_;
    ControlSwitchRuns runs_{Starter(), Clock::now()};
};

QString const Disable = "/disable_conflicting_services";
// A run's call returned 0: systemd took its job.
int const Taken = 0;

TEST_F(ControlSwitchRunsTest, OfTheUnitsStopAndRestartTheLastAskWinsAndOneSystemdTookIsNeedless)
{
    Ask(runs_, {Disable, "/restart", "/restart", "/stop", "/restart"});
    EXPECT_EQ(Started(), QStringList{Disable});
    // A failed run's result does not hold back the next; the unit's own
    // restart never waits for its job, and with none taken and no stop it
    // meets only an outside stop, which is later than it.
    End(1 << 8);
    EXPECT_EQ(Started(), (QStringList{Disable, "/restart --no-block"}));
    // The restart systemd took ends this service in a new one: a stop that
    // waits behind it is dropped by the restart asked after it.
    Ask(runs_, {"/stop", "/restart", "/restart"});
    End(Taken);
    EXPECT_EQ(Started().size(), 2);
    // After a job systemd took, the stop the run meets is this service's
    // own: it is kept through it, and so is the restart after it.
    Ask(runs_, {"/stop", "/stop", "/restart", Disable});
    EXPECT_EQ(Started().mid(2), QStringList{"/stop --no-block kept"});
    End(Taken);
    EXPECT_EQ(Started().mid(3), QStringList{"/restart --no-block kept"});
    // The unit is stopping: nothing waits for its job any more.
    End(Taken);
    EXPECT_EQ(Started().mid(4), QStringList{Disable + " --no-block"});
    End(Taken);
    EXPECT_EQ(Running(), 0u);
}

// A run counts as sent only when its call returned 0: one systemd did not
// take, that could not start, or that was ended for its time leaves the unit
// as it was, and the same ask runs again.
TEST_F(ControlSwitchRunsTest, ARunSystemdDidNotTakeSentNothing)
{
    refused_ = "/stop";
    Ask(runs_, {"/restart", Disable});
    End(Taken);
    EXPECT_EQ(Started(), (QStringList{"/restart --no-block", Disable + " --no-block"}));
    End(Taken);
    // A stop that could not start was not sent: the restart taken stays the last.
    Ask(runs_, {"/stop", "/restart"});
    EXPECT_EQ(Started().mid(2), QStringList{"/stop --no-block kept"});
    for (int const status : {1 << 8, SIGKILL})
    {
        started_.clear();
        ControlSwitchRuns runs(Starter(), Clock::now());
        Ask(runs, {"/restart"});
        End(status);
        Ask(runs, {"/restart"});
        End(Taken);
        EXPECT_EQ(Started(), (QStringList{"/restart --no-block", "/restart --no-block"})) << status;
    }
    EXPECT_EQ(Running(), 0u);
}

// A run that met the unit's stop before its call, with no job taken, met an
// outside stop, the later ask: it sent nothing, what waited from before is
// dropped, and an ask after it is kept through it.
TEST_F(ControlSwitchRunsTest, AnOutsideStopThatEndedARunBeforeItsCallDropsWhatWaitedFromBefore)
{
    Ask(runs_, {"/restart", "/stop"});
    End(SIGTERM);
    EXPECT_EQ(Started(), QStringList{"/restart --no-block"});
    Ask(runs_, {"/restart"});
    EXPECT_EQ(Started(), (QStringList{"/restart --no-block", "/restart --no-block kept"}));
    End(Taken);
    EXPECT_EQ(Running(), 0u);
}

// Asks made soon after the service's start wait for the hold's end, however
// many; then the last of the unit's asks runs, after what was asked before it.
TEST_F(ControlSwitchRunsTest, AsksWithinTheHoldWaitForItsEndAndTheLastOneRuns)
{
    struct Case
    {
        QStringList asks;
        QStringList runs;
    } const cases[] = {
        {{"/stop", "/restart"}, {"/restart --no-block"}},
        {{"/restart", "/stop"}, {"/stop --no-block"}},
        {{Disable, "/restart", "/stop", "/restart", "/restart"}, {Disable, "/restart --no-block"}},
    };
    for (Case const& c : cases)
    {
        started_.clear();
        ControlSwitchRuns held(Starter(), Clock::now() + std::chrono::milliseconds(200));
        Ask(held, c.asks);
        EXPECT_TRUE(Started().isEmpty());
        AwaitStarted(1);
        while (Running() > 0)
            End(Taken);
        EXPECT_EQ(Started(), c.runs) << qPrintable(c.asks.join(' '));
    }
}

// At the service's stop, held asks are dropped and what waits behind a run
// is started once it ends, but for a stop or restart asked before an outside
// stop (no job taken from this service): that is dropped at once. A run that
// never ends holds the stop no longer than asked.
TEST_F(ControlSwitchRunsTest, TheStopDropsHeldAsksAndStartsWhatWaitsBehindARun)
{
    {
        ControlSwitchRuns held(Starter(), Clock::now() + std::chrono::minutes(1));
        Ask(held, {"/restart", "/stop"});
        held.Finish(std::chrono::minutes(1));
        EXPECT_TRUE(Started().isEmpty());
    }
    struct Case
    {
        QStringList asks;
        int runEnd;
        // Nothing is left for the stop to wait for.
        bool finishedAtOnce;
        QStringList runs;
    } const cases[] = {
        // The agent's own stop, then its restart.
        {{"/stop", "/restart"}, Taken, false, {"/stop --no-block", "/restart --no-block kept"}},
        {{"/restart", "/stop", Disable},
         Taken,
         false,
         {"/restart --no-block", "/stop --no-block kept", Disable + " --no-block"}},
        // An administrator's stop during the disabling.
        {{Disable, "/restart"}, SIGTERM, true, {Disable}},
        {{Disable, "/stop"}, SIGTERM, true, {Disable}},
    };
    for (Case const& c : cases)
    {
        started_.clear();
        ControlSwitchRuns runs(Starter(), Clock::now());
        Ask(runs, c.asks);
        auto finished = std::async(std::launch::async, [&runs] { runs.Finish(std::chrono::minutes(1)); });
        if (c.finishedAtOnce)
        {
            EXPECT_EQ(finished.wait_for(std::chrono::seconds(10)), std::future_status::ready)
                << qPrintable(c.asks.join(' '));
        }
        End(c.runEnd);
        while (Running() > 0)
            End(Taken);
        finished.get();
        EXPECT_EQ(Started(), c.runs) << qPrintable(c.asks.join(' '));
    }

    started_.clear();
    ControlSwitchRuns hanging(Starter(), Clock::now());
    Ask(hanging, {"/stop", "/restart"});
    hanging.Finish(std::chrono::milliseconds(10));
    End(Taken);
    EXPECT_EQ(Started(), QStringList{"/stop --no-block"}) << "the restart behind the run that hung";
}

// A stop or restart asked once the service's stop has begun is later than
// that stop: it still runs, kept through it, when the run before it ends.
TEST_F(ControlSwitchRunsTest, AnAskMadeDuringTheStopRunsAfterTheRunBeforeIt)
{
    ControlSwitchRuns stopping(Starter(), Clock::now(), [] { return true; });
    Ask(stopping, {Disable, "/restart"});
    auto finished = std::async(std::launch::async, [&stopping] { stopping.Finish(std::chrono::minutes(1)); });
    // The stop waits for the restart behind the run; had it dropped it, it
    // would be done at once.
    EXPECT_EQ(finished.wait_for(std::chrono::milliseconds(500)), std::future_status::timeout);
    End(Taken);
    End(Taken);
    finished.get();
    EXPECT_EQ(Started(), (QStringList{Disable + " --no-block", "/restart --no-block kept"}));
}

// Whether the stop has reached the service, as its SIGTERM tells it.
bool stopSeenByService = false;

// Once the stop has reached the service, the job systemd took from it may
// have been replaced by an outside one (an administrator's stop or start): the
// same ask made then is sent again, kept through the stop, and systemd merges
// it into the job that runs.
TEST_F(ControlSwitchRunsTest, AnAskAfterTheStopEqualToTheJobTakenIsSentAgain)
{
    for (QString const job : {"/restart", "/stop"})
    {
        started_.clear();
        stopSeenByService = false;
        ControlSwitchRuns runs(Starter(), Clock::now(), [] { return stopSeenByService; });
        Ask(runs, {job, job});
        End(Taken);
        EXPECT_EQ(Started(), QStringList{job + " --no-block"}) << "asked before the stop: needless";
        stopSeenByService = true;
        Ask(runs, {job});
        EXPECT_EQ(Started(), (QStringList{job + " --no-block", job + " --no-block kept"}));
        End(Taken);
        EXPECT_EQ(Running(), 0u);
    }
}
} // namespace ControlSwitchRunsTesting
