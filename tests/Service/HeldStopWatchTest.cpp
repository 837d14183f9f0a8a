// The watch sleeps while no content step runs and is woken by a step's start:
// a step that begins just as the watch goes to sleep, its first look having
// found none, is still seen and logged once it has waited past its bound.
#include "Service/HeldStopWatch.h"

#include "Service/ContentStep.h"
#include "tests/support/LogCapture.h"
#include "tests/support/RunUntil.h"

#include <gtest/gtest.h>

namespace Zorv {
namespace {

TEST(HeldStopWatchTest, AStepBegunAsTheWatchGoesToSleepIsStillSeen)
{
    Testing::LogCapture log;
    QString const line = QString("The step a step of the test's has waited %1 s").arg(ContentStep::HELD_STEP_SECONDS);
    HeldStopWatch::Start({}, {}, {});
    {
        ContentStep const step("a step of the test's");
        EXPECT_TRUE(Testing::RunUntil([&] { return log.ReadAll().contains(line); })) << qPrintable(log.ReadAll());
    }
    HeldStopWatch::End();
    EXPECT_EQ(log.ReadAll().count(line), 1);
}

} // namespace
} // namespace Zorv
