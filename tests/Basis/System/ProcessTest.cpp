#include "Basis/System/Process.h"
#include "Basis/System/RuntimePaths.h"
#include "tests/support/ForkedChild.h"

#include <QFile>
#include <QFileInfo>
#include <csignal>
#include <future>
#include <gtest/gtest.h>
#include <thread>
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

// The effective uid, also of a process that changed it and is no longer dumpable.
TEST(ProcessTest, TheUidIsTheProcesssEffectiveOne)
{
    uint32_t uid = 12345;
    ASSERT_TRUE(Process::GetProcessUid(getpid(), &uid));
    EXPECT_EQ(uid, geteuid());
    EXPECT_FALSE(Process::GetProcessUid(0, &uid));
    EXPECT_FALSE(Process::GetProcessUid(4194304u + 1u, &uid));
    if (geteuid() != 0)
        return;
    ForkedChild nobody([](ChildChannel& channel) {
        if (!Zorv::Testing::DropToNobody())
            return 2;
        channel.Send('d');
        channel.Receive(60000);
        return 0;
    });
    ASSERT_EQ(nobody.GetChannel().Receive(60000), 'd');
    EXPECT_TRUE(Process::GetProcessUid(nobody.GetPid(), &uid));
    EXPECT_EQ(uid, 65534u);
    nobody.GetChannel().Send('q');
    EXPECT_EQ(nobody.Wait(), 0);
}

// /proc answers for a thread's id as for a process's: a thread is no process.
TEST(ProcessTest, AThreadsIdHasNoUidOfAProcess)
{
    std::promise<pid_t> id;
    std::promise<void> release;
    std::thread thread([&] {
        id.set_value(gettid());
        release.get_future().wait();
    });
    pid_t const threadId = id.get_future().get();
    uint32_t uid = 12345;
    ASSERT_TRUE(QFile::exists(QString("/proc/%1/status").arg(threadId)));
    EXPECT_FALSE(Process::GetProcessUid(uint32_t(threadId), &uid));
    EXPECT_TRUE(Process::GetProcessUid(uint32_t(getpid()), &uid)) << "its process's own id";
    release.set_value();
    thread.join();
}

TEST(ProcessTest, TheRunningFileIsKnownByItselfNotByItsPath)
{
    uint32_t const self = static_cast<uint32_t>(getpid());
    QString const executable = QFileInfo("/proc/self/exe").symLinkTarget();
    QString const root = Zorv::System::RuntimePaths::GetRoot();
    QString const copy = root + "/copy";
    QString const link = root + "/link";
    ASSERT_TRUE(QFile::copy(executable, copy));
    ASSERT_TRUE(QFile::link(executable, link));
    EXPECT_TRUE(Process::IsRunningFile(self, executable));
    EXPECT_TRUE(Process::IsRunningFile(self, link));
    EXPECT_FALSE(Process::IsRunningFile(self, copy));
    EXPECT_FALSE(Process::IsRunningFile(self, root + "/missing"));
    EXPECT_FALSE(Process::IsRunningFile(0, executable));
    EXPECT_FALSE(Process::IsRunningFile(4194304u + 1u, executable));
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
