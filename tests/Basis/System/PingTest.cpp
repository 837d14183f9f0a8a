#include "Basis/System/Ping.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

using Zorv::System::Ping;
using Zorv::Testing::LogCapture;

namespace {

TEST(PingTest, LoopbackAnswers)
{
    Ping const ping("127.0.0.1", 5000);
    EXPECT_EQ(ping.GetStatus(), Ping::STATUS_SUCCEEDED);
    EXPECT_LE(ping.GetRoundTripTime(), Ping::MAX_PING_RTT);
}

TEST(PingTest, UnacceptableHostsFailWithoutRunningTheTool)
{
    for (char const* host : {"", "-f", "--help", "127.0.0.1 -f", "a;b", "a\nb", "$(x)"})
    {
        Ping const ping(host, 1000);
        EXPECT_EQ(ping.GetStatus(), Ping::STATUS_FAILED) << host;
        EXPECT_EQ(ping.GetRoundTripTime(), Ping::INVALID_PING_RTT) << host;
    }
}

// A link without a gateway gives no host: that is no ping and no warning; a
// refused host is warned about.
TEST(PingTest, AnEmptyHostIsNoPingAndNoWarning)
{
    LogCapture log;
    Ping const empty("", 1000);
    EXPECT_EQ(empty.GetStatus(), Ping::STATUS_FAILED);
    EXPECT_EQ(empty.GetRoundTripTime(), Ping::INVALID_PING_RTT);
    EXPECT_EQ(log.ReadAll(), QString());
    Ping const refused("-f", 1000);
    EXPECT_TRUE(log.ReadAll().contains("WARN  Ping: refused host -f")) << qPrintable(log.ReadAll());
}

TEST(PingTest, HostFormsTheToolTakes)
{
    for (char const* host : {"127.0.0.1", "localhost", "::1", "fe80::1%eth0", "host-1.example.org"})
        EXPECT_TRUE(Ping::IsAcceptableHost(host)) << host;
}

TEST(PingTest, MissingToolFails)
{
    QByteArray const path = qgetenv("PATH");
    qputenv("PATH", "/nonexistent");
    Ping const ping("127.0.0.1", 1000);
    qputenv("PATH", path);
    EXPECT_EQ(ping.GetStatus(), Ping::STATUS_FAILED);
    EXPECT_EQ(ping.GetRoundTripTime(), Ping::INVALID_PING_RTT);
}

} // namespace
