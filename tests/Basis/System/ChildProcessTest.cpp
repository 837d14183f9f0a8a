#include "Basis/System/ChildProcess.h"

#include <csignal>
#include <gtest/gtest.h>
#include <pthread.h>

namespace {

// The service blocks SIGTERM in every thread; its children must not inherit that.
TEST(ChildProcessTest, AChildStartsWithNoSignalBlocked)
{
    sigset_t terminate;
    sigemptyset(&terminate);
    sigaddset(&terminate, SIGTERM);
    sigset_t previous;
    pthread_sigmask(SIG_BLOCK, &terminate, &previous);
    Zorv::System::ChildProcess child;
    child.start("grep", {"^SigBlk:", "/proc/self/status"});
    ASSERT_TRUE(child.waitForFinished(60000));
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    EXPECT_EQ(QString::fromLatin1(child.readAllStandardOutput()).simplified(), "SigBlk: 0000000000000000");
}

} // namespace
