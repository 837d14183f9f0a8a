// The per-uid limit of a repeated WARN: the first line, then one a minute with
// the count held back, each uid on its own, right across the tick count's wrap.
#include "Basis/System/Environment.h"
#include "Service/Communication/PerUidLogLimit.h"

#include <gtest/gtest.h>

namespace {

using Zorv::Communication::PerUidLogLimit;
using Zorv::System::Environment;

uint32_t perUidLogLimitTick = 0;

uint32_t PerUidLogLimitTicks()
{
    return perUidLogLimitTick;
}

TEST(PerUidLogLimitTest, TheFirstLineThenOneAMinuteWithTheCountPerUid)
{
    Environment::SetTickCountSource(&PerUidLogLimitTicks);
    uint32_t const minute = PerUidLogLimit::IntervalMilliseconds;
    struct Step
    {
        uint32_t tick;
        uid_t uid;
        int admitted;
    } const steps[] = {
        {0xFFFF0000u, 65534, 0},          // the first line of a uid
        {0xFFFF0001u, 65534, -1},         // held back
        {0xFFFF0002u, 1000, 0},           // another uid has its own first line
        {0xFFFF0000u + minute - 1, 65534, -1},
        {0xFFFF0000u + minute, 65534, 2}, // a minute on, across the wrap: the count of those held back
        {0xFFFF0000u + minute + 1, 65534, -1},
        {0xFFFF0000u + 3 * minute, 65534, 1},
        {0xFFFF0000u + 3 * minute + 5, 1000, 0},
    };
    PerUidLogLimit limit;
    for (Step const& step : steps)
    {
        perUidLogLimitTick = step.tick;
        EXPECT_EQ(limit.Admit(step.uid), step.admitted) << step.tick << " uid " << step.uid;
    }
    Environment::SetTickCountSource(nullptr);
}

} // namespace
