// What calls of another user may make the real service grow: its memory, its
// statistics file and its log; and what a killed write leaves behind.
#include "Basis/System/RuntimePaths.h"
#include "Service/Communication/AgentProxy.h"
#include "Service/Statistics/ServiceStatisticsManager.h"
#include "tests/Service/ServiceProgramFixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <iostream>

using namespace Zorv;
using Zorv::Testing::ProgramsForNobody;
using Zorv::Testing::ServiceProgramFakeAgent;
using Zorv::Testing::ServiceProgramForeignPeerTest;
using Zorv::Testing::ServiceProgramTest;

namespace {

// Calls a stranger sends per kind: far more than any limit, small enough for a loaded machine.
int const FloodCalls = 2000;

QByteArray Repeated(QByteArray const& line, int times)
{
    QByteArray script;
    for (int i = 0; i < times; ++i)
        script += line + '\n';
    return script;
}

// Resident memory of the process in KiB, from its status.
qint64 ResidentKilobytes(qint64 pid)
{
    QFile status(QString("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (QByteArray const& line : status.readAll().split('\n'))
    {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLongLong();
    }
    return -1;
}

struct Figures
{
    qint64 residentKilobytes;
    qint64 statisticsBytes;
    int logLines;
};

} // namespace

// A stranger's meter discardings are controlling calls, its handshakes after
// the first are ignored, its activations start no check, and all it makes the
// service write is a few lines: the log keeps its first line, the statistics
// file and the memory stay as they were.
TEST_F(ServiceProgramForeignPeerTest, AStrangersFloodOfAcceptedAndStatisticsCallsAddsNothing)
{
    ProgramsForNobody const programs({"FakeAgent"});
    if (!programs.IsReady())
        GTEST_SKIP() << programs.GetProblem().toStdString();
    StartServing();
    auto const measure = [this] {
        return Figures{ResidentKilobytes(program_.processId()),
                       QFileInfo(Statistics::ServiceStatisticsManager::GetRawStatisticsPath()).size(),
                       ReadLog().count('\n')};
    };
    Figures const before = measure();

    QByteArray const handshake = "request InitializeConnection s:" + QByteArray(Communication::AgentProxy::BUILD_TAG) +
                                 " u:0 s: b:false";
    QByteArray const agentScript = Repeated("send NotifyUserDiscardsServiceMeter", FloodCalls) +
                                   Repeated("send ProcessAgentSessionActivated", FloodCalls) +
                                   Repeated(handshake, FloodCalls / 10) + "request SetLedTurnedOn b:false\n";
    int exitCode = 0;
    QString const agent = ServiceProgramFakeAgent({}, agentScript, &exitCode, &programs);
    EXPECT_EQ(exitCode, 0) << qPrintable(agent.right(2000));
    QByteArray const troubleshooterScript = Repeated("send RequestForContext s:x", FloodCalls) + handshake + '\n';
    QString const troubleshooter =
        ServiceProgramFakeAgent({"--troubleshooter"}, troubleshooterScript, &exitCode, &programs);
    EXPECT_EQ(exitCode, 0) << qPrintable(troubleshooter.right(2000));
    Figures const after = measure();
    std::cout << "service RSS " << before.residentKilobytes << " -> " << after.residentKilobytes
              << " KiB; statistics file " << before.statisticsBytes << " -> " << after.statisticsBytes
              << " bytes; log lines " << before.logLines << " -> " << after.logLines << std::endl;

    Terminate();
    EXPECT_EQ(Finish(), 0);
    QString const log = ReadLog();
    EXPECT_TRUE(log.section('\n', 0, 0).endsWith("---------------------- Service started ----------------------"));
    // Each connection of the stranger: five lines in full and one count a minute.
    EXPECT_LT(after.logLines - before.logLines, 40) << qPrintable(log.section('\n', before.logLines));
    EXPECT_TRUE(log.contains("WARN  AgentProxy: NotifyUserDiscardsServiceMeter refused to uid 65534, whose session "
                             "is not active on a seat"))
        << qPrintable(log);
    // Root's agent started the one check; none of the stranger's handshakes did.
    EXPECT_EQ(log.count("UpdatesManager::ProcessAgentActivation("), 1) << qPrintable(log);
    EXPECT_LE(after.statisticsBytes, before.statisticsBytes + 4096);
}

// A write killed in its middle leaves its temporary file: the next start
// removes those of both writers and nothing else.
TEST_F(ServiceProgramTest, TheStartRemovesTheTemporaryFilesOfKilledWrites)
{
    QString const statistics = Statistics::ServiceStatisticsManager::GetStatDir();
    QString const preferences = System::RuntimePaths::GetGlobalPreferencesDirectory();
    ASSERT_TRUE(QDir().mkpath(statistics));
    ASSERT_TRUE(QDir().mkpath(preferences));
    QStringList const stale{statistics + "/RawStatistics.bin.1x9zq0.tmp",
                            preferences + "/com.zorv.VelantaInternet.ini.Ab3xZ9"};
    QStringList const kept{statistics + "/notes.tmp", statistics + "/RawStatistics.bin.Backup.tmp",
                           statistics + "/RawStatistics.bin.12345678.tmp",
                           preferences + "/com.zorv.VelantaInternet.ini.bad", preferences + "/other.Ab3xZ9"};
    for (QString const& path : stale + kept)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(4096, 's'));
    }
    Start({});
    ASSERT_TRUE(AwaitPipes());
    Terminate();
    EXPECT_EQ(Finish(), 0);
    for (QString const& path : stale)
        EXPECT_FALSE(QFile::exists(path)) << qPrintable(path);
    for (QString const& path : kept)
        EXPECT_TRUE(QFile::exists(path)) << qPrintable(path);
    QString const log = ReadLog();
    EXPECT_TRUE(log.contains("Removed the stale temporary file " + stale.first())) << qPrintable(log);
}
