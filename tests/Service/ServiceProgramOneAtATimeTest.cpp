// One service process at a time: a run while another holds the service's lock
// says so and exits with the code the unit keeps systemd from restarting on,
// touching nothing; the running service keeps its pipes, and its stop leaves
// none behind.
#include "Basis/System/GlobalCriticalSection.h"
#include "Basis/System/RuntimePaths.h"
#include "Service/Communication/AgentProxy.h"
#include "Service/Communication/TroubleshooterProxy.h"
#include "VelantaInternetService/ServiceRunLock.h"
#include "tests/Service/ServiceProgramFixture.h"
#include "tests/support/ProgramsForNobody.h"
#include "tests/support/ServiceUnit.h"
#include "tests/support/TestFiles.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <gtest/gtest.h>
#include <fcntl.h>
#include <functional>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Zorv;
using Zorv::Testing::ProgramsForNobody;
using Zorv::Testing::RunServiceProgramToItsEnd;
using Zorv::Testing::ServiceProgramRun;
using Zorv::Testing::ServiceProgramFakeAgent;
using Zorv::Testing::ServiceProgramTest;

namespace {

// The code the unit names for a run that finds the service running.
int UnitsAlreadyRunsCode()
{
    return Testing::ServiceDirectives().value("RestartPreventExitStatus").toInt();
}

QString ServiceRunLockPath()
{
    return System::RuntimePaths::GetLockPath(ServiceRunLock::LOCK_NAME);
}

QStringList ServicePipePaths()
{
    return {System::RuntimePaths::GetPipePath(Communication::AgentProxy::PIPE_NAME),
            System::RuntimePaths::GetPipePath(Communication::TroubleshooterProxy::PIPE_NAME)};
}

// Each pipe file's inode, 0 for none.
QList<ino_t> ServicePipeInodes()
{
    QList<ino_t> inodes;
    for (QString const& path : ServicePipePaths())
    {
        struct stat status{};
        inodes << (::lstat(QFile::encodeName(path).constData(), &status) == 0 ? status.st_ino : 0);
    }
    return inodes;
}

// Every entry below the folder with its size and modification time.
QStringList EntriesAndTimesBelow(QString const& folder)
{
    QStringList entries;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
    {
        QString const path = it.next();
        struct stat status{};
        ::lstat(QFile::encodeName(path).constData(), &status);
        entries << QString("%1 %2 %3.%4")
                       .arg(path)
                       .arg(status.st_size)
                       .arg(status.st_mtim.tv_sec)
                       .arg(status.st_mtim.tv_nsec);
    }
    entries.sort();
    return entries;
}

// An agent's handshake with the running service, from its connection to the state it is sent.
void ExpectAnAgentsHandshake(QString const& context = QString())
{
    int exitCode = 0;
    QString const agent = ServiceProgramFakeAgent({}, "expect SetState\n", &exitCode);
    EXPECT_EQ(exitCode, 0) << qPrintable(context + "\n" + agent);
}

class ServiceProgramSecondRunTest : public Testing::ServiceProgramLimitsTest
{
};

INSTANTIATE_TEST_SUITE_P(, ServiceProgramSecondRunTest, Testing::EveryServiceLimits(), Testing::ServiceLimitsName);

} // namespace

// As systemd would start it, or with a word that runs the service too; both
// times the running service's pipes stay its own and serve.
TEST_P(ServiceProgramSecondRunTest, ASecondRunBesideTheServiceSaysSoAndExitsAndTheStopLeavesNoPipe)
{
    ASSERT_NE(UnitsAlreadyRunsCode(), 0) << "the unit names no code in RestartPreventExitStatus=";
    Start({});
    ASSERT_TRUE(AwaitPipes());
    QList<ino_t> const inodes = ServicePipeInodes();
    QString const running = QString::number(program_.processId());
    // Words near a switch or a help request that are neither run the service too.
    for (QStringList const& arguments :
         {QStringList(), QStringList{"/app"}, QStringList{"--help=x"}, QStringList{"-help", "/minimized"}})
    {
        ServiceProgramRun const second = RunServiceProgramToItsEnd(launcher_, arguments);
        QString const name = arguments.join(' ');
        EXPECT_EQ(second.exitCode, UnitsAlreadyRunsCode()) << qPrintable(name + "\n" + second.errors);
        EXPECT_EQ(second.errors, "VelantaInternetService: the service already runs as pid " + running + " (it holds " +
                                     ServiceRunLockPath() + ")\n")
            << qPrintable(name);
        EXPECT_EQ(second.output, QString()) << qPrintable(name);
        EXPECT_EQ(ServicePipeInodes(), inodes) << qPrintable(name);
        ExpectAnAgentsHandshake(name);
    }
    Terminate();
    EXPECT_EQ(Finish(), 0);
    EXPECT_EQ(ReadLog().count("Service started"), 1) << qPrintable(ReadLog());
    for (QString const& path : ServicePipePaths())
        EXPECT_FALSE(QFileInfo::exists(path)) << qPrintable(path);
}

