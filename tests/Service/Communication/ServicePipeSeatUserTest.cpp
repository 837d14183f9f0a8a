// The user at the seat, of a uid of its own, on the service's real pipes while
// strangers hold all the room they may: its agent and troubleshooter are
// answered in the room kept for it, and its controlling calls are honoured.
#include "Basis/Communication/FrameCutter.h"
#include "Basis/System/RuntimePaths.h"
#include "tests/Service/Communication/StrangerPeers.h"
#include "tests/support/ForkedChild.h"

#include <QFile>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

namespace {

using namespace Zorv;
using Communication::AgentProxy;
using Communication::PeerCredentials;
using Communication::PipeProtocol;
using Communication::RemoteInvoker;
using Communication::TroubleshooterProxy;
using Testing::AgentPipeCall;
using Testing::ChildChannel;
using Testing::Framed;

// Neither root nor a stranger's.
uid_t const SeatUser = 4242;
// The session logind would give the seat user's programs.
char const SeatSession[] = "7";

// A desktop whose one seat's foreground session is the seat user's; no
// stranger has a session.
class SeatOfOneUser : public Communication::LoginSessions
{
public:
    QByteArray GetPeerSession(PeerCredentials const& peer) const override
    {
        return peer.known && peer.uid == SeatUser ? QByteArray(SeatSession) : QByteArray();
    }
    bool IsActiveOnSeat(QByteArray const& session) const override { return session == SeatSession; }
    bool IsUserActiveOnSeat(uid_t uid) const override { return uid == SeatUser; }
};

// Reads frames until one of the name (and kind, unless negative) has come;
// false when the connection ends or stays silent (the socket's own time-out).
bool AwaitFrame(int fd, QString const& name, int kind)
{
    for (;;)
    {
        qint32 length = 0;
        if (!Testing::ReceiveAll(fd, reinterpret_cast<char*>(&length), Communication::FrameCutter::HeaderLength) ||
            length < 0 || length > 64 * 1024 * 1024)
            return false;
        QByteArray payload(length, Qt::Uninitialized);
        if (!Testing::ReceiveAll(fd, payload.data(), length))
            return false;
        Testing::AgentPipeFrame const frame = Testing::AgentPipeParse(payload);
        if (frame.name == name && (kind < 0 || frame.kind == kind))
            return true;
    }
}

// One connection of the seat user: the handshake, then a call that must be
// answered by the frame of that name and kind.
bool IsServed(char const* pipe, QByteArray const& call, QString const& answer, int kind)
{
    int const fd = PipeProtocol::ConnectSocket(pipe);
    if (fd < 0)
        return false;
    timeval const silence{60, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &silence, sizeof silence);
    bool const served = Testing::SendAll(fd, Framed(Testing::AgentPipeHandshake()) + Framed(call)) &&
                        AwaitFrame(fd, answer, kind);
    ::close(fd);
    return served;
}

int ServeSeatUser(ChildChannel& channel)
{
    if (channel.Receive(Testing::UntilTheTestsWord) != 'G' || !Testing::DropToUser(SeatUser))
        return 10;
    // A call only the seat may make, answered once it has run (or been refused).
    if (!IsServed(AgentProxy::PIPE_NAME, AgentPipeCall(RemoteInvoker::Request, "SetLedTurnedOn", false),
                  "SetLedTurnedOn", RemoteInvoker::Response))
        return 11;
    if (!IsServed(TroubleshooterProxy::PIPE_NAME,
                  AgentPipeCall(RemoteInvoker::OneWayCall, "RequestForContext", QString("x")), "ProcessContext", -1))
        return 12;
    return 0;
}

class ServicePipeSeatUserTest : public Testing::StrangerPipeTest
{
protected:
    ServicePipeSeatUserTest() : StrangerPipeTest(2 * Testing::ConnectionHolders::PerPipe) {}
};

TEST_F(ServicePipeSeatUserTest, TheSeatUsersAgentAndTroubleshooterAreServedWhileStrangersHoldTheirRoom)
{
    if (::getuid() != 0)
        GTEST_SKIP() << "needs root to run clients as other users";
    ::chmod(QFile::encodeName(System::RuntimePaths::GetRoot()).constData(), 0755);
    Testing::ConnectionHolders strangers;
    Testing::ForkedChild seatUser(ServeSeatUser);
    Communication::LoginSessions::Replace(std::make_shared<SeatOfOneUser>());
    AgentPipeTest::SetUp();
    ServiceSettings::SetLedTurnedOn(true);

    EXPECT_EQ(strangers.Hold(), Communication::ConnectionLimits().perListener);

    seatUser.GetChannel().Send('G');
    EXPECT_EQ(seatUser.Wait(120000), 0);
    EXPECT_FALSE(ServiceSettings::IsLedTurnedOn());
    EXPECT_FALSE(log_.ReadAll().contains("SetLedTurnedOn refused")) << qPrintable(log_.ReadAll().right(4000));

    EXPECT_EQ(strangers.Release(), QString());
}

} // namespace
