#include "Basis/System/Process.h"
#include "tests/support/ForkedChild.h"

#include <QFileInfo>
#include <csignal>
#include <gtest/gtest.h>
#include <unistd.h>

using Zorv::System::Process;
using Zorv::Testing::ChildChannel;
using Zorv::Testing::ForkedChild;

namespace {

TEST(ProcessTest, ListHoldsThisProcessAndItsExecutable)
{
    EXPECT_TRUE(Process::GetProcesses().contains(static_cast<uint32_t>(getpid())));
    EXPECT_FALSE(Process::GetProcesses().contains(0u));
    EXPECT_EQ(Process::GetProcessPath(getpid()), QFileInfo("/proc/self/exe").symLinkTarget());
}

TEST(ProcessTest, UnknownProcessHasNoPath)
{
    EXPECT_TRUE(Process::GetProcessPath(0).isEmpty());
    EXPECT_TRUE(Process::GetProcessPath(4194304u + 1u).isEmpty());
}

TEST(ProcessTest, KillEndsTheProcessWithSignal9)
{
    ForkedChild child([](ChildChannel& channel) {
        channel.Receive(60000);
        return 0;
    });
    EXPECT_TRUE(Process::Kill(static_cast<uint32_t>(child.GetPid()), 0));
    EXPECT_EQ(child.Wait(), -SIGKILL);
}

TEST(ProcessTest, KillRefusesIdsThatAreNotOneProcess)
{
    // 4294967295 would reach kill() as -1: every process of the caller.
    for (uint32_t const pid : {0u, 4294967295u, 2147483648u})
        EXPECT_FALSE(Process::Kill(pid, 0)) << pid;
}

} // namespace
