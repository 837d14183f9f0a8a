// The stand-in service manager ends the processes of its unit as the end of a
// control group does: every one, also one whose parent has ended and that
// runs in a session of its own.
#include "Basis/System/RuntimePaths.h"
#include "tests/support/RunUntil.h"
#include "tests/support/SilentFuseServerProcess.h"
#include "tests/support/TestFiles.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QRegularExpression>
#include <cerrno>
#include <csignal>
#include <gtest/gtest.h>
#include <memory>
#include <unistd.h>

using namespace Zorv;
using namespace Zorv::Testing;

namespace {

// The manager's lines until one matches, or none more come.
QString AwaitManagerLine(QProcess& manager, QStringList& lines, QString const& pattern)
{
    QRegularExpression const wanted(pattern);
    for (;;)
    {
        while (manager.canReadLine())
            lines << QString::fromUtf8(manager.readLine()).trimmed();
        QStringList const found = lines.filter(wanted);
        if (!found.isEmpty() || !manager.waitForReadyRead(120000))
            return found.value(0);
    }
}

// The parent of a process as /proc gives it, 0 when it is gone.
qint64 ParentOf(pid_t pid)
{
    QString const stat = QString::fromUtf8(ReadTestFile(QString("/proc/%1/stat").arg(pid)));
    return stat.mid(stat.lastIndexOf(')') + 1).section(' ', 2, 2).toLongLong();
}

int AskStandIn(QStringList const& arguments)
{
    QProcess systemctl;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("FAKE_SYSTEMCTL_MANAGER", System::RuntimePaths::GetRoot());
    systemctl.setProcessEnvironment(environment);
    systemctl.start(GetBuildBinaryDirectory() + "/FakeSystemctl", arguments);
    return systemctl.waitForFinished(120000) ? systemctl.exitCode() : -1000;
}

TEST(FakeServiceManagerTest, AStopEndsAnOrphanInASessionOfItsOwnAndAStartRunsANewMainProcess)
{
    QString const root = System::RuntimePaths::GetRoot();
    QString const orphanFile = root + "/orphan";
    // The main process leaves a process behind whose parent ends at once.
    QString const orphanScript = "echo $$ > \"$0.part\"; mv \"$0.part\" \"$0\"; exec sleep 1000 >/dev/null 2>&1";
    QString const main = "(setsid sh -c '" + orphanScript + "' '" + orphanFile + "' &); exec sleep 1000";
    QProcess manager;
    manager.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    manager.start(GetBuildBinaryDirectory() + "/FakeServiceManager", {root, "test.service", "--", "sh", "-c", main});
    QStringList lines;
    QString const first = AwaitManagerLine(manager, lines, "^main \\d+ started$");
    ASSERT_FALSE(first.isEmpty()) << qPrintable(lines.join('\n'));
    ASSERT_TRUE(RunUntil([&orphanFile] { return QFile::exists(orphanFile); }));
    pid_t const orphan = ReadTestFile(orphanFile).trimmed().toInt();
    ASSERT_GT(orphan, 0);
    // Its parent has ended: it is the manager's now, as a process stays in its control group.
    EXPECT_TRUE(RunUntil([orphan, &manager] { return ParentOf(orphan) == manager.processId(); }));

    EXPECT_EQ(AskStandIn({"stop", "test.service"}), 0);
    EXPECT_FALSE(AwaitManagerLine(manager, lines, "^job stop test.service -> 0$").isEmpty())
        << qPrintable(lines.join('\n'));
    bool const ended = ::kill(orphan, 0) == -1 && errno == ESRCH;
    // One the stop missed ends with the test all the same.
    if (!ended)
        ::kill(orphan, SIGKILL);
    EXPECT_TRUE(ended);
    EXPECT_EQ(lines.filter(QRegularExpression(QString("^stop ended .*\\b%1\\b").arg(orphan))).size(), 1)
        << qPrintable(lines.join('\n'));

    lines.clear();
    QFile::remove(orphanFile);
    EXPECT_EQ(AskStandIn({"start", "test.service"}), 0);
    QString const second = AwaitManagerLine(manager, lines, "^main \\d+ started$");
    EXPECT_FALSE(second.isEmpty()) << qPrintable(lines.join('\n'));
    EXPECT_NE(second, first);
    // The stop below signals what the unit holds as it begins.
    EXPECT_TRUE(RunUntil([&orphanFile] { return QFile::exists(orphanFile); }));

    ::kill(static_cast<pid_t>(manager.processId()), SIGTERM);
    ASSERT_TRUE(manager.waitForFinished(120000));
    EXPECT_EQ(manager.exitCode(), 0);
    EXPECT_FALSE(AwaitManagerLine(manager, lines, "^stop ended ").isEmpty()) << qPrintable(lines.join('\n'));
}

// The manager of a unit whose main process is the script, and the lines it says.
class ManagedScript
{
public:
    explicit ManagedScript(QStringList const& options, QString const& script)
    {
        QString const path = System::RuntimePaths::GetRoot() + "/main.sh";
        EXPECT_TRUE(WriteTestFile(path, script.toUtf8()));
        QFile::remove(path + ".child.log");
        manager_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        manager_.start(GetBuildBinaryDirectory() + "/FakeServiceManager",
                       options + QStringList{System::RuntimePaths::GetRoot(), "test.service", "--", "sh", path});
    }
    ~ManagedScript()
    {
        ::kill(static_cast<pid_t>(manager_.processId()), SIGTERM);
        EXPECT_TRUE(manager_.waitForFinished(120000));
    }

