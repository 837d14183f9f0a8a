#include "Service/Communication/ControlSwitchRuns.h"
#include "tests/support/QtPrinters.h"

#include <csignal>
#include <functional>
#include <gtest/gtest.h>
#include <vector>

namespace ControlSwitchRunsTesting {

using Zorv::Communication::ControlSwitchRuns;

// Runs that end when the test says, with the wait status it gives.
class ControlSwitchRunsTest : public testing::Test
{
protected:
    void End(int waitStatus)
    {
        ASSERT_FALSE(ended_.empty());
        auto const ended = ended_.back();
        ended_.pop_back();
        ended(waitStatus);
    }

    QStringList started_;
    QString refused_;
    std::vector<std::function<void(int)>> ended_;
    ControlSwitchRuns runs_{[this](QString const& controlSwitch, std::function<void(int)> const& ended) {
        started_ << controlSwitch;
        if (controlSwitch == refused_)
            return false;
        ended_.push_back(ended);
        return true;
    }};
};

TEST_F(ControlSwitchRunsTest, OneRunsAtATimeInTheOrderAskedEachSwitchWaitingOnce)
{
    for (QString const controlSwitch : {"/disable_conflicting_services", "/restart", "/restart", "/stop", "/restart"})
        runs_.Ask(controlSwitch);
    EXPECT_EQ(started_, QStringList{"/disable_conflicting_services"});
    End(0);
    EXPECT_EQ(started_, (QStringList{"/disable_conflicting_services", "/stop"}));
    // A failed run's result does not hold back the next.
    End(1 << 8);
    EXPECT_EQ(started_, (QStringList{"/disable_conflicting_services", "/stop", "/restart"}));
    End(0);
    EXPECT_EQ(started_.size(), 3);
    EXPECT_TRUE(ended_.empty());
}

// The unit's stop ends a run by a signal, and what waits would run into it;
// a run that cannot start lets the next one start.
TEST_F(ControlSwitchRunsTest, ARunEndedByASignalDropsWhatWaitsAndOneThatCannotStartIsPassed)
{
    refused_ = "/stop";
    runs_.Ask("/restart");
    runs_.Ask("/disable_conflicting_services");
    End(SIGTERM);
    EXPECT_EQ(started_, QStringList{"/restart"});
    runs_.Ask("/stop");
    runs_.Ask("/restart");
    EXPECT_EQ(started_, (QStringList{"/restart", "/stop", "/restart"}));
    EXPECT_EQ(ended_.size(), 1u);
}

} // namespace ControlSwitchRunsTesting
