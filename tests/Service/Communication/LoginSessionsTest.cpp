#include "Service/Communication/LoginSessions.h"
#include "tests/support/ForkedChild.h"

#include <gtest/gtest.h>
#include <unistd.h>

namespace LoginSessionsTesting {

using Zorv::Communication::LoginSessions;
using Zorv::Communication::RuntimeRootLoginSessions;

// Under a private run-time root only the service's own uid may stand in for
// the console; a process outside every logind session, as on a build machine.
TEST(RuntimeRootLoginSessionsTest, OnlyAProcessOfTheServicesUidOutsideEverySessionGetsTheConsole)
{
    RuntimeRootLoginSessions const sessions;
    LoginSessions const logind;
    QByteArray const own = logind.GetSessionName(::getpid());
    EXPECT_EQ(sessions.GetSessionName(::getpid()), own.isEmpty() ? RuntimeRootLoginSessions::STAND_IN_SESSION : own);
    EXPECT_TRUE(sessions.IsActiveOnSeat(RuntimeRootLoginSessions::STAND_IN_SESSION));
    EXPECT_FALSE(sessions.IsActiveOnSeat(QByteArray()));
    EXPECT_EQ(sessions.GetSessionName(0), QByteArray());
    EXPECT_EQ(LoginSessions::SessionNumber(RuntimeRootLoginSessions::STAND_IN_SESSION), 0u);

    if (::getuid() != 0)
        GTEST_SKIP() << "needs root to run a process as another user";
    // A process that dropped to another uid may still show as root's in /proc/PID.
    Zorv::Testing::ForkedChild nobody([](Zorv::Testing::ChildChannel& channel) {
        if (!Zorv::Testing::DropToNobody())
            return 10;
        channel.Send('D');
        channel.Receive(60000);
        return 0;
    });
    ASSERT_EQ(nobody.GetChannel().Receive(60000), 'D');
    EXPECT_EQ(sessions.GetSessionName(nobody.GetPid()), logind.GetSessionName(nobody.GetPid()));
    EXPECT_EQ(nobody.Wait(60000), 0);
}

} // namespace LoginSessionsTesting