    QString Await(QString const& pattern) { return AwaitManagerLine(manager_, lines_, pattern); }
    // Waits until as many lines match, or none more come; how many do.
    int AwaitCount(QString const& pattern, int count)
    {
        QRegularExpression const wanted(pattern);
        for (;;)
        {
            while (manager_.canReadLine())
                lines_ << QString::fromUtf8(manager_.readLine()).trimmed();
            int const found = lines_.filter(wanted).size();
            if (found >= count || !manager_.waitForReadyRead(120000))
                return found;
        }
    }
    QStringList const& Lines() const { return lines_; }

private:
    QProcess manager_;
    QStringList lines_;
};

// A main process that takes SIGTERM for a sign to fork a process that tells
// each SIGTERM it gets, and runs on.
QString const ForksAtTheStop = "trap 'sh \"$0.child\" &' TERM\n"
                               "echo 'trap \"echo TERM >> $0.log\" TERM; echo started >> $0.log;"
                               " while :; do sleep 0.05; done' > \"$0.child\"\n"
                               "while :; do sleep 0.05; done\n";

// systemd signals what a unit holds as its stop begins; a process forked
// during the stop gets no SIGTERM while the main process runs, and SIGKILL at
// the stop's time-out.
TEST(FakeServiceManagerTest, AProcessForkedDuringAStopGetsNoSigtermAndEndsAtTheTimeOut)
{
    ManagedScript unit({"--stop-time-out", "1000"}, ForksAtTheStop);
    ASSERT_FALSE(unit.Await("^main \\d+ started$").isEmpty());
    EXPECT_EQ(AskStandIn({"stop", "test.service"}), 0);
    EXPECT_FALSE(unit.Await("^job stop test.service -> 0$").isEmpty()) << qPrintable(unit.Lines().join('\n'));
    EXPECT_EQ(unit.Lines().filter("stop time-out").size(), 1) << qPrintable(unit.Lines().join('\n'));
    EXPECT_EQ(ReadTestFile(System::RuntimePaths::GetRoot() + "/main.sh.child.log"), "started\n");
}

// One job at a time, as under the job mode "replace": a start asked during a
// stop replaces it (its caller gets 1) and runs once the stop has ended;
// starts past the unit file's start limit are refused until reset-failed.
TEST(FakeServiceManagerTest, AJobReplacesTheOneBeforeItAndStartsPastTheLimitAreRefused)
{
    QString const unitFile = System::RuntimePaths::GetRoot() + "/test.service";
    ASSERT_TRUE(WriteTestFile(unitFile, "[Unit]\nStartLimitIntervalSec=1h\nStartLimitBurst=3\n"));
    ManagedScript unit({"--stop-time-out", "1000", "--unit-file", unitFile}, ForksAtTheStop);
    ASSERT_FALSE(unit.Await("^main \\d+ started$").isEmpty());
    QProcess stop;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("FAKE_SYSTEMCTL_MANAGER", System::RuntimePaths::GetRoot());
    stop.setProcessEnvironment(environment);
    stop.start(GetBuildBinaryDirectory() + "/FakeSystemctl", {"stop", "test.service"});
    // The stop has begun once the main process has forked at its SIGTERM.
    ASSERT_TRUE(RunUntil([] { return QFile::exists(System::RuntimePaths::GetRoot() + "/main.sh.child.log"); }));
    EXPECT_EQ(AskStandIn({"start", "--no-block", "test.service"}), 0);
    ASSERT_TRUE(stop.waitForFinished(120000));
    EXPECT_EQ(stop.exitCode(), 1);
    EXPECT_FALSE(unit.Await("^job stop test.service -> 1, replaced$").isEmpty());
    QString const started = "^main \\d+ started$";
    EXPECT_EQ(unit.AwaitCount(started, 2), 2);
    EXPECT_EQ(unit.Lines().filter("stop time-out").size(), 1) << "the start waited for the stop's end";
    EXPECT_EQ(AskStandIn({"restart", "test.service"}), 0);
    EXPECT_EQ(AskStandIn({"restart", "test.service"}), 1);
    EXPECT_FALSE(unit.Await("^start refused: start limit of 3 starts in 3600000 ms hit$").isEmpty());
    EXPECT_FALSE(unit.Await("^unit inactive$").isEmpty());
    EXPECT_EQ(AskStandIn({"reset-failed", "test.service"}), 0);
    EXPECT_EQ(AskStandIn({"start", "test.service"}), 0);
    EXPECT_EQ(unit.AwaitCount(started, 4), 4) << qPrintable(unit.Lines().join('\n'));
}

// A main process that forks a process that tells each SIGTERM it gets, and ends, at SIGTERM.
QString const ForksAndEndsAtTheStop = "trap 'sh \"$0.child\" & exit 0' TERM\n"
                                      "echo 'trap \"echo TERM >> $0.log\" TERM; echo started >> $0.log;"
                                      " while :; do sleep 0.05; done' > \"$0.child\"\n"
                                      "while :; do sleep 0.05; done\n";

// Once the main process has ended during a stop, systemd sends SIGTERM to
// every process left (those forked during the stop among them) and SIGKILL a
// stop time-out after it; a stage that timed out leaves the unit failed.
TEST(FakeServiceManagerTest, WhatIsLeftWhenTheMainProcessEndsGetsTheFinalSigtermThenSigkillAtTheTimeOut)
{
    int const timeOut = 1000;
    ManagedScript unit({"--stop-time-out", QString::number(timeOut)}, ForksAndEndsAtTheStop);
    ASSERT_FALSE(unit.Await("^main \\d+ started$").isEmpty());
    QElapsedTimer stop;
    stop.start();
    EXPECT_EQ(AskStandIn({"stop", "test.service"}), 0);
    // The final SIGTERM's stage waited its time-out.
    EXPECT_GE(stop.elapsed(), timeOut);
    EXPECT_FALSE(unit.Await("^job stop test.service -> 0$").isEmpty()) << qPrintable(unit.Lines().join('\n'));
    EXPECT_EQ(ReadTestFile(System::RuntimePaths::GetRoot() + "/main.sh.child.log"), "started\nTERM\n");
    QStringList const stages =
        unit.Lines().filter(QRegularExpression("^(main \\d+ ended|final|stop |unit failed)"));
    ASSERT_EQ(stages.size(), 5) << qPrintable(unit.Lines().join('\n'));
    EXPECT_TRUE(stages[0].startsWith("main ")) << qPrintable(stages.join('\n'));
    EXPECT_TRUE(stages[1].startsWith("final SIGTERM to what is left: ")) << qPrintable(stages.join('\n'));
    EXPECT_EQ(stages.mid(2), (QStringList{"final SIGTERM time-out: SIGKILL to what is left",
                                          stages[3], "unit failed (timeout)"}));
    EXPECT_TRUE(stages[3].startsWith("stop ended ")) << qPrintable(stages.join('\n'));
}

// A main process that no signal ends (a read that a silent FUSE server holds
// in the kernel) keeps each of systemd's four stop stages waiting its
// time-out: the unit ends failed with the process left, and the restart's
// start runs a new main process beside it.
TEST(FakeServiceManagerTest, AMainProcessHeldInTheKernelKeepsEachStopStageItsTimeOutAndAStartRunsBesideIt)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "the silent server mounts as root does for a user";
    QString const root = System::RuntimePaths::GetRoot();
    ASSERT_TRUE(MakeTestFolder(root + "/mount"));
    ASSERT_TRUE(WriteTestFile(root + "/source", "bytes"));
    auto server = std::make_unique<SilentFuseServerProcess>(root + "/mount", "file", root + "/source");
    ASSERT_TRUE(server->IsMounted()) << qPrintable(server->GetStandardError());
    // The first main opens the file while it is served and reads it once the server is silent.
    QString const script = "[ -e \"$0.opened\" ] && exec sleep 1000\n"
                           "exec 3< '" + server->PathOf("file") + "'\n"
                           "echo > \"$0.opened\"\n"
                           "while [ ! -e \"$0.silenced\" ]; do sleep 0.05; done\n"
                           "exec cat <&3 >/dev/null\n";
    int const timeOut = 500;
    ManagedScript unit({"--stop-time-out", QString::number(timeOut)}, script);
    QString const first = unit.Await("^main \\d+ started$");
    ASSERT_FALSE(first.isEmpty());
    ASSERT_TRUE(RunUntil([&root] { return QFile::exists(root + "/main.sh.opened"); }));
    ASSERT_TRUE(server->Silence());
    ASSERT_TRUE(WriteTestFile(root + "/main.sh.silenced", ""));
    ASSERT_EQ(server->WaitForLines("unanswered ", 1).size(), 1) << qPrintable(server->GetStandardError());

