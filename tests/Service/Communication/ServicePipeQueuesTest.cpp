// What waits to be sent to a stranger who never reads, against the service's
// real pipes: its uid's share across all its connections, and the seat's
// agent answered beside them.
#include "Basis/Communication/PipeProtocol.h"
#include "Basis/Communication/QueuedBytesBudget.h"
#include "Basis/System/RuntimePaths.h"
#include "tests/Service/Communication/StrangerPeers.h"
#include "tests/support/ForkedChild.h"

#include <QFile>
#include <atomic>
#include <sys/socket.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using namespace Zorv;
using Communication::AgentProxy;
using Communication::PipeProtocol;
using Communication::QueuedBytesBudget;
using Communication::TroubleshooterProxy;
using Testing::AgentPipeCall;
using Testing::ChildChannel;
using Testing::Framed;
using Testing::SendAll;

uid_t const Stranger = 65534;

// One shape of answers the stranger leaves unread: large echoes of the
// troubleshooter's text, or small answers pipelined on the agent pipe.
struct UnreadAnswers
{
    char const* pipe;
    QByteArray request;
    int requests;
};

// The stranger's connections: each makes its handshake, then asks and never
// reads; held open until the test has looked.
int AskWithoutReading(QList<UnreadAnswers> const& shapes, int connectionsPerShape, ChildChannel& channel)
{
    if (channel.Receive(60000) != 'G' || !Testing::DropToNobody())
        return 10;
    QByteArray const handshake = Framed(Testing::AgentPipeHandshake());
    std::vector<int> sockets;
    for (UnreadAnswers const& shape : shapes)
    {
        QByteArray const request = Framed(shape.request);
        for (int i = 0; i < connectionsPerShape; ++i)
        {
            int const fd = PipeProtocol::ConnectSocket(shape.pipe);
            if (fd < 0)
                return 11;
            sockets.push_back(fd);
            // Sending stops where the service has closed the connection.
            for (int sent = 0; sent < shape.requests && SendAll(fd, sent == 0 ? handshake : request); ++sent)
            {
            }
        }
    }
    channel.Send('R');
    channel.Receive(60000);
    for (int fd : sockets)
        ::close(fd);
    return 0;
}

// All the stranger's connections at once, as it may open them over two seconds.
class ServicePipeQueuesTest : public Testing::StrangerPipeTest
{
protected:
    ServicePipeQueuesTest() : StrangerPipeTest(Communication::ConnectionLimits().perUser) {}
};

TEST_F(ServicePipeQueuesTest, AStrangerWhoNeverReadsKeepsToItsShareAcrossPipesAndTheSeatsAgentIsAnswered)
{
    if (::getuid() != 0)
        GTEST_SKIP() << "needs root to run a client as another user";
    ::chmod(QFile::encodeName(System::RuntimePaths::GetRoot()).constData(), 0755);
    int const perShape = limits_.perUser / 2;
    // Each echo is 256 KiB on the wire, each small answer under a hundred bytes.
    QList<UnreadAnswers> const shapes{
        {TroubleshooterProxy::PIPE_NAME,
         AgentPipeCall(Communication::RemoteInvoker::Request, "RequestForContext", QString(128 * 1024, 'e')), 16},
        {AgentProxy::PIPE_NAME,
         AgentPipeCall(Communication::RemoteInvoker::Request, "GetCachedTargetingParameter", QString("cached_imsi")),
         100000}};
    Testing::ForkedChild stranger(
        [&](ChildChannel& channel) { return AskWithoutReading(shapes, perShape, channel); });
    AgentPipeTest::SetUp();

    QueuedBytesBudget& budget = *QueuedBytesBudget::Shared();
    std::atomic<bool> asking{true};
    std::atomic<qint64> mostHeld{0};
    std::thread watch([&] {
        while (asking)
        {
            mostHeld = std::max(mostHeld.load(), budget.Held(Stranger));
            std::this_thread::yield();
        }
    });
    stranger.GetChannel().Send('G');
    EXPECT_EQ(stranger.GetChannel().Receive(120000), 'R');
    EXPECT_TRUE(WaitForLogLine("What waits to be sent to uid 65534 would take more than 4194304 bytes"));
    // The seat's agent (the test's own user) beside the stranger's held connections.
    Testing::RawPipePeer seat(AgentProxy::PIPE_NAME, Testing::RawPipePeer::Connecting);
    seat.SendFrame(Testing::AgentPipeHandshake());
    int answerKind = -1;
    while (answerKind != Communication::RemoteInvoker::Response)
    {
        Testing::AgentPipeFrame const frame = Testing::AgentPipeParse(seat.WaitForFrame());
        if (frame.kind < 0)
            break;
        answerKind = frame.kind;
    }
    EXPECT_EQ(answerKind, Communication::RemoteInvoker::Response);
    asking = false;
    watch.join();
    EXPECT_GT(mostHeld.load(), 0);
    EXPECT_LE(mostHeld.load(), QueuedBytesBudget::StrangerBytes);

    EXPECT_EQ(stranger.Wait(60000), 0);
    for (int i = 0; i < 60000 && budget.Held(Stranger) > 0; ++i)
        QThread::msleep(1);
    EXPECT_EQ(budget.Held(Stranger), 0);
}

} // namespace
