#include "AgentCore/AgentApplicationActions.h"
#include "tests/AgentCore/AgentApplicationFixture.h"
#include "tests/AgentCore/Communication/ServiceLinkFixture.h"
#include "tests/support/TestRoot.h"

#include <QProcess>
#include <csignal>

using namespace Zorv;
using namespace Zorv::Testing;

namespace {

// The agent against the real service program under the same VELANTA_ROOT.
class AgentServiceEndToEndTest : public AgentApplicationFixture
{
protected:
    ~AgentServiceEndToEndTest() override
    {
        StopService();
        AgentApplication::SetServiceLink(2500, QString());
    }

    void StartService()
    {
        service_.setProcessChannelMode(QProcess::ForwardedChannels);
        service_.start(GetBuildBinaryDirectory() + "/VelantaInternetService", QStringList());
        ASSERT_TRUE(service_.waitForStarted(60000));
    }

    void StopService()
    {
        if (service_.state() == QProcess::NotRunning)
            return;
        ::kill(static_cast<pid_t>(service_.processId()), SIGTERM);
        service_.waitForFinished(120000);
    }

    static bool AppStateIs(Network::APP_STATE state)
    {
        return RunUntil([state] { return AppProperty("AppState").toInt() == state; });
    }

    QProcess service_;
};

TEST_F(AgentServiceEndToEndTest, TheServicesStatePushRunsTheAgentAcrossAServiceRestart)
{
    AgentApplication::SetServiceLink(10, QString());
    MakeApplication({"/minimized"});
    ASSERT_TRUE(application_->initialize(false, true));
    application_->start(false);
    ASSERT_TRUE(AppStateIs(Network::APP_STATE_ServiceStopped));

    StartService();
    ASSERT_TRUE(AppStateIs(Network::APP_STATE_Running)) << qPrintable(AgentLog());
    EXPECT_EQ(AppProperty("MainState").toInt(), Network::STATE_DeviceAbsent);
    EXPECT_TRUE(AppProperties()->HasProperty("IsAutoConnectEnabled"));
    EXPECT_TRUE(AppProperties()->HasProperty("NetworkMessages"));
    EXPECT_FALSE(AgentLog().contains("Cannot deserialize")) << qPrintable(AgentLog());

    StopService();
    ASSERT_TRUE(AppStateIs(Network::APP_STATE_ServiceStopped));
    StartService();
    ASSERT_TRUE(AppStateIs(Network::APP_STATE_Running)) << qPrintable(AgentLog());
    application_->stop();
}

} // namespace