    QElapsedTimer restart;
    restart.start();
    EXPECT_EQ(AskStandIn({"restart", "test.service"}), 0);
    EXPECT_GE(restart.elapsed(), 4 * timeOut);
    EXPECT_EQ(unit.AwaitCount("^main \\d+ started$", 2), 2) << qPrintable(unit.Lines().join('\n'));
    QStringList const stages = unit.Lines().filter(QRegularExpression("^(main|final|stop |SIGKILL|unit)"));
    EXPECT_EQ(stages.mid(1, 5), (QStringList{"stop time-out: SIGKILL to what is left",
                                             "SIGKILL time-out: processes still around",
                                             stages.value(3),
                                             "final SIGTERM time-out: SIGKILL to what is left",
                                             stages.value(5)}))
        << qPrintable(unit.Lines().join('\n'));
    EXPECT_TRUE(stages.value(5).contains(QRegularExpression("^unit failed \\(timeout\\), [1-9]\\d* processes left$")))
        << qPrintable(stages.join('\n'));
    EXPECT_TRUE(stages.value(3).startsWith("final SIGTERM to what is left: ")) << qPrintable(stages.join('\n'));
    EXPECT_TRUE(stages.value(6).startsWith("main ")) << qPrintable(stages.join('\n'));
    pid_t const held = first.section(' ', 1, 1).toInt();
    EXPECT_EQ(::kill(held, 0), 0) << "the first main is left beside the new one";

