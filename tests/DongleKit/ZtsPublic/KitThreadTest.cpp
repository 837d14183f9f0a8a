// The kit's background threads end when asked, even inside a stalled request.
#include "DongleKit/HttpAdapter/HttpPost.h"
#include "DongleKit/ZtsPublic/KitThread.h"
#include "tests/support/FakeModemWebProcess.h"

#include <QElapsedTimer>
#include <gtest/gtest.h>
#include <memory>

using DongleKit::KitThread;
using Zorv::Testing::FakeModemWebProcess;

namespace {

TEST(KitThreadTest, StopDuringAStalledRequestReturnsLongBeforeItsTimeOut)
{
    FakeModemWebProcess modem({R"({"path": "/stalled", "fault": "stall", "always": true})"});
    ASSERT_TRUE(modem.IsListening());
    std::string const url = modem.Url("/stalled").toStdString();
    std::atomic<int> posted{-1};
    KitThread thread;
    ASSERT_TRUE(thread.Start([&](KitThread&) {
        auto reply = std::make_unique<_MemoryStruct>();
        posted = HttpPost(url.c_str(), "x=1", nullptr, reply.get()) ? 1 : 0;
    }));
    EXPECT_FALSE(thread.Start([](KitThread&) {}));
    ASSERT_EQ(modem.WaitForLines("request POST /stalled", 1).size(), 1);
    QElapsedTimer elapsed;
    elapsed.start();
    EXPECT_TRUE(thread.Stop());
    // The transfer's own time-out is 10 s.
    EXPECT_LT(elapsed.elapsed(), 5000);
    EXPECT_EQ(posted.load(), 0);
    EXPECT_FALSE(thread.IsRunning());
    EXPECT_FALSE(thread.Stop());
}

TEST(KitThreadTest, StopWakesASleepAndTheThreadCanStartAgain)
{
    KitThread thread;
    std::atomic<int> rounds{0};
    std::atomic<bool> sleepEndedEarly{false};
    auto body = [&](KitThread& self) {
        ++rounds;
        sleepEndedEarly = !self.Sleep(std::chrono::hours(1));
    };
    for (int start = 0; start < 2; ++start)
    {
        ASSERT_TRUE(thread.Start(body));
        EXPECT_TRUE(thread.IsRunning());
        EXPECT_TRUE(thread.Stop());
        EXPECT_TRUE(sleepEndedEarly.load());
    }
    EXPECT_EQ(rounds.load(), 2);
}

} // namespace
