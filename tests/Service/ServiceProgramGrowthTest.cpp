// What calls of another user may make the real service grow: its memory, its
// statistics file and its log; and what a killed write leaves behind.
#include "Basis/System/RuntimePaths.h"
#include "Service/Communication/AgentProxy.h"
#include "Service/Statistics/ServiceStatisticsManager.h"
#include "Basis/Communication/PipeProtocol.h"
#include "Basis/Communication/QueuedBytesBudget.h"
#include "Service/Communication/TroubleshooterProxy.h"
#include "tests/Service/Communication/StrangerPeers.h"
#include "tests/Service/ServiceProgramFixture.h"
#include "tests/support/ForkedChild.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <iostream>
#include <poll.h>
#include <vector>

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

namespace {

// A stranger's troubleshooters: each makes its handshake first, then asks for
// 4 MiB of echoes and never reads; says when the service has closed one.
int FillTheShareAfterHandshakes(Testing::ChildChannel& channel)
{
    int const connections = 8;
    int const echoes = 16;
    if (channel.Receive(60000) != 'G' || !Testing::DropToNobody())
        return 10;
    std::vector<pollfd> sockets;
    for (int i = 0; i < connections; ++i)
    {
        int const fd = Communication::PipeProtocol::ConnectSocket(Communication::TroubleshooterProxy::PIPE_NAME);
        pollfd answer{fd, POLLIN, 0};
        char byte = 0;
        if (!Testing::SendAll(fd, Testing::Framed(Testing::AgentPipeHandshake())) || ::poll(&answer, 1, 60000) != 1 ||
            ::recv(fd, &byte, 1, 0) != 1)
            return 11;
        sockets.push_back({fd, POLLRDHUP, 0});
    }
    QByteArray const echo = Testing::Framed(Testing::AgentPipeCall(Communication::RemoteInvoker::Request,
                                                                   "RequestForContext", QString(128 * 1024, 'e')));
    for (pollfd const& socket : sockets)
    {
        for (int i = 0; i < echoes && Testing::SendAll(socket.fd, echo); ++i)
        {
        }
    }
    if (::poll(sockets.data(), sockets.size(), 60000) < 1)
        return 12;
    channel.Send('R');
    channel.Receive(60000);
    for (pollfd const& socket : sockets)
        ::close(socket.fd);
    return 0;
}

} // namespace

// The closings by a stranger's share come after its handshakes have taken its
// lines in full: they are counted by their own kind and named in the log.
TEST_F(ServiceProgramForeignPeerTest, AStrangersClosingsByItsShareAreNamedAfterItsHandshakeLines)
{
    Testing::ForkedChild stranger(&FillTheShareAfterHandshakes);
    StartServing();
    stranger.GetChannel().Send('G');
    ASSERT_EQ(stranger.GetChannel().Receive(120000), 'R');
    stranger.GetChannel().Send('C');
    EXPECT_EQ(stranger.Wait(60000), 0);
    Terminate();
    EXPECT_EQ(Finish(), 0);
    QString const log = ReadLog();
    QString const closing = QString("ERROR PipeProtocol: What waits to be sent to uid 65534 would take more than %1 "
                                    "bytes, the share of a stranger; closing the connection")
                                .arg(Communication::QueuedBytesBudget::StrangerBytes);
    EXPECT_TRUE(log.contains(closing)) << qPrintable(log);
}

// A write killed in its middle leaves its temporary file: the next start
// removes those of both writers, the download record's among them, and
// nothing else.
TEST_F(ServiceProgramTest, TheStartRemovesTheTemporaryFilesOfKilledWrites)
{
    QString const statistics = Statistics::ServiceStatisticsManager::GetStatDir();
    QString const preferences = System::RuntimePaths::GetGlobalPreferencesDirectory();
    QString const download = ServiceSettings::GetInstallLocation() + "Download";
    ASSERT_TRUE(QDir().mkpath(statistics));
    ASSERT_TRUE(QDir().mkpath(preferences));
    ASSERT_TRUE(QDir().mkpath(download));
    QStringList const stale{statistics + "/RawStatistics.bin.1x9zq0.tmp",
                            preferences + "/com.zorv.VelantaInternet.ini.Ab3xZ9",
                            download + "/LocalUpdateItems.xml.2b7k.tmp"};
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
    for (QString const& path : {stale.first(), stale.last()})
        EXPECT_TRUE(log.contains("Removed the stale temporary file " + path)) << qPrintable(log);
}
