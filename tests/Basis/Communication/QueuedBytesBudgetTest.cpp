// When the shared budget of queued bytes says the freed memory should go back
// to the system: once its total has fallen enough, whichever uids held it.
#include "Basis/Communication/QueuedBytesBudget.h"

#include <gtest/gtest.h>
#include <vector>

using Zorv::Communication::QueuedBytesBudget;

namespace {

qint64 const MiB = 1024 * 1024;

struct Step
{
    uid_t uid;
    // Taken when positive, given back when negative.
    qint64 bytes;
    bool trim;
};

struct Case
{
    char const* name;
    std::vector<Step> steps;
};

class QueuedBytesBudgetTest : public testing::TestWithParam<Case>
{
};

TEST_P(QueuedBytesBudgetTest, TrimsOnceTheTotalHasFallenByTheThreshold)
{
    QueuedBytesBudget budget;
    int index = 0;
    for (Step const& step : GetParam().steps)
    {
        if (step.bytes > 0)
            EXPECT_TRUE(budget.Take(step.uid, step.bytes, QueuedBytesBudget::StrangerBytes)) << index;
        else
            EXPECT_EQ(budget.Give(step.uid, -step.bytes), step.trim) << index;
        ++index;
    }
}

// Eight strangers, each within its 4 MiB share, 3 MiB apiece.
std::vector<Step> EightStrangers()
{
    std::vector<Step> steps;
    for (uid_t uid = 1000; uid < 1008; ++uid)
        steps.push_back({uid, 3 * MiB, false});
    for (uid_t uid = 1000; uid < 1008; ++uid)
        steps.push_back({uid, -3 * MiB, uid == 1002 || uid == 1005});
    return steps;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, QueuedBytesBudgetTest,
    testing::Values(Case{"EightStrangersWithinTheirShares", EightStrangers()},
                    Case{"OneStrangerNeverReachesIt", {{1000, 4 * MiB, false}, {1000, -4 * MiB, false}}},
                    // A fall counts from the highest total since the last trim, not from each uid's own.
                    Case{"RefilledBetweenFalls",
                         {{1000, 4 * MiB, false},
                          {1001, 4 * MiB, false},
                          {1000, -4 * MiB, false},
                          {1000, 4 * MiB, false},
                          {1001, -4 * MiB, false},
                          {1000, -4 * MiB, true}}},
                    // What an unknown uid gives back is nothing it held.
                    Case{"UnknownUidGivesNothing", {{1000, 4 * MiB, false}, {2000, -9 * MiB, false}}}),
    [](testing::TestParamInfo<Case> const& info) { return std::string(info.param.name); });

} // namespace
