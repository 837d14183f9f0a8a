#include "tests/support/QtPrinters.h"
#include "tests/support/TestRoot.h"
#include "tools/FakeAgent/FakeAgentClient.h"

#include <QFile>
#include <QProcess>
#include <QTextStream>
#include <QThread>
#include <csignal>
#include <gtest/gtest.h>
#include <unistd.h>

using Zorv::Testing::FakeAgentClient;
using Zorv::Testing::GetBuildBinaryDirectory;
using Zorv::Testing::TestRoot;

namespace {

QString ReadLaunchedServiceLog(TestRoot const& root)
{
    QFile file(root.GetPath() + "/var/log/velanta/VelantaInternetService.log");
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// An agent of the launched service, patient with the fake modem's start.
FakeAgentClient::Options AgentOptions()
{
    FakeAgentClient::Options options;
    options.pipeName = "Velanta_VelantaInternet_Service_Agent_Pipe";
    options.timeLimitMilliseconds = 120000;
    return options;
}

// The service finds the fake modem through the ports the launch script offers it.
TEST(LaunchFakeModemTest, TheServiceOpensTheFakeModem)
{
    TestRoot root;
    QProcess launcher;
    launcher.setProcessChannelMode(QProcess::MergedChannels);
    launcher.start(VELANTA_SOURCE_DIR "/scripts/launch", {GetBuildBinaryDirectory(), root.GetPath(), "fakemodem", "service"});
    ASSERT_TRUE(launcher.waitForStarted(60000));
    bool opened = false;
    for (int i = 0; i < 6000 && !opened && launcher.state() == QProcess::Running; ++i)
    {
        opened = ReadLaunchedServiceLog(root).contains("ComPortDevice: Using ModemDialer as Connector");
        QThread::msleep(20);
    }
    EXPECT_TRUE(opened) << qPrintable(ReadLaunchedServiceLog(root).right(4000));
    ::kill(static_cast<pid_t>(launcher.processId()), SIGTERM);
    ASSERT_TRUE(launcher.waitForFinished(120000));
    QString const output = QString::fromUtf8(launcher.readAll());
    EXPECT_EQ(launcher.exitCode(), 0) << qPrintable(output);
    EXPECT_TRUE(output.contains("launch: FakeModem ended by SIGTERM") ||
                output.contains("launch: FakeModem exited with code 0"))
        << qPrintable(output);
}

// The launch script's scenario file is FakeModem's script on this road: here
// one that locks the SIM, which otherwise asks for no PIN.
TEST(LaunchFakeModemTest, TheScenarioFileIsTheFakeModemsScript)
{
    TestRoot root;
    QString const script = root.GetPath() + "/modem.script";
    {
        QFile file(script);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("set pin 4321\nset sim.lock 1\nset sim pin\n");
    }
    QProcess launcher;
    launcher.setProcessChannelMode(QProcess::MergedChannels);
    launcher.start(VELANTA_SOURCE_DIR "/scripts/launch",
                   {"--scenario", script, GetBuildBinaryDirectory(), root.GetPath(), "fakemodem", "service"});
    ASSERT_TRUE(launcher.waitForStarted(60000));
    QString calls;
    QTextStream out(&calls);
    {
        FakeAgentClient agent(AgentOptions(), out);
        bool const locked = agent.Connect() && agent.RunLine("expect SetState(15)");
        out.flush();
        EXPECT_TRUE(locked) << qPrintable(calls.right(3000)) << qPrintable(ReadLaunchedServiceLog(root).right(4000));
    }
    ::kill(static_cast<pid_t>(launcher.processId()), SIGTERM);
    ASSERT_TRUE(launcher.waitForFinished(120000));
    EXPECT_EQ(launcher.exitCode(), 0) << qPrintable(QString::fromUtf8(launcher.readAll()));
}

// As root the service (with the FakePppd it starts) runs in a network namespace of
// its own, where FakePppd's interface is the service's to see: an agent's connect
// goes on to "connected".
TEST(LaunchFakeModemTest, AsRootAnAgentConnectsThroughFakePppd)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "the network namespace of the service needs root";
    TestRoot root;
    QProcess launcher;
    launcher.setProcessChannelMode(QProcess::MergedChannels);
    launcher.start(VELANTA_SOURCE_DIR "/scripts/launch", {GetBuildBinaryDirectory(), root.GetPath(), "fakemodem", "service"});
    ASSERT_TRUE(launcher.waitForStarted(60000));
    ASSERT_TRUE(launcher.waitForReadyRead(60000));
    QString output = QString::fromUtf8(launcher.readAll());
    if (output.contains("no network namespace can be made here"))
    {
        ::kill(static_cast<pid_t>(launcher.processId()), SIGTERM);
        launcher.waitForFinished(120000);
        GTEST_SKIP() << "this machine allows no network namespace";
    }
    QString calls;
    QTextStream out(&calls);
    {
        FakeAgentClient agent(AgentOptions(), out);
        bool const connected = agent.Connect() && agent.RunLine("expect SetState(2)") &&
                               agent.RunLine("send StartConnecting") && agent.RunLine("expect SetState(8)");
        out.flush();
        EXPECT_TRUE(connected) << qPrintable(calls.right(3000)) << qPrintable(ReadLaunchedServiceLog(root).right(4000));
    }
    ::kill(static_cast<pid_t>(launcher.processId()), SIGTERM);
    ASSERT_TRUE(launcher.waitForFinished(120000));
    output += QString::fromUtf8(launcher.readAll());
    EXPECT_TRUE(output.contains("launch: the service runs in a network and mount namespace of its own"))
        << qPrintable(output);
    EXPECT_TRUE(output.contains("launch: VelantaInternetService exited with code 0")) << qPrintable(output);
}

} // namespace
