#include "Basis/Communication/PipeProtocol.h"
#include "Basis/Network/Messages/IncomingSmsMessages.h"
#include "Basis/System/ContentDirectory.h"
#include "Basis/System/LockFile.h"
#include "Basis/System/RegistryUtils.h"
#include "Basis/System/RuntimePaths.h"
#include "Basis/System/Settings.h"
#include "ModemLink/Network/MessageManager.h"
#include "ModemLink/Network/Private/HttpBased/Facilities/HilinkLoginSettings.h"
#include "ModemLink/Network/NetworkProfileManager.h"
#include "Service/Communication/AgentProxy.h"
#include "Service/Communication/TroubleshooterProxy.h"
#include "Service/MainService.h"
#include "Service/ServiceContent.h"
#include "Service/ServiceSettings.h"
#include "Service/Statistics/ServiceStatisticsManager.h"
#include "Service/Update/Private/ContentCleanUp.h"
#include "VelantaInternetService/ServiceRunLock.h"
#include "tests/Service/ServiceProgramFixture.h"
#include "tests/support/ForkedChild.h"
#include "tests/support/ProgramsForNobody.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/RawPipePeer.h"
#include "tests/support/RunUntil.h"
#include "tests/support/TestFiles.h"
#include "tests/support/TestRoot.h"
#include "tests/support/ValueInText.h"
#include "tools/FakeAgent/FakeAgentClient.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTextStream>
#include <QThread>
#include <algorithm>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Zorv;
using Zorv::Testing::ChildChannel;
using Zorv::Testing::DropToNobody;
using Zorv::Testing::ForkedChild;
using Zorv::Testing::GetBuildBinaryDirectory;
using Zorv::Testing::ProgramsForNobody;
using Zorv::Testing::ServiceProgramFakeAgent;
using Zorv::Testing::ServiceProgramForeignPeerTest;
using Zorv::Testing::ServiceProgramLimitsTest;
using Zorv::Testing::ServiceProgramTest;
using Zorv::Testing::TestRoot;

