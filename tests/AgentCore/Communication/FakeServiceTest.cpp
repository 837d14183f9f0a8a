#include "AgentCore/AgentApplicationActions.h"
#include "Basis/System/RuntimePaths.h"
#include "tests/AgentCore/Communication/ServiceLinkFixture.h"
#include "tests/support/TestRoot.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <sys/stat.h>
#include <unistd.h>

using namespace Zorv;
using namespace Zorv::Testing;

namespace {

// The fake service program on the agent pipe of the test's VELANTA_ROOT.
class FakeServiceTest : public ServiceLinkFixture
{
protected:
    ~FakeServiceTest() override
    {
        ServiceProxy::TryDisconnect();
        fake_.closeWriteChannel();
        if (!fake_.waitForFinished(60000))
            fake_.kill();
    }

    void StartFake(QStringList const& arguments)
    {
        fake_.start(GetBuildBinaryDirectory() + "/FakeService", arguments);
        ASSERT_TRUE(fake_.waitForStarted(60000));
        ASSERT_TRUE(WaitForOutput("listening on")) << qPrintable(output_);
    }

    void Command(QString const& line) { fake_.write((line + "\n").toUtf8()); }

    // Reads the fake's output until it holds text (blocking the GUI thread meanwhile).
    bool WaitForOutput(QString const& text)
    {
        while (!output_.contains(text))
        {
            if (!fake_.waitForReadyRead(60000))
                return false;
            output_ += QString::fromUtf8(fake_.readAllStandardOutput());
        }
        return true;
    }

    QProcess fake_;
    QString output_;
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
    ASSERT_TRUE(RunUntil([] { return App().GetPropertyVariant("AppState") == 3; }));
    EXPECT_EQ(App().GetPropertyVariant("TrayDeviceName"), "Modem One");
    EXPECT_EQ(App().GetPropertyVariant("ShortDeviceId"), "3456789012");
    EXPECT_EQ(App().GetPropertyVariant("SignalQuality"), 60);
    EXPECT_EQ(App().GetPropertyVariant("NetworkTechnology"), 8);
    EXPECT_EQ(App().GetPropertyVariant("NetworkMessages").toList().size(), 2);
    EXPECT_EQ(App().GetPropertyVariant("MainState"), 2);

    AgentApplicationActions::StartConnecting();
    AgentApplicationActions::ChangeDevicePassword("1111", "2222");
    AgentApplicationActions::SendNetworkMessage({});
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
    EXPECT_TRUE(log.ReadAll().contains("ServiceProxy: Connected to the service"));
    EXPECT_TRUE(log.ReadAll().contains("ServiceProxy: Disconnected from the service"));
}

TEST_F(FakeServiceTest, ARequestCountsAsSentWhenTheServiceNeverAnswers)
{
    StartFake({"--silent"});
    ServiceProxy::TryConnect(false);
    EXPECT_TRUE(AgentApplicationActions::UpdateAgentStatistics(Statistics::AgentRawStatistics()));
    EXPECT_TRUE(WaitForOutput("received UpdateAgentStatistics(counters of )")) << qPrintable(output_);
}

// Another user holding the pipe is never sent the handshake, let alone a PIN.
TEST_F(FakeServiceTest, APipeHeldByAnotherUserIsRefusedBeforeTheHandshake)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to run the fake service as another user";
    QString const root = System::RuntimePaths::GetRoot();
    QString const pipes = System::RuntimePaths::GetPipeDirectory();
    ASSERT_TRUE(QDir().mkpath(pipes));
    ASSERT_EQ(::chmod(root.toLocal8Bit().constData(), 0755), 0);
    for (QString folder = pipes; folder.startsWith(root + "/"); folder = QFileInfo(folder).path())
        ASSERT_EQ(::chmod(folder.toLocal8Bit().constData(), 0755), 0);
    ASSERT_EQ(::chown(pipes.toLocal8Bit().constData(), 65534, 65534), 0);
    StartFake({"--uid", "65534"});

    LogCapture log;
    ServiceProxy::TryConnect(true);
    ASSERT_TRUE(WaitForOutput("disconnected")) << qPrintable(output_);
    EXPECT_FALSE(output_.contains("received")) << qPrintable(output_);
    ASSERT_TRUE(RunUntil([] { return App().GetPropertyVariant("AppState") == 1; }));
    EXPECT_TRUE(log.ReadAll().contains("ERROR ServiceProxy: the service pipe is held by uid 65534, not by the service"))
        << qPrintable(log.ReadAll());
    System::CriticalSectionLock guard(ServiceProxy::SyncRoot);
    EXPECT_EQ(ServiceProxy::GetInstance(), nullptr);
}

} // namespace
