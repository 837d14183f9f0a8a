#include "Service/Communication/LoginSessions.h"
#include "tests/support/ForkedChild.h"
#include "tests/support/ProcessPeer.h"

#include <gtest/gtest.h>
#include <unistd.h>

namespace LoginSessionsTesting {

using Zorv::Communication::LoginSessions;
using Zorv::Communication::PeerCredentials;
using Zorv::Communication::RuntimeRootLoginSessions;

// Under a private run-time root only the service's own uid may stand in for
// the console; a process outside every logind session, as on a build machine.
TEST(RuntimeRootLoginSessionsTest, OnlyAProcessOfTheServicesUidOutsideEverySessionGetsTheConsole)
{
    RuntimeRootLoginSessions const sessions;
    LoginSessions const logind;
    QByteArray const own = logind.GetSessionName(::getpid());
    EXPECT_EQ(sessions.GetPeerSession(Zorv::Testing::ProcessPeer(::getpid(), ::getuid())),
              own.isEmpty() ? RuntimeRootLoginSessions::STAND_IN_SESSION : own);
    EXPECT_TRUE(sessions.IsActiveOnSeat(RuntimeRootLoginSessions::STAND_IN_SESSION));
    EXPECT_FALSE(sessions.IsActiveOnSeat(QByteArray()));
    EXPECT_EQ(sessions.GetPeerSession(Zorv::Testing::ProcessPeer(0, ::getuid())), QByteArray());
    EXPECT_EQ(sessions.GetPeerSession(PeerCredentials()), QByteArray());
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
    PeerCredentials const foreign = Zorv::Testing::ProcessPeer(nobody.GetPid(), 65534);
    EXPECT_NE(foreign.startTime, 0u);
    EXPECT_EQ(sessions.GetPeerSession(foreign), logind.GetSessionName(nobody.GetPid()));
    EXPECT_EQ(nobody.Wait(60000), 0);
    EXPECT_FALSE(foreign.IsProcessUnchanged());
}

// A pid that names a process of another uid than the connection's, or a
// process started after the connection, gives no session, not even the
// stand-in one of the service's own uid.
TEST(RuntimeRootLoginSessionsTest, APidNowOfAnotherProcessGivesNoSession)
{
    RuntimeRootLoginSessions const sessions;
    uid_t const other = ::getuid() == 65534 ? 65533 : 65534;
    PeerCredentials const claimed = Zorv::Testing::ProcessPeer(::getpid(), other);
    EXPECT_EQ(claimed.startTime, 0u);
    EXPECT_EQ(sessions.GetPeerSession(claimed), QByteArray());

    PeerCredentials earlier = Zorv::Testing::ProcessPeer(::getpid(), ::getuid());
    ASSERT_NE(earlier.startTime, 0u);
    earlier.startTime -= 1;
    EXPECT_FALSE(earlier.IsProcessUnchanged());
    EXPECT_EQ(sessions.GetPeerSession(earlier), QByteArray());
}

} // namespace LoginSessionsTesting