namespace {

QString const ServiceProgramUnit = "com.zorv.VelantaInternet.Service.service";
QString const ServiceProgramStopped = "---------------------- Service stopped ----------------------";

INSTANTIATE_TEST_SUITE_P(, ServiceProgramLimitsTest, Testing::EveryServiceLimits(), Testing::ServiceLimitsName);

TEST_F(ServiceProgramTest, TheFirstSwitchInTableOrderRunsItsJobAndItsFailureIsLogged)
{
    for (QString const service : {"com.zorv.QVDConnect.Service", "com.zorv.PexaAccess.Service"})
    {
        QDir().mkpath(root_.GetPath() + "/lib/systemd/system");
        QFile(root_.GetPath() + "/lib/systemd/system/" + service + ".service").open(QIODevice::WriteOnly);
    }
    QString const stop = "stop " + ServiceProgramUnit;
    QString const enable = "enable " + ServiceProgramUnit;
    QString const restart = "restart " + ServiceProgramUnit;
    struct Case
    {
        QStringList arguments;
        int stopExit;
        int enableExit;
        int restartExit;
        QStringList calls;
        int exitCode;
        QString logged;
    } const cases[] = {
        {{"/stop"}, 3, 0, 0, {stop}, 3, "ERROR Cannot stop service. Error code: 3"},
        {{"/STOP", "/start"}, 0, 5, 0, {enable}, 5, "ERROR Cannot start service. Error code: 5"},
        {{"/start"}, 3, 0, 0, {enable, restart}, 0, ""},
        {{"/restart"}, 3, 0, 4, {enable, restart}, 4, "ERROR Cannot start service. Error code: 4"},
        {{"/uninstall"}, 3, 0, 0, {stop}, 0, ""},
        {{"/install", "/restart"}, 3, 3, 3, {}, 0, "Customer certificate: "},
        {{"x", "/Disable_Conflicting_Services"},
         0,
         0,
         0,
         {"disable --now com.zorv.PexaAccess.Service.service", "disable --now com.zorv.QVDConnect.Service.service"},
         0,
         ""},
    };
    for (Case const& c : cases)
    {
        QString const name = c.arguments.join(' ');
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("FAKE_SYSTEMCTL_STOP_EXIT", QString::number(c.stopExit));
        environment.insert("FAKE_SYSTEMCTL_ENABLE_EXIT", QString::number(c.enableExit));
        environment.insert("FAKE_SYSTEMCTL_RESTART_EXIT", QString::number(c.restartExit));
        Start(c.arguments, environment);
        EXPECT_EQ(Finish(), c.exitCode) << qPrintable(name);
        QStringList calls = TakeCalls();
        if (name.contains("onflicting"))
            calls.sort();
        EXPECT_EQ(calls, c.calls) << qPrintable(name);
        QString const log = ReadLog();
        EXPECT_TRUE(log.contains(c.logged)) << qPrintable(name + "\n" + log);
        EXPECT_EQ(log.count("ERROR"), c.logged.startsWith("ERROR") ? 1 : 0) << qPrintable(name + "\n" + log);
        EXPECT_FALSE(log.contains("Service started")) << qPrintable(name);
        QFile::remove(LogPath());
    }
}

// A run that does not wait for its jobs ends its calls 10 s after its first
// one; the call that ran out that time is named with what it left, since its
// -1 alone reads as a systemctl that did not start or crashed.
TEST_F(ServiceProgramTest, ACallThatRunsOutTheRunsTimeIsNamedWithWhatItLeft)
{
    QString const enable = "enable " + ServiceProgramUnit;
    QString const restart = "restart --no-block " + ServiceProgramUnit;
    QString const stop = "stop --no-block " + ServiceProgramUnit;
    QString const ranOut = " did not end within the run's 10 s and was ended: ";
    struct Case
    {
        QStringList arguments;
        // The verb whose call takes 30 s.
        QString slowVerb;
        QStringList calls;
        QStringList logged;
    } const cases[] = {
        {{"/restart", "--no-block"},
         "enable",
         {enable},
         {"ERROR systemctl " + enable + ranOut + "the restart was not sent",
          "ERROR Cannot start service. Error code: -1"}},
        {{"/restart", "--no-block"},
         "restart",
         {enable, restart},
         {"ERROR systemctl " + restart + ranOut + "the job may have reached systemd",
          "ERROR Cannot start service. Error code: -1"}},
        {{"/stop", "--no-block"},
         "stop",
         {stop},
         {"ERROR systemctl " + stop + ranOut + "the job may have reached systemd",
          "ERROR Cannot stop service. Error code: -1"}},
    };
    for (Case const& c : cases)
    {
        QString const name = c.arguments.join(' ') + ", a slow " + c.slowVerb;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("FAKE_SYSTEMCTL_SLOW_VERB", c.slowVerb);
        Start(c.arguments, environment);
        EXPECT_EQ(Finish(), 255) << qPrintable(name);
        EXPECT_EQ(TakeCalls(), c.calls) << qPrintable(name);
        QStringList const errors = ReadLog().split('\n').filter(" ERROR ");
        ASSERT_EQ(errors.size(), c.logged.size()) << qPrintable(name + "\n" + ReadLog());
        for (int i = 0; i < errors.size(); ++i)
            EXPECT_TRUE(errors[i].endsWith(c.logged[i])) << qPrintable(name + "\n" + errors[i]);
        QFile::remove(LogPath());
    }
}

// A one-job run's error line that takes the log past its 2 MiB cap is in the
// file once the run has ended, whichever way it ends, and the cut it brings
// is whole: the newest lines kept, nothing left beside the log; under the
// unit's limits too, as the service keeps such runs in its unit.
TEST_P(ServiceProgramLimitsTest, AOneJobRunsErrorLineReachesALogNearItsCap)
{
    qint64 const cap = 2097152;
    QByteArray line(99, 'x');
    line += '\n';
    QByteArray filler = line.repeated(static_cast<int>((cap - 60) / line.size()));
    filler += QByteArray(static_cast<int>(cap - 60 - filler.size() - 1), 'y') + '\n';
    for (QStringList const& arguments : {QStringList{"/stop"}, QStringList{"/stop", "--no-block"}})
    {
        QString const name = arguments.join(' ');
        ASSERT_TRUE(Testing::WriteTestFile(LogPath(), filler));
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("FAKE_SYSTEMCTL_STOP_EXIT", "3");
        Start(arguments, environment);
        EXPECT_EQ(Finish(), 3) << qPrintable(name);
        QString const log = ReadLog();
        EXPECT_TRUE(log.endsWith(" ERROR Cannot stop service. Error code: 3\n")) << qPrintable(name + "\n" + log.right(300));
        EXPECT_LE(log.toUtf8().size(), cap) << qPrintable(name);
        EXPECT_TRUE(log.startsWith(QString::fromLatin1(line))) << qPrintable(name + "\n" + log.left(120));
        EXPECT_EQ(Testing::EntriesOf(QFileInfo(LogPath()).path()), QStringList{"VelantaInternetService.log"})
            << qPrintable(name);
        QFile::remove(LogPath());
    }
}

// A switch counts wherever it stands, so does a help request: beside a switch,
// before or after it, it answers alone, and no job runs on the unit.
TEST_F(ServiceProgramTest, AHelpRequestAnywhereAmongTheArgumentsAnswersAndRunsNoJob)
{
    QStringList const cases[] = {
        {"--help", "/stop"},
        {"/stop", "--help"},
        {"/restart", "x", "-h"},
        {"/install", "/STOP", "-h"},
        {"/app", "--help"},
    };
    for (QStringList const& arguments : cases)
    {
        QString const name = arguments.join(' ');
        Testing::ServiceProgramRun const run = Testing::RunServiceProgramToItsEnd({}, arguments);
        EXPECT_EQ(run.exitCode, 0) << qPrintable(name);
        EXPECT_TRUE(run.output.startsWith("usage: VelantaInternetService")) << qPrintable(name + "\n" + run.output);
        EXPECT_EQ(run.errors, QString()) << qPrintable(name);
        EXPECT_EQ(TakeCalls(), QStringList()) << qPrintable(name);
        EXPECT_FALSE(QFileInfo::exists(LogPath())) << qPrintable(name + "\n" + ReadLog());
    }
}

// A file of secrets left open to others (by an earlier version or by hand) is
// narrowed by the start itself, even when no part of the service reads it (no
// HiLink modem); its values stay.
TEST_F(ServiceProgramTest, TheStartNarrowsEveryFileOfSecretsLeftOpenToOthers)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root's files of secrets are narrowed";
    QStringList paths;
    for (char const* const domain :
         {Network::Private::Facilities::HilinkLoginSettings::DOMAIN, ServiceSettings::IDENTITIES_DOMAIN})
    {
        paths << System::RegistryUtils::GetGlobalFilePath(domain);
        QDir().mkpath(QFileInfo(paths.last()).path());
        QFile file(paths.last());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("LoginPassword=string:secret\n");
        file.close();
        ASSERT_EQ(::chmod(QFile::encodeName(paths.last()).constData(), 0644), 0);
    }
    auto const mode = [](QString const& path) {
        struct stat status{};
        return ::stat(QFile::encodeName(path).constData(), &status) == 0 ? status.st_mode & 07777 : 0u;
    };
    Start({});
    EXPECT_TRUE(WaitUntil([&] { return ReadLog().contains("Velanta Internet version: "); })) << qPrintable(ReadLog());
    Terminate();
    EXPECT_EQ(Finish(), 0);
    for (QString const& path : paths)
        EXPECT_EQ(mode(path), 0600u) << qPrintable(path);
    EXPECT_EQ(Network::Private::Facilities::HilinkLoginSettings::ReadPassword(), "secret");
}

