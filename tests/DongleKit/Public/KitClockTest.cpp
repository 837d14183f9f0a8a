// The kit's one time base: what its unit tests run faster.
#include "DongleKit/Public/KitClock.h"

#include <gtest/gtest.h>

using namespace DongleKit;
using std::chrono::milliseconds;
using std::chrono::seconds;

namespace {

TEST(KitClockTest, EveryKitDurationShrinksByTheTestsSpeedUp)
{
    EXPECT_EQ(KitClock::Real(seconds(10)), milliseconds(10000));
    KitClock::SetSpeedUp(1000);
    EXPECT_EQ(KitClock::Real(seconds(10)), milliseconds(10));
    std::mutex mutex;
    std::condition_variable condition;
    std::unique_lock<std::mutex> lock(mutex);
    // A wait whose condition never comes ends after its (shortened) time.
    EXPECT_FALSE(KitClock::WaitFor(condition, lock, seconds(20), [] { return false; }));
    EXPECT_TRUE(KitClock::WaitFor(condition, lock, seconds(3600), [] { return true; }));
    KitClock::Sleep(seconds(5));
    KitClock::SetSpeedUp(0);
    EXPECT_EQ(KitClock::Real(seconds(1)), milliseconds(1000));
}

} // namespace
