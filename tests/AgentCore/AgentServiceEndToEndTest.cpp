/*
 * Runs the agent against the real service program and follows its state through the application
 * properties that the service's pushes change. One test starts, stops and restarts the service
 * under a running agent; the other launches it with an emulated modem and goes from the PIN
 * request to a connection. Each step waits for the state that the next one needs.
 */
#include "AgentCore/AgentApplicationActions.h"
#include "tests/AgentCore/AgentApplicationFixture.h"
#include "tests/AgentCore/Communication/ServiceLinkFixture.h"
#include "tests/support/TestRoot.h"
#include "tests/support/ValueInText.h"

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
        // Runs before the base fixture is torn down, so the service is gone by then even when an
        // ASSERT left the test early.
        StopService();
        AgentApplication::SetServiceLink(2500, QString());
    }

    // A failed ASSERT here leaves just this function; the test itself then fails at its next wait
    // for a state.
    void StartService()
    {
        // The service's output goes straight to the test's own, so nobody has to read it.
        service_.setProcessChannelMode(QProcess::ForwardedChannels);
        service_.start(GetBuildBinaryDirectory() + "/VelantaInternetService", QStringList());
        ASSERT_TRUE(service_.waitForStarted(60000));
    }

    void StopService()
    {
        // Makes a second call harmless: the test may have stopped the service before the
        // destructor does.
        if (service_.state() == QProcess::NotRunning)
            return;
        ::kill(static_cast<pid_t>(service_.processId()), SIGTERM);
        // The same QProcess is started again by the restart test, and QProcess refuses to start
        // while its program still runs.
        service_.waitForFinished(120000);
    }

    // Reads the property anew on each poll; false means that the state did not come in time.
    static bool AppStateIs(Network::APP_STATE state)
    {
        return RunUntil([state] { return AppProperty("AppState").toInt() == state; });
    }

    static bool MainStateIs(Network::STATE state)
    {
        return RunUntil([state] { return AppProperty("MainState").toInt() == state; });
    }

    QProcess service_;
};

TEST_F(AgentServiceEndToEndTest, TheServicesStatePushRunsTheAgentAcrossAServiceRestart)
{
    AgentApplication::SetServiceLink(10, QString());
    MakeApplication({"/minimized"});
    ASSERT_TRUE(application_->initialize(false, true));
    application_->start(false);
    // The agent starts with no service and must first settle on ServiceStopped, so that Running
    // below can come only from the service started next.
    ASSERT_TRUE(AppStateIs(Network::APP_STATE_ServiceStopped));

    StartService();
    ASSERT_TRUE(AppStateIs(Network::APP_STATE_Running)) << qPrintable(AgentLog());
    EXPECT_EQ(AppProperty("MainState").toInt(), Network::STATE_DeviceAbsent);
    EXPECT_TRUE(AppProperties()->HasProperty("IsAutoConnectEnabled"));
    EXPECT_TRUE(AppProperties()->HasProperty("NetworkMessages"));
    // Catches a pushed value that the agent received but could not read.
    EXPECT_FALSE(AgentLog().contains("Cannot deserialize")) << qPrintable(AgentLog());

    StopService();
    // Without this wait the following check for Running could pass on the state left from before
    // the stop.
    ASSERT_TRUE(AppStateIs(Network::APP_STATE_ServiceStopped));
    StartService();
    ASSERT_TRUE(AppStateIs(Network::APP_STATE_Running)) << qPrintable(AgentLog());
    application_->stop();
}

// The user's road through the agent's own actions: the emulated modem asks for
// its PIN, the agent sends it, then connects.
TEST_F(AgentServiceEndToEndTest, TheAgentEntersThePinAndConnectsTheEmulatedModem)
{
    AgentApplication::SetServiceLink(10, QString());
    MakeApplication({"/minimized"});
    ASSERT_TRUE(application_->initialize(false, true));
    application_->start(false);
    QProcess launcher;
    launcher.setProcessChannelMode(QProcess::ForwardedChannels);
    // The launcher gets the test's own root, so the service it starts and the agent meet under the
    // same folders.
    launcher.start(VELANTA_SOURCE_DIR "/scripts/launch",
                   {GetBuildBinaryDirectory(), System::RuntimePaths::GetRoot(), "emulator", "service"});
    ASSERT_TRUE(launcher.waitForStarted(60000));

    ASSERT_TRUE(MainStateIs(Network::STATE_PasswordRequired)) << qPrintable(AgentLog());
    // Sent only once the modem has asked for it; connecting likewise waits for ReadyToConnect.
    AgentApplicationActions::EnterDevicePassword("7359");
    ASSERT_TRUE(MainStateIs(Network::STATE_ReadyToConnect)) << qPrintable(AgentLog());
    AgentApplicationActions::StartConnecting();
    EXPECT_TRUE(MainStateIs(Network::STATE_Connected)) << qPrintable(AgentLog());
    // The PIN as a value of its own: the line heads' thread ids may hold its digits.
    EXPECT_FALSE(HoldsValue(AgentLog(), "7359")) << qPrintable(AgentLog());

    application_->stop();
    ::kill(static_cast<pid_t>(launcher.processId()), SIGINT);
    // The launcher has to end by itself after SIGINT, with exit code 0, rather than be killed by
    // the QProcess destructor.
    EXPECT_TRUE(launcher.waitForFinished(120000));
    EXPECT_EQ(launcher.exitCode(), 0);
}

} // namespace