TEST_P(ServiceProgramLimitsTest, WithoutASwitchItRunsUntilSigtermAndStopsInOrder)
{
    Start({});
    QString const mark = ServiceContent::GetContentUsageDirectory("Content") + "/Service_" +
                         QString::number(program_.processId());
    ASSERT_TRUE(WaitUntil([&mark] { return QFile::exists(mark); }));
    Terminate();
    EXPECT_EQ(Finish(), 0);

    QStringList const lines = ReadLog().split('\n', Qt::SkipEmptyParts);
    ASSERT_GE(lines.size(), 3);
    EXPECT_TRUE(lines[0].endsWith("     ---------------------- Service started ----------------------")) << qPrintable(lines[0]);
    EXPECT_TRUE(lines[1].endsWith("     Velanta Internet version: Master-173_6606_auto_VLT")) << qPrintable(lines[1]);
    EXPECT_TRUE(lines.last().endsWith("     " + ServiceProgramStopped)) << qPrintable(lines.last());
    EXPECT_EQ(lines.filter("MainService::Invoker_OnStop()").size(), 1);
    EXPECT_TRUE(QFile::exists(MainService::GetStoreFile("Messages.bin")));
    EXPECT_TRUE(QFile::exists(MainService::GetStoreFile("NetworkProfiles.bin")));
    EXPECT_FALSE(QFile::exists(mark));
    EXPECT_EQ(TakeCalls(), QStringList());
}

// The lock folder is root's: another user trying again and again, before the
// service made it and while it starts, can plant nothing there, neither the
// folder nor a file, a folder or a FIFO at the path of the content lock or of
// the service's run lock, and cannot open either lock the service made (0600)
// to hold it, so as to keep a service from starting; the mark and the stop go
// as always.
TEST_F(ServiceProgramTest, AStrangerCanNeitherPlantNorOpenTheServicesLocks)
{
    ASSERT_EQ(::chmod(QFile::encodeName(root_.GetPath()).constData(), 0755), 0);
    QByteArray const folder = QFile::encodeName(System::RuntimePaths::GetLockDirectory());
    QList<QByteArray> const locks = {
        QFile::encodeName(System::RuntimePaths::GetLockPath(ServiceContent::CONTENT_LOCK_NAME)),
        QFile::encodeName(System::RuntimePaths::GetLockPath(ServiceRunLock::LOCK_NAME))};
    ForkedChild nobody([&](ChildChannel& channel) {
        if (!DropToNobody())
            return 2;
        int planted = 0;
        int attempts = 0;
        // Until the test says the service serves.
        do
        {
            ++attempts;
            planted += ::mkdir(folder.constData(), 0777) == 0;
            for (QByteArray const& lock : locks)
            {
                int const fd = ::open(lock.constData(), O_RDONLY | O_CREAT | O_EXCL | O_NOFOLLOW, 0644);
                planted += fd >= 0;
                if (fd >= 0)
                    ::close(fd);
                planted += ::mkdir(lock.constData(), 0777) == 0;
                planted += ::mkfifo(lock.constData(), 0644) == 0;
            }
        } while (channel.Receive(1) != 'H');
        if (planted != 0 || attempts < 2)
            return 3;
        for (QByteArray const& lock : locks)
            channel.Send(::open(lock.constData(), O_RDONLY | O_NOFOLLOW) < 0 && errno == EACCES ? 'R' : 'O');
        channel.Receive(120000);
        return 0;
    });
    Start({});
    ASSERT_TRUE(AwaitPipes());
    nobody.GetChannel().Send('H');
    struct stat status{};
    for (QByteArray const& lock : locks)
    {
        ASSERT_EQ(nobody.GetChannel().Receive(60000), 'R') << "another user opened " << lock.constData();
        ASSERT_EQ(::lstat(lock.constData(), &status), 0) << lock.constData();
        EXPECT_TRUE(S_ISREG(status.st_mode)) << lock.constData();
        EXPECT_EQ(status.st_uid, ::geteuid()) << lock.constData();
        EXPECT_EQ(status.st_mode & 07777, 0600u) << lock.constData();
    }
    ASSERT_EQ(::lstat(folder.constData(), &status), 0);
    EXPECT_TRUE(S_ISDIR(status.st_mode));
    EXPECT_EQ(status.st_uid, ::geteuid());
    EXPECT_EQ(status.st_mode & 07777, 0711u);
    QString const mark = ServiceContent::GetContentUsageDirectory("Content") + "/Service_" +
                         QString::number(program_.processId());
    // The mark is the content work's, after the pipes.
    EXPECT_TRUE(WaitUntil([&mark] { return QFile::exists(mark); }));

    Terminate();
    EXPECT_EQ(Finish(), 0);
    EXPECT_FALSE(QFile::exists(mark));
    QString const log = ReadLog();
    EXPECT_FALSE(log.contains("The content lock")) << qPrintable(log);
    EXPECT_FALSE(log.contains("cannot open")) << qPrintable(log);
    EXPECT_TRUE(log.trimmed().endsWith(ServiceProgramStopped)) << qPrintable(log);
    EXPECT_EQ(nobody.Wait(), 0) << "a plant succeeded";
}

