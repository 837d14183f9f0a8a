#include "Basis/Communication/Listener.h"
#include "Basis/Communication/PipeProtocol.h"
#include "Basis/System/RuntimePaths.h"
#include "tests/Service/Communication/StrangerPeers.h"
#include "tests/Service/Update/UpdatesManagerFixture.h"
#include "tests/support/ForkedChild.h"

#include <QSemaphore>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace UpdatesManagerConnectionEndTesting {

using namespace UpdatesManagerTesting;
using Zorv::Communication::PipeProtocol;
using Zorv::Testing::ChildChannel;
using Zorv::Testing::Framed;
using Zorv::Testing::ReceiveAll;
using Zorv::Testing::SendAll;

// The connections a stranger opens and closes at once: within its uid's share
// of new connections a second, so that each ends as a proxy and the last one,
// which makes the handshake, is still taken.
int const FloodConnections = Zorv::Communication::ConnectionLimits().perUserPerSecond - 2;

// Reads frames until the handshake's answer; false when the connection ended first.
bool AwaitAnswer(int fd)
{
    for (;;)
    {
        int length = 0;
        if (!ReceiveAll(fd, reinterpret_cast<char*>(&length), sizeof length) || length < 0)
            return false;
        QByteArray payload(length, '\0');
        if (!ReceiveAll(fd, payload.data(), length))
            return false;
        if (AgentPipeParse(payload).kind == RemoteInvoker::Response)
            return true;
    }
}

// The stranger's connect/close flood without a handshake, then one
// connection that makes it and closes: its logged end comes after its cancel
// would have run.
int FloodThenLeaveAfterHandshake(ChildChannel& channel)
{
    if (channel.Receive(60000) != 'G' || !Zorv::Testing::DropToNobody())
        return 10;
    for (int i = 0; i < FloodConnections; ++i)
        ::close(PipeProtocol::ConnectSocket(AgentProxy::PIPE_NAME));
    int const last = PipeProtocol::ConnectSocket(AgentProxy::PIPE_NAME);
    bool const answered = SendAll(last, Framed(AgentPipeHandshake())) && AwaitAnswer(last);
    ::close(last);
    channel.Send('R');
    return answered ? 0 : 11;
}

class UpdatesManagerConnectionEndTest : public UpdatesManagerFixture
{
protected:
    void SetUp() override
    {
        UpdatesManagerFixture::SetUp();
        // The setup's download waits at the server until the test lets it go on,
        // however long the machine takes over the flood meanwhile.
        server_ = Serve([this](Zorv::Testing::HttpRequest const& request) {
            if (request.method == "GET" && request.target.split('?').first() == "/VLT/pkg/setup.run")
            {
                setupAsked_.release();
                setupGate_.tryAcquire(1, 120000);
            }
            return routes_.Answer(request);
        });
        Zorv::System::Settings::SetGlobalString("UpdateServerUrl", server_->Url("/"));
        Zorv::System::HttpTimeouts::Default = Zorv::System::HttpTimeouts(120000, 120000, 120000, 120000);
        StartManager();
    }

    void TearDown() override
    {
        setupGate_.release(100);
        UpdatesManagerFixture::TearDown();
    }

    QSemaphore setupAsked_;
    QSemaphore setupGate_;
};

TEST_F(UpdatesManagerConnectionEndTest, AStrangersConnectCloseFloodLeavesTheSilentDownloadToSucceed)
{
    if (::getuid() != 0)
        GTEST_SKIP() << "needs root to run a client as another user";
    ::chmod(QFile::encodeName(Zorv::System::RuntimePaths::GetRoot()).constData(), 0755);
    Zorv::Testing::ForkedChild stranger(&FloodThenLeaveAfterHandshake);
    NoConsoleSession();
    Zorv::ServiceSettings::SetSilentUpdate(true);
    OfferRegular();
    manager().SetWwanConnected(false);
    manager().SetWwanConnected(true);
    ASSERT_TRUE(setupAsked_.tryAcquire(1, 120000));
    ASSERT_EQ(manager().GetState(), Manager::UPDATES_MANAGER_STATE_Downloading);

    stranger.GetChannel().Send('G');
    EXPECT_EQ(stranger.GetChannel().Receive(60000), 'R');
    EXPECT_EQ(stranger.Wait(60000), 0);
    ASSERT_TRUE(WaitForLogLine("AgentProxy: Disconnected Agent with session id = "));
    setupGate_.release();
    manager().WaitForQueueDrained();

    QString const log = log_.ReadAll();
    EXPECT_TRUE(log.contains("Invoker_DownloadUpdate(downloadResult = UPDATE_DOWNLOAD_RESULT_Success")) << qPrintable(log);
    EXPECT_FALSE(log.contains("Invoker_CancelCompleted")) << qPrintable(log);
    // Kept for the seat's agent to install, as nobody is at the console.
    EXPECT_EQ(Zorv::ServiceSettings::GetUpdateFileName(), "./pkg/setup.run");
}

} // namespace UpdatesManagerConnectionEndTesting
