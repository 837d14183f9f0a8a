// Many users' connections on both pipes of the real service, run at systemd's
// default soft limit of descriptors: the pipes' one cap keeps the service's
// own files and room for root's and the seat user's agent and troubleshooter.
#include "Basis/Communication/PipeProtocol.h"
#include "Service/Communication/AgentProxy.h"
#include "Service/Communication/TroubleshooterProxy.h"
#include "tests/Service/Communication/StrangerPeers.h"
#include "tests/Service/ServiceProgramFixture.h"
#include "tests/support/ForkedChild.h"

#include <QElapsedTimer>
#include <QRegularExpression>
#include <iostream>
#include <memory>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

using namespace Zorv;
using Communication::AgentProxy;
using Communication::PipeProtocol;
using Communication::TroubleshooterProxy;
using Testing::ChildChannel;
using Testing::ServiceProgramFakeAgent;

namespace {

// Strangers of their own numeric uids, none with a login session, each
// trying for a full share of connections on each pipe.
uid_t const FirstStranger = 65534;
int const Strangers = 32;
int const ConnectionsPerPipe = 32;
// What the service gets from systemd without the unit's LimitNOFILE.
char const SoftDescriptorLimit[] = "1024";

// Whether the service answered the handshake (rather than closing the connection).
bool IsAnswered(int fd)
{
    pollfd descriptor{fd, POLLIN, 0};
    char byte = 0;
    return ::poll(&descriptor, 1, 60000) == 1 && ::recv(fd, &byte, 1, 0) == 1;
}

// Makes the handshake on each new connection and holds those answered,
// never reading on; says how many it holds, then closes them when told.
int HoldConnections(uid_t uid, ChildChannel& channel)
{
    if (channel.Receive(60000) != 'G' || !Testing::DropToUser(uid))
        return 10;
    QByteArray const handshake = Testing::Framed(Testing::AgentPipeHandshake());
    std::vector<int> held;
    for (char const* pipe : {AgentProxy::PIPE_NAME, TroubleshooterProxy::PIPE_NAME})
    {
        for (int i = 0; i < ConnectionsPerPipe; ++i)
        {
            int const fd = PipeProtocol::ConnectSocket(pipe);
            if (fd < 0)
                return 11;
            if (Testing::SendAll(fd, handshake) && IsAnswered(fd))
                held.push_back(fd);
            else
                ::close(fd);
        }
    }
    channel.Send(static_cast<char>(held.size()));
    channel.Receive(120000);
    for (int fd : held)
        ::close(fd);
    return 0;
}

class ServiceProgramConnectionCapTest : public Testing::ServiceProgramForeignPeerTest
{
protected:
    void SetUp() override
    {
        ServiceProgramForeignPeerTest::SetUp();
        launcher_ = QStringList{"/usr/bin/prlimit", QString("--nofile=%1:").arg(SoftDescriptorLimit)};
    }
};

TEST_F(ServiceProgramConnectionCapTest, StrangersFillingBothPipesLeaveTheSeatUsersHandshakesAnswered)
{
    std::vector<std::unique_ptr<Testing::ForkedChild>> strangers;
    for (int i = 0; i < Strangers; ++i)
    {
        uid_t const uid = FirstStranger - static_cast<uid_t>(i);
        strangers.push_back(std::make_unique<Testing::ForkedChild>(
            [uid](ChildChannel& channel) { return HoldConnections(uid, channel); }));
    }
    StartServing();
    for (auto const& stranger : strangers)
        stranger->GetChannel().Send('G');
    int held = 0;
    for (auto const& stranger : strangers)
        held += static_cast<unsigned char>(stranger->GetChannel().Receive(120000));
    // Strangers hold what the pipes admit in all, no more.
    EXPECT_EQ(held, Communication::ConnectionLimits().perListener);

    // The seat user (the service's own uid under its private root) on its first connection to each pipe.
    QElapsedTimer handshakes;
    handshakes.start();
    int exitCode = 0;
    QString const agent =
        ServiceProgramFakeAgent({}, "request SetLedTurnedOn b:false\nexpect SetSettings\n", &exitCode);
    EXPECT_EQ(exitCode, 0) << qPrintable(agent);
    QString const troubleshooter =
        ServiceProgramFakeAgent({"--troubleshooter"}, "send RequestForContext s:x\nexpect ProcessContext\n", &exitCode);
    EXPECT_EQ(exitCode, 0) << qPrintable(troubleshooter);
    std::cout << "strangers hold " << held << " connections; the seat user's agent and troubleshooter were served in "
              << handshakes.elapsed() << " ms" << std::endl;

    for (auto const& stranger : strangers)
        stranger->GetChannel().Send('C');
    for (auto const& stranger : strangers)
        EXPECT_EQ(stranger->Wait(60000), 0);
    Terminate();
    EXPECT_EQ(Finish(), 0);
    QString const log = ReadLog();
    EXPECT_FALSE(log.contains("Too many open files")) << qPrintable(log.right(4000));
    EXPECT_FALSE(log.contains("Cannot accept")) << qPrintable(log.right(4000));
    EXPECT_TRUE(log.contains(QRegularExpression("Refused a connection: [0-9]+ connections are open \\(the limit\\)")))
        << qPrintable(log.right(4000));
}

} // namespace