// A stranger fills the usage folder: a large file, a tree, a link, marks
// that are no empty files, an empty one named after root's pid 1. The start
// keeps only the marks (here root's own for pid 1) and the large file, too
// costly to free at a start, which each start counts; a stop that comes while
// it removes the tree ends the removal at once, and later starts remove the
// rest.
TEST_P(ServiceProgramLimitsTest, WhatAStrangerPutsInAUsageFolderGoesAtTheStartAndAStopCutsItsRemovalShort)
{
    ASSERT_EQ(::chmod(QFile::encodeName(root_.GetPath()).constData(), 0755), 0);
    QString const usage = ServiceContent::GetContentUsageDirectory("Content");
    System::ContentDirectory::CreateUsageDirectory(usage);
    ASSERT_TRUE(Testing::WriteTestFile(usage + "/Service_1", ""));
    // Far more than the removal gets through while a stop reaches it, and
    // fewer than one start goes through, so that the next start takes the rest.
    int const filesPerFolder = 100;
    int const treeFolders =
        3 * Update::Private::ContentCleanUp::MAXIMUM_ENTRIES_PER_START / 4 / (filesPerFolder + 1);
    ForkedChild nobody([&](ChildChannel&) {
        if (!DropToNobody())
            return 2;
        QByteArray const big(16 << 20, 'x');
        bool made = Testing::WriteTestFile(usage + "/Agent_1", big) && Testing::WriteTestFile(usage + "/FixAssist_1", "") &&
                    QFile::link(root_.GetPath(), usage + "/Agent_2");
        for (int folder = 0; made && folder < treeFolders; ++folder)
        {
            QString const path = usage + "/tree/" + QString::number(folder);
            made = QDir().mkpath(path);
            for (int file = 0; made && file < filesPerFolder; ++file)
                made = ::close(::open(QFile::encodeName(path + "/" + QString::number(file)).constData(),
                                      O_WRONLY | O_CREAT | O_EXCL, 0644)) == 0;
        }
        return made ? 0 : 3;
    });
    ASSERT_EQ(nobody.Wait(120000), 0);
    auto treeEntries = [&usage] {
        int count = 0;
        for (QDirIterator it(usage + "/tree", QDir::AllEntries | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
             it.hasNext(); it.next())
            ++count;
        return count;
    };
    int const before = treeEntries();
    ASSERT_EQ(before, treeFolders * (filesPerFolder + 1));

    Start({});
    ASSERT_TRUE(WaitUntil([this] { return ReadLog().contains("Removing what is no usage mark from"); }))
        << qPrintable(ReadLog());
    Terminate();
    EXPECT_EQ(Finish(), 0);
    int const left = treeEntries();
    EXPECT_GT(left, 0) << "the removal ran to its end after the stop";
    EXPECT_TRUE(ReadLog().trimmed().endsWith(ServiceProgramStopped)) << qPrintable(ReadLog());

    // Later starts take the rest, each within its time; a bound keeps a
    // fault from running on.
    auto const kept = [&usage] {
        return QDir(usage).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    };
    QStringList const marksAndTheLargeFile = {"Agent_1", "Service_1"};
    for (int start = 0; start < 100 && kept() != marksAndTheLargeFile; ++start)
    {
        QFile::remove(LogPath());
        Start({});
        ASSERT_TRUE(WaitUntil([this] { return ReadLog().contains("UpdatesManager: The clean-up listed"); }))
            << qPrintable(ReadLog());
        Terminate();
        EXPECT_EQ(Finish(), 0);
    }
    EXPECT_EQ(kept(), marksAndTheLargeFile);
    EXPECT_TRUE(ReadLog().contains("UpdatesManager: The clean-up left 1 entries of uid 65534 where they stand"))
        << qPrintable(ReadLog());
}

TEST_P(ServiceProgramLimitsTest, AnAgentAndATroubleshooterAreServedOverThePipes)
{
    Start({});
    ASSERT_TRUE(AwaitPipes());
    int exitCode = 0;
    QString const agent = ServiceProgramFakeAgent(
        {"--session", "999", "--console"}, "request SetLedTurnedOn b:false\nexpect SetSettings\nexpect SetSettings\n", &exitCode);
    EXPECT_EQ(exitCode, 0) << qPrintable(agent);
    EXPECT_TRUE(agent.contains("SetSettings(false, true, true, false)\n")) << qPrintable(agent);
    EXPECT_TRUE(agent.contains("SetState(0)\nSetSupportedDevicePaths(["));
    EXPECT_TRUE(agent.contains("SetSettings(false, false, true, false)\nanswer SetLedTurnedOn\n"));

    QString const troubleshooter = ServiceProgramFakeAgent(
        {"--troubleshooter"}, "request RequestForContext s:Network\n", &exitCode);
    EXPECT_EQ(exitCode, 0) << qPrintable(troubleshooter);
    EXPECT_TRUE(troubleshooter.contains("ProcessContext({QJZ_IP_ADDRESS=\"\"}, \"Network\")\nanswer RequestForContext"))
        << qPrintable(troubleshooter);

    QString const stranger = ServiceProgramFakeAgent({"--tag", "Master-1_1_other", "--time-limit", "60000"}, "", &exitCode);
    EXPECT_EQ(exitCode, 1);
    EXPECT_TRUE(stranger.contains("FAILED: InitializeConnection: the service closed the connection")) << qPrintable(stranger);
    Terminate();
    EXPECT_EQ(Finish(), 0);
}

// Root passes every check: run by another user, the service shows that it
// honours its own user's agent, as it does under a private root.
TEST_F(ServiceProgramTest, RunByAnotherUserItHonoursTheWritesOfThatUsersAgent)
{
    if (::getuid() != 0)
        GTEST_SKIP() << "needs root to run the service as another user";
    ProgramsForNobody const programs({"VelantaInternetService", "FakeAgent"});
    if (!programs.IsReady())
        GTEST_SKIP() << programs.GetProblem().toStdString();
    ASSERT_EQ(QProcess::execute("chown", {"-R", "65534:65534", root_.GetPath()}), 0);
    Start({}, QProcessEnvironment::systemEnvironment(), &programs);
    ASSERT_TRUE(AwaitPipes());
    int exitCode = 0;
    QString const agent = ServiceProgramFakeAgent(
        {}, "request SetLedTurnedOn b:false\nexpect SetSettings\nrequest StopService\n", &exitCode, &programs);
    EXPECT_EQ(exitCode, 0) << qPrintable(agent);
    EXPECT_TRUE(agent.contains("SetSettings(false, false, true, false)\nanswer SetLedTurnedOn\n")) << qPrintable(agent);
    // The stop is its own program's run with "/stop", which asks systemctl for
    // the job: the unit's stop ends the run that would wait for it.
    QString const calls = root_.GetPath() + "/systemctl.calls";
    // The fake appends a whole line: the file may exist a moment before it holds it.
    EXPECT_TRUE(WaitUntil([&calls] { return Testing::ReadTestFile(calls).endsWith('\n'); }));
    EXPECT_EQ(TakeCalls(), QStringList{"stop --no-block " + ServiceProgramUnit});
    Terminate();
    EXPECT_EQ(Finish(), 0);
    QString const log = ReadLog();
    EXPECT_FALSE(log.contains("refused")) << qPrintable(log);
    EXPECT_TRUE(log.contains("SID = 65534")) << qPrintable(log);
}

// The unit runs the service under umask 0077: what other users' agents must
// reach keeps its mode, the rest is the service's alone, the content lock too
// (only the service takes it, so no other user may hold it).
TEST_P(ServiceProgramLimitsTest, UnderTheUnitsUmaskAnotherUsersAgentIsServedAndTheContentLockIsTheServicesAlone)
{
    if (::getuid() != 0)
        GTEST_SKIP() << "needs root to run an agent as another user";
    ProgramsForNobody const programs({"FakeAgent"});
    if (!programs.IsReady())
        GTEST_SKIP() << programs.GetProblem().toStdString();
    ASSERT_EQ(::chmod(QFile::encodeName(root_.GetPath()).constData(), 0755), 0);
    mode_t const savedMask = ::umask(077);
    Start({});
    ::umask(savedMask);
    ASSERT_TRUE(AwaitPipes());

    int exitCode = 0;
    QString const agent = ServiceProgramFakeAgent({}, "expect SetState\n", &exitCode, &programs);
    EXPECT_EQ(exitCode, 0) << qPrintable(agent);
    QString const lock = System::RuntimePaths::GetLockPath(ServiceContent::CONTENT_LOCK_NAME);
    ForkedChild nobody([&lock](ChildChannel&) {
        return !DropToNobody() ? 2 : System::OpenExistingLockFile(lock) < 0 && errno == EACCES ? 0 : 3;
    });
    EXPECT_EQ(nobody.Wait(60000), 0) << "another user opened the content lock";
    struct Expected
    {
        QString path;
        mode_t mode;
    } const expected[] = {
        {System::RuntimePaths::GetPipeDirectory(), 0711},
        {System::RuntimePaths::GetPipePath(Communication::TroubleshooterProxy::PIPE_NAME), 0666},
        {lock, 0600},
        {LogPath(), 0600},
    };
    for (Expected const& entry : expected)
    {
        struct stat status{};
        ASSERT_EQ(::lstat(QFile::encodeName(entry.path).constData(), &status), 0) << qPrintable(entry.path);
        EXPECT_EQ(status.st_mode & 07777, entry.mode) << qPrintable(entry.path);
    }
    Terminate();
    EXPECT_EQ(Finish(), 0);
}

// The stores hold a message and a profile with credentials: root's agent
// receives them, an agent of another user without a session the same calls
// with the texts, numbers and credentials empty.
TEST_F(ServiceProgramTest, AnotherUsersAgentGetsNoMessageTextNumberOrProfileCredential)
{
    if (::getuid() != 0)
        GTEST_SKIP() << "needs root to run an agent as another user";
    ProgramsForNobody const programs({"FakeAgent"});
    if (!programs.IsReady())
        GTEST_SKIP() << programs.GetProblem().toStdString();
    ::chmod(QFile::encodeName(System::RuntimePaths::GetRoot()).constData(), 0755);
    ASSERT_TRUE(Testing::StorePersonalData());
    Start({});
    ASSERT_TRUE(AwaitPipes());

    int exitCode = 0;
    QString const script = "expect NotifyNetworkProfileListUpdated\n";
    QString const own = ServiceProgramFakeAgent({}, script.toUtf8(), &exitCode);
    EXPECT_EQ(exitCode, 0) << qPrintable(own);
    EXPECT_TRUE(own.contains("UpdateNetworkMessages([\"+79001234567\" \"Your code is 4711\"])")) << qPrintable(own);
    EXPECT_TRUE(own.contains("\"Work\" user=\"apn-user\" password=\"S3cret-APN-pass\"")) << qPrintable(own);

    QString const foreign = ServiceProgramFakeAgent({}, script.toUtf8(), &exitCode, &programs);
    EXPECT_EQ(exitCode, 0) << qPrintable(foreign);
    EXPECT_TRUE(foreign.contains("UpdateNetworkMessages([])")) << qPrintable(foreign);
    EXPECT_TRUE(foreign.contains("\"Work\" user=\"\" password=\"\"")) << qPrintable(foreign);
    // The agent's own output (pids, times) may hold the same digits inside a longer run.
    for (char const* value : {"+79001234567", "4711", "apn-user", "S3cret-APN-pass"})
        EXPECT_FALSE(Testing::HoldsValue(foreign, value)) << value;
    Terminate();
    EXPECT_EQ(Finish(), 0);
    QString const log = ReadLog();
    EXPECT_TRUE(log.contains("WARN  AgentProxy: personal data of SetDeviceInfoMain withheld from uid 65534"))
        << qPrintable(log);
    EXPECT_FALSE(log.contains("S3cret-APN-pass"));
}

// Without a modem the null device is the main device: the states follow the requests alone.
TEST_F(ServiceProgramTest, AnAgentsScanConnectAndDisconnectMoveTheSharedState)
{
    Start({});
    ASSERT_TRUE(AwaitPipes());
    int exitCode = 0;
    QString const agent = ServiceProgramFakeAgent(
        {}, "expect SetState\nsend StartScanning\nexpect SetState\nsend StartConnecting\nexpect SetState\n"
            "send StartDisconnecting\nexpect SetState\n", &exitCode);
    EXPECT_EQ(exitCode, 0) << qPrintable(agent);
    // The records also come with the statistics update every second.
    QStringList states = agent.split('\n');
    states.erase(std::remove_if(states.begin(), states.end(),
                                [](QString const& line) { return line.startsWith("SetNetworkStatistics"); }),
                 states.end());
    EXPECT_TRUE(states.join('\n').contains("SetState(1)\nSetState(4)\nSetState(9)\n"))
        << qPrintable(agent);
    Terminate();
    EXPECT_EQ(Finish(), 0);
    EXPECT_TRUE(ReadLog().contains("MainService::Invoker_StartConnecting(force = True)"));
}

// A SIGTERM while the start routine still runs stops the service once it has started.
TEST_F(ServiceProgramTest, AppUnknownWordsAndAnEarlySigtermAllRunAndStopTheService)
{
    for (QStringList const& arguments : {QStringList{"/app"}, QStringList{"/APP"}, QStringList{"--status", "now"}})
    {
        Start(arguments);
        ASSERT_TRUE(WaitUntil([this] { return ReadLog().contains("Service started"); })) << qPrintable(arguments.join(' '));
        Terminate();
        EXPECT_EQ(Finish(), 0) << qPrintable(arguments.join(' '));
        EXPECT_TRUE(ReadLog().trimmed().endsWith(ServiceProgramStopped)) << qPrintable(arguments.join(' '));
        QFile::remove(LogPath());
    }
}

TEST_F(ServiceProgramTest, TheLaunchScriptRunsTheServiceWithTheEmulatorUntilSigterm)
{
    QProcess launcher;
    launcher.setProcessChannelMode(QProcess::MergedChannels);
    launcher.start(VELANTA_SOURCE_DIR "/scripts/launch", {GetBuildBinaryDirectory(), root_.GetPath(), "emulator", "service"});
    ASSERT_TRUE(launcher.waitForStarted(60000));
    bool registered = false;
    for (int i = 0; i < 6000 && !registered && launcher.state() == QProcess::Running; ++i)
    {
        registered = ReadLog().contains("ServiceFacade: Registered device: DEVICE_KIND_Emulated");
        QThread::msleep(20);
    }
    EXPECT_TRUE(registered);
    ::kill(static_cast<pid_t>(launcher.processId()), SIGTERM);
    ASSERT_TRUE(launcher.waitForFinished(120000));
    QString const output = QString::fromUtf8(launcher.readAll());
    EXPECT_EQ(launcher.exitCode(), 0) << qPrintable(output);
    EXPECT_TRUE(output.contains("launch: run-time root " + root_.GetPath())) << qPrintable(output);
    EXPECT_TRUE(output.contains("launch: VelantaInternetService exited with code 0")) << qPrintable(output);
    EXPECT_TRUE(ReadLog().trimmed().endsWith(ServiceProgramStopped));
}

// The raw statistics the service has flushed so far.
Statistics::ServiceRawStatistics FlushedRawStatistics()
{
    Statistics::ServiceStatisticsManager reader;
    if (QFile::exists(Statistics::ServiceStatisticsManager::GetRawStatisticsPath()))
        reader.DeserializeRawStatistics();
    return reader.GetRawStatistics();
}

// A device record with connected time and a stay on a base station.
bool HasConnectedStay(Statistics::ServiceRawStatistics const& statistics)
{
    for (Statistics::DeviceRawStatistics const& device : statistics.Devices)
    {
        if (device.ConnectedMilliseconds > 0 && !device.BaseStations.isEmpty())
            return true;
    }
    return false;
}

// The whole road on the launch path: the emulated modem asks for its PIN, the
// agent enters it, the modem finds its network and connects; the statistics
// record the connection; Ctrl-C ends all.
TEST_P(ServiceProgramLimitsTest, AnAgentGoesFromThePinToConnectedOnTheEmulatedModem)
{
    System::Settings::SetGlobalDword("RawStatisticsFlushInterval", 200);
    QProcess launcher;
    launcher.setProcessChannelMode(QProcess::MergedChannels);
    // The emulator it starts beside the service gets the service's limits too.
    QStringList const command = launcher_ + QStringList{VELANTA_SOURCE_DIR "/scripts/launch", GetBuildBinaryDirectory(),
                                                        root_.GetPath(), "emulator", "service"};
    launcher.start(command.first(), command.mid(1));
    ASSERT_TRUE(launcher.waitForStarted(60000));
    int exitCode = 0;
    QString const agent = ServiceProgramFakeAgent(
        {"--time-limit", "60000"},
        "expect SetState(15)\nsend EnterDevicePassword s:7359\nexpect ProcessEnterDevicePasswordSucceeded\n"
        "expect SetState(1)\nexpect SetState(2)\nsend StartConnecting\nexpect SetState(4)\nexpect SetState(8)\n",
        &exitCode);
    EXPECT_EQ(exitCode, 0) << qPrintable(agent);
    QStringList const calls = agent.split('\n').filter(QRegExp("^Set(State|ConnectedTime|NetworkStatisticsMain)\\("));
    int const ready = calls.indexOf("SetState(2)");
    ASSERT_GT(ready, 0) << qPrintable(agent);
    EXPECT_TRUE(calls[ready - 1].contains("network=\"Velanta\"")) << qPrintable(agent);
    int const connected = calls.indexOf("SetState(8)");
    ASSERT_GE(connected, 2) << qPrintable(agent);
    EXPECT_TRUE(calls[connected - 2].startsWith("SetConnectedTime(")) << qPrintable(agent);
    EXPECT_TRUE(calls[connected - 1].startsWith("SetNetworkStatisticsMain(ip=\"10.")) << qPrintable(agent);
    EXPECT_TRUE(Testing::RunUntil([] { return HasConnectedStay(FlushedRawStatistics()); }));
    ::kill(static_cast<pid_t>(launcher.processId()), SIGINT);
    ASSERT_TRUE(launcher.waitForFinished(120000));
    QString const output = QString::fromUtf8(launcher.readAll());
    EXPECT_EQ(launcher.exitCode(), 0) << qPrintable(output);
    EXPECT_TRUE(output.contains("launch: VelantaInternetService exited with code 0")) << qPrintable(output);
    QString const log = ReadLog();
    EXPECT_TRUE(log.contains("MainService::Invoker_EnterDevicePassword(password = ***)"));
    EXPECT_FALSE(Testing::HoldsValue(log, "7359"));
}

// An agent on the launched service's pipe that enters the emulated SIM's PIN.
struct UnlockingAgent
{
    static Testing::FakeAgentClient::Options Options()
    {
        Testing::FakeAgentClient::Options options;
        options.pipeName = Communication::AgentProxy::PIPE_NAME;
        options.timeLimitMilliseconds = 60000;
        return options;
    }

    bool Unlock()
    {
        return client.Connect() && client.RunLine("expect SetState(15)") &&
               client.RunLine("send EnterDevicePassword s:7359");
    }

    QString received;
    QTextStream output{&received};
    Testing::FakeAgentClient client{Options(), output};
};

// The balance road on the launch path: after the PIN and the first scan the
// service asks the emulated network for the balance by itself, with the signed
// development commands; the agent's "RefreshBalance" asks again.
TEST_F(ServiceProgramTest, AnAgentSeesTheBalanceTheEmulatedNetworkAnswers)
{
    QProcess launcher;
    launcher.setProcessChannelMode(QProcess::MergedChannels);
    launcher.start(VELANTA_SOURCE_DIR "/scripts/launch", {GetBuildBinaryDirectory(), root_.GetPath(), "emulator", "service"});
    ASSERT_TRUE(launcher.waitForStarted(60000));
    UnlockingAgent unlocking;
    ASSERT_TRUE(unlocking.Unlock()) << qPrintable(unlocking.received);
    Testing::FakeAgentClient& agent = unlocking.client;
    QString const& received = unlocking.received;
    auto const balances = [&agent] { return agent.GetSeen().filter(QRegExp("^SetBalance\\(\"12.50\", \\d+\\)$")); };
    auto const waitForBalances = [&balances](int count) {
        for (int i = 0; i < 6000 && balances().size() < count; ++i)
            QThread::msleep(20);
        return balances().size() == count;
    };
    EXPECT_TRUE(waitForBalances(1)) << qPrintable(received);
    ASSERT_TRUE(agent.RunLine("send RefreshBalance"));
    EXPECT_TRUE(waitForBalances(2)) << qPrintable(received);
    ::kill(static_cast<pid_t>(launcher.processId()), SIGINT);
    ASSERT_TRUE(launcher.waitForFinished(120000));
    EXPECT_EQ(launcher.exitCode(), 0) << launcher.readAll().toStdString();
}

// The messages store's texts from each sender, as the service has saved them.
QStringList StoredTexts()
{
    Network::MessageManager messages;
    messages.Load(MainService::GetStoreFile(MainService::MESSAGE_MANAGER_DATA_FILENAME));
    QStringList texts;
    for (auto const& message : messages.GetMessages())
        texts << message->GetAddress() + "|" + message->GetContent();
    return texts;
}

// Scenario lines written while the emulator runs: the launch script's FIFO
// reaches its standard input, and an SMS sent down it lands in the store. A
// scenario file replaces the built-in one.
TEST_F(ServiceProgramTest, TheLaunchScriptsFifoFeedsTheEmulatorAndItsScenarioFileReplacesTheDefault)
{
    QString const scenario = root_.GetPath() + "/scenario.jsonl";
    {
        QProcess printer;
        printer.start(GetBuildBinaryDirectory() + "/DeviceEmulator", {"--print-default-scenario"});
        ASSERT_TRUE(printer.waitForFinished(60000));
        QFile file(scenario);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(printer.readAllStandardOutput().replace("\"NetworkName\", \"value\": \"Velanta\"",
                                                           "\"NetworkName\", \"value\": \"Scenario Net\""));
    }
    QProcess launcher;
    launcher.setProcessChannelMode(QProcess::MergedChannels);
    launcher.start(VELANTA_SOURCE_DIR "/scripts/launch",
                   {"--scenario", scenario, GetBuildBinaryDirectory(), root_.GetPath(), "emulator", "service"});
    ASSERT_TRUE(launcher.waitForStarted(60000));
    UnlockingAgent unlocking;
    ASSERT_TRUE(unlocking.Unlock()) << qPrintable(unlocking.received);
    Testing::FakeAgentClient& agent = unlocking.client;
    QString const& received = unlocking.received;
    ASSERT_TRUE(agent.RunLine("expect SetState(2)")) << qPrintable(received);
    EXPECT_FALSE(agent.GetSeen().filter("network=\"Scenario Net\"").isEmpty()) << qPrintable(received);

    QString const fifo = root_.GetPath() + "/emulator.input";
    struct stat status{};
    ASSERT_EQ(::stat(QFile::encodeName(fifo).constData(), &status), 0);
    EXPECT_TRUE(S_ISFIFO(status.st_mode));
    EXPECT_EQ(status.st_mode & 0777, 0600u);
    // Two writers one after the other: the end of the first does not end the emulator's input.
    for (QString const& text : {QString("First"), QString::fromUtf8("Привет из FIFO")})
    {
        QFile input(fifo);
        ASSERT_TRUE(input.open(QIODevice::WriteOnly));
        input.write(QString(R"({"send": "SmsReceived", "args": ["+79001234567", "%1"]})" "\n").arg(text).toUtf8());
    }
    // The service's own balance and number chats come and go beside them.
    EXPECT_TRUE(Testing::RunUntil([] { return StoredTexts().filter("+79001234567|").size() == 2; }))
        << qPrintable(StoredTexts().join('\n'));
    EXPECT_EQ(StoredTexts().filter(QString::fromUtf8("+79001234567|Привет из FIFO")).size(), 1)
        << qPrintable(StoredTexts().join('\n'));

    ::kill(static_cast<pid_t>(launcher.processId()), SIGINT);
    ASSERT_TRUE(launcher.waitForFinished(120000));
    QString const report = QString::fromUtf8(launcher.readAll());
    EXPECT_EQ(launcher.exitCode(), 0) << qPrintable(report);
    EXPECT_TRUE(report.contains("launch: the emulator takes scenario lines written to " + fifo)) << qPrintable(report);
}

// A call's frame is small: a bigger one closes at once. A connection without a
// handshake gets no broadcast and ends at the handshake's deadline, whatever
// frames it sent.
TEST_F(ServiceProgramForeignPeerTest, ABigFrameAndAConnectionWithoutHandshakeGetNothingAndAreClosed)
{
    Testing::ForkedChild nobody([](Testing::ChildChannel& channel) {
        if (channel.Receive(60000) != 'G' || !Testing::DropToNobody())
            return 10;
        Testing::RawPipePeer idle(Communication::AgentProxy::PIPE_NAME, Testing::RawPipePeer::Connecting);
        idle.SendFrame(QByteArray());
        Testing::RawPipePeer big(Communication::AgentProxy::PIPE_NAME, Testing::RawPipePeer::Connecting);
        big.SendFrame(QByteArray(2 * 1024 * 1024, 'b'));
        if (!big.WaitForEnd() || !big.WaitForFrame(0).isEmpty())
            return 11;
        channel.Send('E');
        if (channel.Receive(60000) != 'C')
            return 12;
        if (!idle.WaitForEnd())
            return 13;
        return idle.WaitForFrame(0).isEmpty() ? 0 : 14;
    });
    StartServing();
    nobody.GetChannel().Send('G');
    ASSERT_EQ(nobody.GetChannel().Receive(60000), 'E');
    // Settings go to every admitted agent.
    int exitCode = 0;
    QString const agent = ServiceProgramFakeAgent({}, "request SetLedTurnedOn b:false\nexpect SetSettings\n", &exitCode);
    EXPECT_EQ(exitCode, 0) << qPrintable(agent);
    nobody.GetChannel().Send('C');
    EXPECT_EQ(nobody.Wait(60000), 0);
    Terminate();
    EXPECT_EQ(Finish(), 0);
    QString const log = ReadLog();
    EXPECT_TRUE(log.contains("ERROR PipeProtocol: Frame length 2097152 is outside 0 to 1048576; closing the connection"))
        << qPrintable(log);
    EXPECT_TRUE(log.contains("WARN  PipeProtocol: No handshake within 10000 ms of connecting; closing the connection"))
        << qPrintable(log);
}

// One user's connect/close flood is cut at its rate while root's agent makes
// its handshake; the timings are the hostile-peer benchmark's.
TEST_F(ServiceProgramForeignPeerTest, AConnectFloodOfAnotherUserLeavesRootsHandshakeServed)
{
    Testing::ForkedChild flooder([](Testing::ChildChannel& channel) {
        if (channel.Receive(60000) != 'G' || !Testing::DropToNobody())
            return 10;
        for (int opened = 1; channel.Receive(0) != 'S'; ++opened)
        {
            int const fd = Communication::PipeProtocol::ConnectSocket(Communication::AgentProxy::PIPE_NAME);
            if (fd < 0)
                return 11;
            ::close(fd);
            if (opened == 2000)
                channel.Send('F');
        }
        return 0;
    });
    StartServing();
    flooder.GetChannel().Send('G');
    ASSERT_EQ(flooder.GetChannel().Receive(60000), 'F');
    int exitCode = 0;
    QString const agent = ServiceProgramFakeAgent({"--session", "7"}, "", &exitCode);
    EXPECT_EQ(exitCode, 0) << qPrintable(agent);
    // The flood went on until now.
    flooder.GetChannel().Send('S');
    EXPECT_EQ(flooder.Wait(60000), 0);
    Terminate();
    EXPECT_EQ(Finish(), 0);
    QString const log = ReadLog();
    QString const refusal = "WARN  PipeProtocol: Refused a connection: uid 65534 opened more than 20 connections "
                            "within a second\n";
    EXPECT_GE(log.count(refusal), 1) << qPrintable(log);
    EXPECT_LE(log.count(refusal), 5) << qPrintable(log);
}

// A peer's lines, its refused calls among them, are written in full only a
// few times; the rest is one count, so no peer can roll the log over.
TEST_F(ServiceProgramForeignPeerTest, RefusedCallsOfAnotherUserAreCountedAfterTheFirstFew)
{
    ProgramsForNobody const programs({"FakeAgent"});
    if (!programs.IsReady())
        GTEST_SKIP() << programs.GetProblem().toStdString();
    StartServing();
    QByteArray script;
    for (int i = 0; i < 200; ++i)
        script += "send SetLedTurnedOn b:false\n";
    script += "request SetLedTurnedOn b:false\n";
    int exitCode = 0;
    QString const agent = ServiceProgramFakeAgent({}, script, &exitCode, &programs);
    EXPECT_EQ(exitCode, 0) << qPrintable(agent);
    Terminate();
    EXPECT_EQ(Finish(), 0);
    QString const log = ReadLog();
    QString const refusal =
        "WARN  AgentProxy: SetLedTurnedOn refused to uid 65534, whose session is not active on a seat";
    // Five of its lines in full, the two of its handshake among them; the
    // counts name each kind apart, its connection's end too.
    EXPECT_EQ(log.count(refusal + "\n"), 3) << qPrintable(log);
    EXPECT_TRUE(log.contains(refusal + " (198 more lines of this kind from uid 65534 within 60 s)\n"))
        << qPrintable(log);
    EXPECT_TRUE(log.contains("AgentProxy: Disconnected Agent with session id = 4294967295 (1 more line of this "
                             "kind from uid 65534 within 60 s)\n"))
        << qPrintable(log);
}

} // namespace
