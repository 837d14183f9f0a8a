/*
 * Runs the agent against a raw pipe peer that plays the service, and compares the bytes of the
 * frames it sends. One test gives the agent a service of another version and expects no connection
 * at all. The other follows a link through handshake, session calls, loss, reconnection and stop.
 * The link settings are static, so they are set before the agent starts and put back by the
 * fixture's destructor.
 */
#include "AgentCore/Communication/ServiceProxy.h"
#include "Basis/Communication/RemoteInvoker.h"
#include "tests/AgentCore/AgentApplicationFixture.h"
#include "tests/support/LogCapture.h"
#include "tests/support/RawPipePeer.h"
#include "tests/support/WireBytes.h"

using namespace Zorv;
using namespace Zorv::Testing;
using Communication::RemoteInvoker;
using Communication::ServiceProxy;

namespace {

class AgentApplicationServiceLinkTest : public AgentApplicationFixture
{
protected:
    ~AgentApplicationServiceLinkTest() override { AgentApplication::SetServiceLink(2500, QString()); }

    // A service program in a folder whose VERSION file says version.
    static QString ServiceProgramOfVersion(QString const& version)
    {
        // The version file lies in the same folder as the program, and the agent is given only the
        // program's path.
        QString const folder = System::RuntimePaths::GetRoot() + "/service";
        EXPECT_TRUE(WriteTestFile(folder + "/VERSION", version.toUtf8()));
        EXPECT_TRUE(WriteTestFile(folder + "/VelantaInternetService", "#!/bin/sh\n"));
        return folder + "/VelantaInternetService";
    }

    // Builds the whole frame of a call without arguments: channel name, two zero integers and the
    // call's name. The handshake has ones in place of the zeros.
    static QByteArray OneWay(QString const& name)
    {
        return WireBytes().Str(RemoteInvoker::ChannelName).I32(0).I32(0).Str(name).Get();
    }

    static bool IsHandshake(QByteArray const& frame)
    {
        // Only the front of the frame is compared, so whatever follows the call's name may vary.
        return frame.startsWith(
            WireBytes().Str(RemoteInvoker::ChannelName).I32(1).I32(1).Str("InitializeConnection").Get());
    }
};

TEST_F(AgentApplicationServiceLinkTest, AnotherServiceVersionMarksTheApplicationCorrupted)
{
    AgentApplication::SetServiceLink(10, ServiceProgramOfVersion("9.8.7.6"));
    RawPipePeer service(ServiceProxy::PIPE_NAME);
    MakeApplication({"/minimized"});
    ASSERT_TRUE(application_->initialize(false, true));
    application_->start(false);
    EXPECT_EQ(AppProperty("AppState"), QVariant(int(Network::APP_STATE_ApplicationCorrupted)));
    EXPECT_EQ(AppProperty("MainState"), QVariant(0));
    // No attempt is ever made: the session call a link would carry goes nowhere.
    application_->processSessionActivated();
    application_->stop();
    EXPECT_FALSE(service.IsConnected());
    EXPECT_FALSE(AgentLog().contains("Connected to the service"));
}

TEST_F(AgentApplicationServiceLinkTest, ConnectsReconnectsAndDisconnectsWithTheApplication)
{
    AgentApplication::SetServiceLink(10, QString());
    // Held by pointer so that the test can end the service and start another on the same pipe name
    // while the agent runs.
    QScopedPointer<RawPipePeer> service(new RawPipePeer(ServiceProxy::PIPE_NAME));
    MakeApplication({"/minimized"});
    ASSERT_TRUE(application_->initialize(false, true));
    application_->start(false);
    // Taking the handshake off first leaves the two session calls as the next frames, which must
    // come in the order they were made.
    EXPECT_TRUE(IsHandshake(service->WaitForFrame()));

    application_->processSessionDeactivated();
    application_->processSessionActivated();
    EXPECT_EQ(service->WaitForFrame(), OneWay("ProcessAgentSessionDeactivated"));
    EXPECT_EQ(service->WaitForFrame(), OneWay("ProcessAgentSessionActivated"));

    // The service stops: the agent shows it, then finds it again at a tick.
    service.reset();
    ASSERT_TRUE(RunUntil([this] { return AppProperty("AppState").toInt() == Network::APP_STATE_ServiceStopped; }));
    service.reset(new RawPipePeer(ServiceProxy::PIPE_NAME));
    QByteArray handshake;
    // The link interval of 10 ms lets the agent find the new peer quickly, and a new connection
    // has to begin with a handshake again.
    ASSERT_TRUE(RunUntil([&] { return service->IsConnected(); }));
    EXPECT_TRUE(IsHandshake(service->WaitForFrame()));

    application_->stop();
    EXPECT_TRUE(service->WaitForEnd());
    // The proxy pointer is shared, so it is read while holding the lock that goes with it.
    System::CriticalSectionLock guard(ServiceProxy::SyncRoot);
    EXPECT_EQ(ServiceProxy::GetInstance(), nullptr);
}

} // namespace