// A control switch beside the running service does its job on the unit and
// takes no lock of the service's, which serves on with its own.
TEST_F(ServiceProgramTest, ASwitchBesideTheRunningServiceDoesItsJob)
{
    Start({});
    ASSERT_TRUE(AwaitPipes());
    QList<ino_t> const inodes = ServicePipeInodes();
    QByteArray const holder = QByteArray::number(program_.processId()) + "\n";
    struct Case
    {
        QStringList arguments;
        QStringList calls;
    } const cases[] = {
        {{"/stop"}, {"stop com.zorv.VelantaInternet.Service.service"}},
        {{"/app", "/restart"},
         {"enable com.zorv.VelantaInternet.Service.service", "restart com.zorv.VelantaInternet.Service.service"}},
    };
    for (Case const& c : cases)
    {
        QString const name = c.arguments.join(' ');
        ServiceProgramRun const run = RunServiceProgramToItsEnd(launcher_, c.arguments);
        EXPECT_EQ(run.exitCode, 0) << qPrintable(name + "\n" + run.errors);
        EXPECT_EQ(run.errors, QString()) << qPrintable(name);
        EXPECT_EQ(TakeCalls(), c.calls) << qPrintable(name);
        EXPECT_EQ(ServicePipeInodes(), inodes) << qPrintable(name);
        EXPECT_EQ(Testing::ReadTestFile(ServiceRunLockPath()), holder) << qPrintable(name);
    }
    ExpectAnAgentsHandshake();
    Terminate();
    EXPECT_EQ(Finish(), 0);
}

// Whatever a crashed run, an earlier mode or a careless hand left at the lock's
// path, the service starts over it and holds a file of its own with its pid:
// no link is followed, no FIFO waited on, no file it named changed, and no
// descriptor kept on a file once open to others holds the service back.
TEST_F(ServiceProgramTest, TheServiceStartsOverWhateverWasLeftAtItsLocksPath)
{
    QString const path = ServiceRunLockPath();
    QByteArray const name = QFile::encodeName(path);
    QString const kept = root_.GetPath() + "/kept";
    struct Case
    {
        char const* left;
        std::function<void()> leave;
        // Held through a descriptor opened while it was open to others, as a stranger's would be.
        bool held;
    } const cases[] = {
        {"a crashed run's lock with a longer text",
         [&] {
             Testing::WriteTestFile(path, "4194304\n4194304 and more\n");
             ::chmod(name.constData(), 0600);
         },
         false},
        {"a lock open to others, held through an opening then",
         [&] {
             Testing::WriteTestFile(path, "1\n");
             ::chmod(name.constData(), 0644);
         },
         true},
        {"a link to a file of the administrator's", [&] { ::symlink(QFile::encodeName(kept).constData(), name.constData()); },
         false},
        {"a FIFO", [&] { ::mkfifo(name.constData(), 0600); }, false},
        {"another user's file", [&] {
             Testing::WriteTestFile(path, "1\n");
             ::chown(name.constData(), 65534, 65534);
         },
         true},
    };
    for (Case const& c : cases)
    {
        ASSERT_TRUE(Testing::WriteTestFile(kept, "the administrator's\n"));
        ASSERT_TRUE(QDir().mkpath(System::RuntimePaths::GetLockDirectory()));
        QFile::remove(path);
        c.leave();
        int const opened = c.held ? ::open(name.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC) : -1;
        ASSERT_TRUE(!c.held || ::flock(opened, LOCK_EX | LOCK_NB) == 0) << c.left;
        Start({});
        EXPECT_TRUE(AwaitPipes()) << c.left;
        struct stat status{};
        ASSERT_EQ(::lstat(name.constData(), &status), 0) << c.left;
        EXPECT_TRUE(S_ISREG(status.st_mode)) << c.left;
        EXPECT_EQ(status.st_uid, ::geteuid()) << c.left;
        EXPECT_EQ(status.st_mode & 07777, 0600u) << c.left;
        EXPECT_EQ(Testing::ReadTestFile(path), QByteArray::number(program_.processId()) + "\n") << c.left;
        EXPECT_EQ(Testing::ReadTestFile(kept), "the administrator's\n") << c.left;
        Terminate();
        EXPECT_EQ(Finish(), 0) << c.left;
        if (opened >= 0)
            ::close(opened);
    }
}

