/*
 * Checks the process-wide settings made at load time, the bounds of the random numbers, and the
 * tick counter, whose source can be swapped for a fake one.
 */
#include "Basis/System/Environment.h"

#include <gtest/gtest.h>

using Zorv::System::Environment;

TEST(EnvironmentClockTest, LoadTimeSetup)
{
    // TMPDIR is replaced when libBasis loads, whatever the parent gave.
    EXPECT_STREQ(getenv("TMPDIR"), "/tmp/");
    EXPECT_EQ(Environment::NewLine, QString("\n"));
    EXPECT_TRUE(Environment::Is64BitOperatingSystem);
}

// Both bounds are inclusive, and a range of one value is allowed.
TEST(EnvironmentClockTest, RandomNumbersStayInRange)
{
    for (int i = 0; i < 1000; ++i)
    {
        EXPECT_EQ(Environment::GetRandomNumber(5, 5), 5);
        int const n = Environment::GetRandomNumber(0, 10);
        EXPECT_GE(n, 0);
        EXPECT_LE(n, 10);
    }
}

namespace {
uint32_t fakeTicks = 0;
uint32_t FakeTickCount()
{
    return fakeTicks;
}
} // namespace

TEST(EnvironmentClockTest, TickDifferencesSurviveWrapAround)
{
    Environment::SetTickCountSource(FakeTickCount);
    fakeTicks = 0xFFFFFF00u;
    uint32_t const start = Environment::GetTickCount();
    // The counter wraps from 0xFFFFFF00 to 0x100; the unsigned 32-bit difference is still 0x200.
    fakeTicks += 0x200;
    EXPECT_EQ(static_cast<uint32_t>(Environment::GetTickCount() - start), 0x200u);
    // Null brings back the real clock, which the sleep below needs in order to see time pass.
    Environment::SetTickCountSource(nullptr);

    uint32_t const before = Environment::GetTickCount();
    Environment::Sleep(20);
    EXPECT_GE(static_cast<uint32_t>(Environment::GetTickCount() - before), 20u);
}
