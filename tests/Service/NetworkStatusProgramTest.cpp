// The service program with the network-status server switched on, against the
// real FakeOperatorServer over verified HTTPS and the device emulator.
#include "Basis/System/RuntimePaths.h"
#include "Basis/System/Settings.h"
#include "Service/Communication/TroubleshooterProxy.h"
#include "Service/ServiceSettings.h"
#include "tests/support/DeviceEmulatorProcess.h"
#include "tests/support/TestFiles.h"
#include "tests/support/TestRoot.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QThread>
#include <csignal>
#include <functional>
#include <gtest/gtest.h>

namespace NetworkStatusProgramTesting {

using namespace Zorv;
using namespace Zorv::Testing;

// Waits until the condition holds, checking every 20 ms for at most two minutes.
bool WaitUntil(std::function<bool()> const& done)
{
    // The limit counts rounds, not elapsed time: 6000 sleeps of 20 ms make the two minutes, and
    // time spent inside the condition comes on top.
    for (int i = 0; i < 6000; ++i)
    {
        if (done())
            return true;
        QThread::msleep(20);
    }
    // One more check after the last sleep, so a condition that came true during it still counts.
    return done();
}

QString ReadText(QString const& path)
{
    QFile file(path);
    // A file that is missing or cannot be opened reads as empty, so a poll for a log line may
    // begin before the service has created its log.
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// The built-in scenario on an LTE cell of the operator.
QStringList LteScenario()
{
    // The base station id carries quotes inside its value, unlike the two bare numbers beside it.
    // The same digits must come back later in the service's log and in the request's ecgi field.
    return DeviceEmulatorProcess::DefaultScenarioWith(
        {{"SupportedNetworkTechnologies", "2"}, {"ConnectionMode", "11"}, {"BaseStationId", "\"250110012345\""}});
}

// The fake agent exits once its script has run; its output is what it received.
QString RunFakeAgent(QByteArray const& script, int* exitCode)
{
    QProcess agent;
    // The agent's own limit of 60 s is shorter than the 120 s waited below, so a script that gets
    // stuck ends by itself and its output can still be shown. The exit code -1000 marks an agent
    // that did not start or finish in time.
    agent.start(GetBuildBinaryDirectory() + "/FakeAgent", {"--time-limit", "60000"});
    agent.write(script);
    // Closing the channel gives the agent the end of its input, which marks the end of the script.
    agent.closeWriteChannel();
    *exitCode = agent.waitForFinished(120000) ? agent.exitCode() : -1000;
    return QString::fromUtf8(agent.readAllStandardOutput());
}

TEST(NetworkStatusProgramTest, AnLteCellOfTheOperatorIsReportedOnceAndItsLoadReachesTheAgents)
{
    // Declared first and so destroyed last: when an ASSERT leaves the test early, the process
    // objects below go before the root they work in.
    TestRoot root;
    ServiceSettings::InitializeSettings();
    QString const reply = root.GetPath() + "/status.txt";
    WriteTestFile(reply, "bs_status=1\ncinr_min_dl=12\ncinr_max_dl=24\ndl_rr_util_rate_avg=40\nupdate_interval=3600\n"
                         "cinr_table_version=3\n");
    QProcess server;
    // Standard error stays out of serverOutput, which is searched for the address here and for the
    // requests at the end.
    server.setProcessChannelMode(QProcess::SeparateChannels);
    server.start(GetBuildBinaryDirectory() + "/FakeOperatorServer", {"--status-reply", reply});
    QString serverOutput;
    ASSERT_TRUE(WaitUntil([&] {
        // The line may arrive in pieces, so the output is collected across rounds. Waiting for the
        // final newline keeps the port number from being read half-written.
        server.waitForReadyRead(20);
        serverOutput += QString::fromUtf8(server.readAllStandardOutput());
        return serverOutput.contains("listening on https://127.0.0.1:") && serverOutput.endsWith('\n');
    })) << qPrintable(serverOutput);
    QString const url = serverOutput.section("listening on ", 1).trimmed();

    System::Settings::SetGlobalBoolean("LogEnabled", true);
    System::Settings::SetGlobalBoolean("EmulationEnabled", true);
    System::Settings::SetGlobalBoolean("NetworkStatusServerSupported", true);
    System::Settings::SetGlobalBoolean("BaseStationStatusEnabled", true);
    System::Settings::SetGlobalString("NetworkStatusServerUrl", url);
    System::Settings::SetGlobalString("TrustedServerCertificateFile", VELANTA_TRUSTED_CERTIFICATE_FILE);
    // QFile::copy creates no folders, so bin has to exist before the copy.
    ASSERT_TRUE(QDir().mkpath(root.GetPath() + "/bin"));
    ASSERT_TRUE(QFile::copy(GetBuildBinaryDirectory() + "/FakeSystemctl", root.GetPath() + "/bin/systemctl"));
    DeviceEmulatorProcess emulator(LteScenario());
    ASSERT_TRUE(emulator.IsListening()) << qPrintable(emulator.GetStandardError());

    QProcess service;
    service.setProcessChannelMode(QProcess::ForwardedChannels);
    service.start(GetBuildBinaryDirectory() + "/VelantaInternetService", QStringList());
    ASSERT_TRUE(service.waitForStarted(60000));
    // The appearance of this pipe is taken as the sign that the service is ready for the agent.
    QString const lastPipe = System::RuntimePaths::GetPipePath(Communication::TroubleshooterProxy::PIPE_NAME);
    ASSERT_TRUE(WaitUntil([&] { return QFile::exists(lastPipe); }));

    int exitCode = 0;
    // The script alternates between waiting and sending: the password goes out after state 15 and
    // StartConnecting after state 2. An exit code of 0 means that it got through to state 8.
    QString const connecting = RunFakeAgent("expect SetState(15)\nsend EnterDevicePassword s:7359\n"
                                            "expect ProcessEnterDevicePasswordSucceeded\nexpect SetState(2)\n"
                                            "send StartConnecting\nexpect SetState(8)\n",
                                            &exitCode);
    ASSERT_EQ(exitCode, 0) << qPrintable(connecting);
    QString const log = root.GetPath() + "/var/log/velanta/VelantaInternetService.log";
    ASSERT_TRUE(WaitUntil([&] {
        return ReadText(log).contains("BaseStationStatusManager: Base station baseStationId = 250110012345, status = 1");
    })) << qPrintable(ReadText(log));

    // The first statistics a new agent gets may predate the answer; the next tick's carry it.
    QString const watching =
        RunFakeAgent("expect SetNetworkStatisticsMain\nexpect SetNetworkStatisticsMain\n", &exitCode);
    ASSERT_EQ(exitCode, 0) << qPrintable(watching);
    QStringList const statistics = watching.split('\n').filter("SetNetworkStatisticsMain(");
    ASSERT_FALSE(statistics.isEmpty());
    // The three numbers come from the reply file in this order: cinr_min_dl=12, cinr_max_dl=24,
    // dl_rr_util_rate_avg=40.
    EXPECT_TRUE(statistics.last().endsWith(" load=12,24,40)")) << qPrintable(watching);

    ::kill(static_cast<pid_t>(service.processId()), SIGTERM);
    ASSERT_TRUE(service.waitForFinished(120000));
    EXPECT_EQ(service.exitCode(), 0);
    // The server ends after the service, so a request made during the service's stop would still
    // be in the output counted below.
    server.terminate();
    ASSERT_TRUE(server.waitForFinished(60000));
    serverOutput += QString::fromUtf8(server.readAllStandardOutput());
    // One request in the update interval, with the cell and the service-meter version.
    QStringList const requests = serverOutput.split('\n').filter("FakeOperatorServer: GET ");
    ASSERT_EQ(requests.size(), 1) << qPrintable(serverOutput);
    EXPECT_TRUE(requests.first().contains("/bs_status?action=set_device_status&imei=356938035643809"));
    EXPECT_TRUE(requests.first().contains("&ecgi=250110012345&"));
    // The table version is 0 because nothing was stored when the request went out; version 3 came
    // with the reply to it.
    EXPECT_TRUE(requests.first().contains("&cinr_table_version=0&product_version=2.3.5.6606&os_name=Linux&"));
    // The reply's service-meter data were stored under their version for the next request.
    EXPECT_EQ(ServiceSettings::GetServiceMeterVersion("default"), 3u);
    // The service process stored this value from update_interval=3600, and this process reads it
    // back, so it went through the settings storage and not through memory.
    EXPECT_EQ(ServiceSettings::GetNetworkStatusServerUpdateInterval(), 3600u);
}

} // namespace NetworkStatusProgramTesting