// The lock's holder here is the test: the run names it and makes no folder,
// log or setting, nor changes any.
TEST_F(ServiceProgramTest, ARunWhileAnotherHoldsTheServicesLockNamesItAndMakesNothing)
{
    System::GlobalCriticalSection held(ServiceRunLock::LOCK_NAME, System::GlobalCriticalSection::FileUse::Own);
    ASSERT_TRUE(held.TryLock());
    ASSERT_TRUE(held.WriteWhileHeld(QByteArray::number(::getpid()) + "\n"));
    QStringList const before = EntriesAndTimesBelow(root_.GetPath());
    ServiceProgramRun const run = RunServiceProgramToItsEnd(launcher_, {});
    EXPECT_EQ(run.exitCode, UnitsAlreadyRunsCode()) << qPrintable(run.errors);
    EXPECT_EQ(run.errors, "VelantaInternetService: the service already runs as pid " + QString::number(::getpid()) +
                              " (it holds " + ServiceRunLockPath() + ")\n");
    EXPECT_EQ(EntriesAndTimesBelow(root_.GetPath()), before);
}

// Another user cannot open root's lock: its run ends at once and says why,
// and root's service serves on.
TEST_F(ServiceProgramTest, AnotherUsersRunBesideTheServiceFailsAtOnceSayingWhy)
{
    if (::getuid() != 0)
        GTEST_SKIP() << "needs root to run the program as another user";
    ProgramsForNobody const programs({"VelantaInternetService"});
    if (!programs.IsReady())
        GTEST_SKIP() << programs.GetProblem().toStdString();
    ASSERT_EQ(::chmod(QFile::encodeName(root_.GetPath()).constData(), 0755), 0);
    Start({});
    ASSERT_TRUE(AwaitPipes());
    QList<ino_t> const inodes = ServicePipeInodes();
    ServiceProgramRun const stranger = RunServiceProgramToItsEnd({}, {}, &programs);
    EXPECT_EQ(stranger.exitCode, ServiceRunLock::CannotLockExitCode) << qPrintable(stranger.errors);
    EXPECT_EQ(stranger.errors,
              "VelantaInternetService: cannot open the service's lock " + ServiceRunLockPath() + ": Permission denied\n");
    EXPECT_EQ(ServicePipeInodes(), inodes);
    ExpectAnAgentsHandshake();
    Terminate();
    EXPECT_EQ(Finish(), 0);
}

// The lock is the service's process's alone: a program it starts (its own
// "/stop" run, and the systemctl that runs) holds no descriptor of it, so that
// a child still running after the service ends keeps no restart from it.
TEST_F(ServiceProgramTest, TheProgramsTheServiceStartsHoldNoDescriptorOfItsLock)
{
    QString const systemctl = root_.GetPath() + "/bin/systemctl";
    ASSERT_TRUE(QFile::rename(systemctl, systemctl + ".recording"));
    ASSERT_TRUE(Testing::WriteTestFile(systemctl, "#!/bin/sh\n"
                                                  "for fd in /proc/$$/fd/*; do readlink \"$fd\"; done >\"$0.part\"\n"
                                                  "mv \"$0.part\" \"$0.descriptors\"\n"
                                                  "exec \"$0.recording\" \"$@\"\n"));
    ASSERT_EQ(::chmod(QFile::encodeName(systemctl).constData(), 0700), 0);
    Start({});
    ASSERT_TRUE(AwaitPipes());
    int exitCode = 0;
    QString const agent = ServiceProgramFakeAgent({}, "request StopService\n", &exitCode);
    EXPECT_EQ(exitCode, 0) << qPrintable(agent);
    QString const descriptors = systemctl + ".descriptors";
    EXPECT_TRUE(WaitUntil([&descriptors] { return QFileInfo::exists(descriptors); }));
    QStringList const held = QString::fromLocal8Bit(Testing::ReadTestFile(descriptors)).split('\n', Qt::SkipEmptyParts);
    EXPECT_FALSE(held.isEmpty());
    EXPECT_FALSE(held.contains(ServiceRunLockPath())) << qPrintable(held.join('\n'));
    Terminate();
    EXPECT_EQ(Finish(), 0);
}
