/*
 * Checks that a monitor started outside a login session returns false, logs the reason once and
 * never calls its change handler; inside a login session the test skips itself.
 */
#include "AgentCore/LoginSessionMonitor.h"
#include "Basis/System/Environment.h"
#include "tests/support/GuiApplicationFixture.h"
#include "tests/support/LogCapture.h"

using namespace Zorv;
using namespace Zorv::Testing;

namespace {

class LoginSessionMonitorTest : public GuiApplicationFixture
{};

TEST_F(LoginSessionMonitorTest, WithoutALoginSessionItSaysSoOnceAndStaysOff)
{
    if (System::Environment::GetCurrentSessionId() != 0)
        GTEST_SKIP() << "runs in a login session";
    LogCapture log;
    int changes = 0;
    LoginSessionMonitor monitor([&changes](bool) { ++changes; });
    EXPECT_FALSE(monitor.Start());
    // Runs the events already queued, so a late log entry or change would still be counted.
    QCoreApplication::processEvents();
    EXPECT_EQ(log.ReadAll().count("LoginSessionMonitor: the agent runs in no login session"), 1);
    EXPECT_EQ(changes, 0);
}

} // namespace
