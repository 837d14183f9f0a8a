// What another user's handshake writes into the real service's log: the text
// it gives is cut before any line, so the log loses nothing it held.
#include "Basis/Communication/PipeProtocol.h"
#include "Service/Communication/AgentProxy.h"
#include "tests/Service/Communication/StrangerPeers.h"
#include "tests/Service/ServiceProgramFixture.h"
#include "tests/support/ForkedChild.h"

#include <QRegularExpression>
#include <sys/socket.h>
#include <unistd.h>

using namespace Zorv;
using Communication::AgentProxy;
using Communication::PipeProtocol;
using Testing::ChildChannel;

namespace {

// Each one is six characters once escaped: the whole tag would be 3,000,000,
// over the log's cap, in a frame the agent pipe still takes.
int const SeparatorsInTag = 500000;

// Sends the handshake as uid 65534 and reads until the service closes the connection.
int SendHandshake(QByteArray const& frame, ChildChannel& channel)
{
    if (channel.Receive(60000) != 'G' || !Testing::DropToNobody())
        return 10;
    int const fd = PipeProtocol::ConnectSocket(AgentProxy::PIPE_NAME);
    if (fd < 0)
        return 11;
    bool const sent = Testing::SendAll(fd, frame);
    char byte = 0;
    while (::recv(fd, &byte, 1, 0) > 0)
    {
    }
    ::close(fd);
    return sent ? 0 : 12;
}

using ServiceProgramPeerLogTest = Testing::ServiceProgramForeignPeerTest;

TEST_F(ServiceProgramPeerLogTest, AStrangersTagOfLineSeparatorsIsCutAndEveryEarlierLineStays)
{
    QByteArray const frame =
        Testing::Framed(Testing::AgentPipeHandshake(QString(SeparatorsInTag, QChar(0x2028))));
    Testing::ForkedChild stranger([&frame](ChildChannel& channel) { return SendHandshake(frame, channel); });
    StartServing();
    QString const before = ReadLog();
    ASSERT_TRUE(before.contains("SID = 0")) << qPrintable(before);
    stranger.GetChannel().Send('G');
    EXPECT_EQ(stranger.Wait(60000), 0);
    // The service's own sign that it has handled the handshake.
    EXPECT_TRUE(WaitUntil([this] { return ReadLog().contains(" has version "); }));
    Terminate();
    EXPECT_EQ(Finish(), 0);

    QString const log = ReadLog();
    EXPECT_TRUE(log.startsWith(before)) << qPrintable(log.left(4000));
    EXPECT_TRUE(log.contains(QRegularExpression("AgentProxy: Connected Agent with session id = [0-9]+ and SID = 65534\n")))
        << qPrintable(log.right(4000));
    QString shownTag;
    for (int i = 0; i < 21; ++i)
        shownTag += "\\u2028";
    EXPECT_TRUE(log.contains(QString(" has version %1... (%2 characters) but Service's version is ")
                                 .arg(shownTag)
                                 .arg(SeparatorsInTag)))
        << qPrintable(log.right(4000));
}

} // namespace