    // The server's end lets the held read fail, and the old main ends.
    server.reset();
    EXPECT_TRUE(RunUntil([held] { return ::kill(held, 0) != 0; }));
}

// systemctl reloads the manager's configuration before enable and disable
// return, and disable --now of another unit waits for that unit's stop.
TEST(FakeServiceManagerTest, EnableAndDisableTakeTheReloadAndAnotherUnitsStopItsTime)
{
    int const reload = 300;
    int const otherStop = 600;
    ManagedScript unit({"--reload-time", QString::number(reload), "--other-stop-time", QString::number(otherStop)},
                       "while :; do sleep 0.05; done\n");
    ASSERT_FALSE(unit.Await("^main \\d+ started$").isEmpty());
    struct Case
    {
        QStringList call;
        int least;
    } const cases[] = {
        {{"enable", "test.service"}, reload},
        {{"disable", "--now", "other.service"}, reload + otherStop},
        {{"disable", "--now", "--no-block", "other.service"}, reload},
        {{"daemon-reload"}, 0},
    };
    for (Case const& c : cases)
    {
        QElapsedTimer timer;
        timer.start();
        EXPECT_EQ(AskStandIn(c.call), 0) << qPrintable(c.call.join(' '));
        EXPECT_GE(timer.elapsed(), c.least) << qPrintable(c.call.join(' '));
    }
    EXPECT_FALSE(unit.Await("^job daemon-reload -> 0$").isEmpty());
    EXPECT_TRUE(unit.Lines().filter("main ").size() == 1) << qPrintable(unit.Lines().join('\n'));
}

// StartLimitIntervalSec=infinity: the burst's starts, then none until reset-failed.
TEST(FakeServiceManagerTest, AnEndlessStartLimitIntervalRefusesEveryStartPastTheBurstUntilResetFailed)
{
    QString const unitFile = System::RuntimePaths::GetRoot() + "/test.service";
    ASSERT_TRUE(WriteTestFile(unitFile, "[Unit]\nStartLimitIntervalSec=infinity\nStartLimitBurst=2\n"));
    ManagedScript unit({"--stop-time-out", "1000", "--unit-file", unitFile}, "while :; do sleep 0.05; done\n");
    ASSERT_FALSE(unit.Await("^main \\d+ started$").isEmpty());
    EXPECT_EQ(AskStandIn({"restart", "test.service"}), 0);
    EXPECT_EQ(AskStandIn({"restart", "test.service"}), 1);
    EXPECT_FALSE(unit.Await("^start refused: start limit of 2 starts until reset-failed hit$").isEmpty());
    EXPECT_EQ(AskStandIn({"start", "test.service"}), 1);
    EXPECT_EQ(AskStandIn({"reset-failed", "test.service"}), 0);
    EXPECT_EQ(AskStandIn({"start", "test.service"}), 0);
    EXPECT_EQ(unit.AwaitCount("^main \\d+ started$", 3), 3) << qPrintable(unit.Lines().join('\n'));
}

} // namespace
