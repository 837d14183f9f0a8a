/*
 * Drives the agent's proxy against a fake service that runs as its own program, whose arguments
 * and commands choose how it behaves and whose printed text tells what reached it. A test starts
 * the fake, lets ServiceProxy connect, then waits on two sides: RunUntil for what the App
 * properties show, WaitForOutput for what the fake has received. A check that some text is absent
 * has to come after such a wait, because the fake prints in its own time.
 */
#include "AgentCore/AgentApplicationActions.h"
#include "Basis/System/RuntimePaths.h"
#include "tests/AgentCore/Communication/FakeServiceProcess.h"
#include "tests/AgentCore/Communication/ServiceLinkFixture.h"
#include "tests/support/TestRoot.h"

#include <QDir>
#include <QFile>
#include <sys/stat.h>
#include <unistd.h>

using namespace Zorv;
using namespace Zorv::Testing;

namespace {

// The agent's side of the link against the fake service program.
class FakeServiceTest : public ServiceLinkFixture
{
protected:
    // Disconnects while fake_ still exists. The base destructor disconnects too, but it runs after
    // the members of this class are destroyed.
    ~FakeServiceTest() override { ServiceProxy::TryDisconnect(); }

    void StartFake(QStringList const& arguments) { fake_.Start(arguments); }
    void Command(QString const& line) { fake_.Command(line); }
    bool WaitForOutput(QString const& text) { return fake_.WaitForOutput(text); }

    FakeServiceProcess fake_;
    // Must stay below fake_: members are initialised in declaration order, and this one is bound
    // through fake_.
    QString const& output_ = fake_.Output();
};

TEST_F(FakeServiceTest, StatePushAndForwardedCallsGoThroughTheFake)
{
    QString const script = System::RuntimePaths::GetRoot() + "/push.txt";
    QFile file(script);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("push SetDeviceName s:Modem%20One\n"
               "push SetDeviceInfoMain device:{\"modelName\":\"E3372\",\"iccid\":\"89701991234567890127\"}\n"
               "push SetNetworkStatisticsMain stats:{\"signalQuality\":60,\"connectionMode\":10}\n"
               "push UpdateNetworkMessages messages:[{\"kind\":0,\"messageId\":\"m1\"},null]\n"
               "push SetState i:2\n");
    file.close();
    StartFake({"--script", script});
    ServiceProxy::TryConnect(true);
    // SetState is the last push of the script, so AppState 3 means that the pushes before it have
    // been handled as well.
    ASSERT_TRUE(RunUntil([] { return App().GetPropertyVariant("AppState") == 3; }));
    EXPECT_EQ(App().GetPropertyVariant("TrayDeviceName"), "Modem One");
    // The ICCID has 20 digits; the ten from index 9 on are shown, which leaves out the last digit.
    EXPECT_EQ(App().GetPropertyVariant("ShortDeviceId"), "3456789012");
    EXPECT_EQ(App().GetPropertyVariant("SignalQuality"), 60);
    EXPECT_EQ(App().GetPropertyVariant("NetworkTechnology"), 8);
    // The null entry keeps its place in the list and is counted.
    EXPECT_EQ(App().GetPropertyVariant("NetworkMessages").toList().size(), 2);
    EXPECT_EQ(App().GetPropertyVariant("MainState"), 2);

    AgentApplicationActions::StartConnecting();
    AgentApplicationActions::ChangeDevicePassword("1111", "2222");
    AgentApplicationActions::SendNetworkMessage({});
    // The call waited for is the last one sent, so the output of the calls before it is already
    // there to check.
    ASSERT_TRUE(WaitForOutput("received SendNetworkMessage(null)")) << qPrintable(output_);
    EXPECT_TRUE(output_.contains("received InitializeConnection(\"Master-173_6606_auto_VLT\", "));
    EXPECT_TRUE(output_.contains("received StartConnecting()\nreceived ChangeDevicePassword(\"1111\", \"2222\")\n"))
        << qPrintable(output_);

    // The fake ends the connection: the agent shows the service stopped.
    Command("close");
    ASSERT_TRUE(RunUntil([] { return App().GetPropertyVariant("AppState") == 1; }));
}

TEST_F(FakeServiceTest, ARefusedHandshakeShowsTheServiceStopped)
{
    LogCapture log;
    StartFake({"--refuse"});
    ServiceProxy::TryConnect(false);
    ASSERT_TRUE(RunUntil([] { return App().GetPropertyVariant("AppState") == 1; }));
    // The stopped state is posted before the link writes its last line.
    EXPECT_TRUE(RunUntil([&log] { return log.ReadAll().contains("ServiceProxy: Disconnected from the service"); }))
        << qPrintable(log.ReadAll());
    EXPECT_TRUE(log.ReadAll().contains("ServiceProxy: Connected to the service"));
}

TEST_F(FakeServiceTest, ARequestCountsAsSentWhenTheServiceNeverAnswers)
{
    StartFake({"--silent"});
    ServiceProxy::TryConnect(false);
    // True tells that the request went out; the result does not depend on an answer.
    EXPECT_TRUE(AgentApplicationActions::UpdateAgentStatistics(Statistics::AgentRawStatistics()));
    EXPECT_TRUE(WaitForOutput("received UpdateAgentStatistics(counters of )")) << qPrintable(output_);
}

// Another user holding the pipe is never sent the handshake, let alone a PIN.
TEST_F(FakeServiceTest, APipeHeldByAnotherUserIsRefusedBeforeTheHandshake)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to run the fake service as another user";
    HandPipeFolderTo(65534);
    StartFake({"--uid", "65534"});

    LogCapture log;
    ServiceProxy::TryConnect(true);
    ASSERT_TRUE(WaitForOutput("disconnected")) << qPrintable(output_);
    // Checked after the fake has reported the end of the connection, when a handshake would
    // already have been printed.
    EXPECT_FALSE(output_.contains("received")) << qPrintable(output_);
    ASSERT_TRUE(RunUntil([] { return App().GetPropertyVariant("AppState") == 1; }));
    EXPECT_TRUE(log.ReadAll().contains("ERROR ServiceProxy: the service pipe is held by uid 65534, not by the service"))
        << qPrintable(log.ReadAll());
    System::CriticalSectionLock guard(ServiceProxy::SyncRoot);
    EXPECT_EQ(ServiceProxy::GetInstance(), nullptr);
}

} // namespace
