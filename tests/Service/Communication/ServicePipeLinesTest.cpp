// The lines strangers' connection ends cause on the service's real pipes:
// each uid's go through its line limit, so the log keeps its first line.
#include "Basis/Communication/PipeProtocol.h"
#include "Basis/System/Logger.h"
#include "Basis/System/RuntimePaths.h"
#include "tests/Service/Communication/StrangerPeers.h"
#include "tests/support/ForkedChild.h"

#include <QFile>
#include <memory>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

using namespace Zorv;
using Communication::PipeProtocol;
using Communication::TroubleshooterProxy;
using Testing::ChildChannel;

// Strangers of their own uids, none with a login session.
uid_t const FirstStranger = 65534;
int const Strangers = 8;
// Each stranger's ends on each pipe, half of them after a handshake: at a few
// lines each they would fill the small log below many times over.
int const EndsPerPipe = 60;
// A log this small rolls over after a few hundred unlimited lines.
int const SmallLogBytes = 64 * 1024;

// Reads until the service has answered or closed: the end comes after the handshake's work.
void AwaitAnyAnswer(int fd)
{
    char byte = 0;
    ::recv(fd, &byte, 1, 0);
}

int OpenAndClose(uid_t uid, ChildChannel& channel)
{
    if (channel.Receive(60000) != 'G' || !Testing::DropToUser(uid))
        return 10;
    for (char const* pipe : {AgentProxy::PIPE_NAME, TroubleshooterProxy::PIPE_NAME})
    {
        for (int i = 0; i < EndsPerPipe; ++i)
        {
            int const fd = PipeProtocol::ConnectSocket(pipe);
            if (fd < 0)
                return 11;
            if (i % 2 == 0 && Testing::SendAll(fd, Testing::Framed(Testing::AgentPipeHandshake())))
                AwaitAnyAnswer(fd);
            ::close(fd);
        }
    }
    return 0;
}

// Every end a connection of its own, not a refusal at the accept.
class ServicePipeLinesTest : public Testing::StrangerPipeTest
{
protected:
    ServicePipeLinesTest() : StrangerPipeTest(2 * EndsPerPipe) {}
};

TEST_F(ServicePipeLinesTest, ConnectionEndsOfSeveralStrangersKeepTheLogsFirstLine)
{
    if (::getuid() != 0)
        GTEST_SKIP() << "needs root to run clients as other users";
    ::chmod(QFile::encodeName(System::RuntimePaths::GetRoot()).constData(), 0755);
    std::vector<std::unique_ptr<Testing::ForkedChild>> strangers;
    for (int i = 0; i < Strangers; ++i)
    {
        uid_t const uid = FirstStranger - static_cast<uid_t>(i);
        strangers.push_back(
            std::make_unique<Testing::ForkedChild>([uid](ChildChannel& channel) { return OpenAndClose(uid, channel); }));
    }
    AgentPipeTest::SetUp();
    Testing::LogCapture small(SmallLogBytes);
    LOG_INFO("The first line");

    for (auto const& stranger : strangers)
        stranger->GetChannel().Send('G');
    for (auto const& stranger : strangers)
        EXPECT_EQ(stranger->Wait(120000), 0);
    EXPECT_TRUE(Testing::AgentPipeListedBecomes(0));
    for (int i = 0; i < 60000 && !TroubleshooterProxy::CopyInstances().isEmpty(); ++i)
        QThread::msleep(1);
    EXPECT_TRUE(TroubleshooterProxy::CopyInstances().isEmpty());

    QString const log = small.ReadAll();
    EXPECT_TRUE(log.section('\n', 0, 0).contains("The first line")) << qPrintable(log.left(2000));
    EXPECT_LT(log.size(), SmallLogBytes / 2) << qPrintable(log.right(2000));
}

} // namespace
