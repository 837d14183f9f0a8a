#include "ModemLink/Network/Private/Facilities/GsmUtils.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/RunUntil.h"
#include "tests/support/TestRoot.h"
#include "tools/FakeAgent/FakeAgentClient.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTextStream>
#include <QThread>
#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <ostream>
#include <sys/stat.h>
#include <gtest/gtest.h>
#include <unistd.h>

using Zorv::Network::Private::Facilities::GsmUtils;
using Zorv::Testing::FakeAgentClient;
using Zorv::Testing::GetBuildBinaryDirectory;
using Zorv::Testing::RunUntil;
using Zorv::Testing::TestRoot;

namespace {

// The text of the file at PATH below the root; none while it is missing.
QString ReadBelowRoot(TestRoot const& root, QString const& path)
{
    QFile file(root.GetPath() + path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

QString ReadLaunchedServiceLog(TestRoot const& root)
{
    return ReadBelowRoot(root, "/var/log/velanta/VelantaInternetService.log");
}

// Every entry below FOLDER, with what lstat tells of it.
QList<QPair<QString, struct stat>> EntriesBelow(QString const& folder)
{
    QList<QPair<QString, struct stat>> found;
    QDirIterator entries(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                         QDirIterator::Subdirectories);
    while (entries.hasNext())
    {
        QString const path = entries.next();
        struct stat status{};
        if (::lstat(QFile::encodeName(path).constData(), &status) == 0)
            found << qMakePair(path, status);
    }
    return found;
}

// The fields of /proc/PID/stat after the program's name (its state first, then
// its parent's pid); none once it is gone.
QList<QByteArray> ProcessStatus(pid_t pid)
{
    QFile stat(QString("/proc/%1/stat").arg(pid));
    QByteArray const line = stat.open(QIODevice::ReadOnly) ? stat.readAll() : QByteArray();
    return line.isEmpty() ? QList<QByteArray>() : line.mid(line.lastIndexOf(')') + 2).split(' ');
}

// Whether the launched emulator says it listens. The launch waits for no sign of
// it, and it takes SIGTERM only from then on.
bool TheEmulatorListens(TestRoot const& root)
{
    QFile output(root.GetPath() + "/DeviceEmulator.out");
    return output.open(QIODevice::ReadOnly) && output.readAll().contains("# listening ");
}

// LINES as ROOT/modem.script, the fake modem's script through the launch's --scenario.
QString WriteModemScript(TestRoot const& root, QByteArray const& lines)
{
    QString const script = root.GetPath() + "/modem.script";
    QFile file(script);
    return file.open(QIODevice::WriteOnly) && file.write(lines) == lines.size() ? script : QString();
}

// An agent of the launched service, patient with the fake modem's start.
FakeAgentClient::Options AgentOptions()
{
    FakeAgentClient::Options options;
    options.pipeName = "Velanta_VelantaInternet_Service_Agent_Pipe";
    options.timeLimitMilliseconds = 120000;
    return options;
}

// Reads what the launch prints, through FROM, into OUTPUT until it holds TEXT or
// the launch ends; whether it holds it.
bool ReadUntil(QIODevice& from, QProcess const& launcher, QString& output, QString const& text)
{
    RunUntil([&] {
        output += QString::fromUtf8(from.readAll());
        return output.contains(text) || launcher.state() != QProcess::Running;
    });
    return output.contains(text);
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
    QString const script = WriteModemScript(root, "set pin 4321\nset sim.lock 1\nset sim pin\n");
    ASSERT_FALSE(script.isEmpty());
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

// Under umask 000 every folder and file the script and the programs it starts
// beside the service make in the root is the user's alone: no other user plants
// a systemctl in ROOT/bin for the service's /restart.
TEST(LaunchFakeModemTest, UnderUmaskZeroTheRootsFoldersAndFilesAreTheUsersAlone)
{
    TestRoot root;
    QProcess launcher;
    launcher.setProcessChannelMode(QProcess::MergedChannels);
    mode_t const callers = ::umask(0);
    launcher.start(VELANTA_SOURCE_DIR "/scripts/launch",
                   {GetBuildBinaryDirectory(), root.GetPath(), "fakemodem", "operator"});
    bool const started = launcher.waitForStarted(60000);
    ::umask(callers);
    ASSERT_TRUE(started);
    QString output;
    EXPECT_TRUE(ReadUntil(launcher, launcher, output, "launch: press Ctrl-C to stop")) << qPrintable(output);
    QStringList open;
    for (auto const& [path, status] : EntriesBelow(root.GetPath()))
    {
        if (!(S_ISDIR(status.st_mode) || S_ISREG(status.st_mode)))
            continue;
        // What the settings make readable on purpose sits in the script's 0700 folders.
        bool const topLevel = QFileInfo(path).path() == root.GetPath();
        if ((status.st_mode & (topLevel ? 07077 : 07022)) != 0)
            open << QString("%1 %2").arg(status.st_mode & 07777, 4, 8, QChar('0')).arg(path);
    }
    EXPECT_EQ(open, QStringList());
    for (QString const& file :
         QStringList{"/bin/systemctl", "/var/lib/velanta", "/FakeModem.out", "/operator/status.txt"})
    {
        struct stat status{};
        ASSERT_EQ(::stat(QFile::encodeName(root.GetPath() + file).constData(), &status), 0) << qPrintable(file);
        EXPECT_EQ(status.st_mode & 07077, 0u) << qPrintable(file);
    }
    ::kill(static_cast<pid_t>(launcher.processId()), SIGTERM);
    ASSERT_TRUE(launcher.waitForFinished(120000));
    EXPECT_EQ(launcher.exitCode(), 0) << qPrintable(output + QString::fromUtf8(launcher.readAll()));
}

// Launches PROGRAMS from FOLDER under ROOT and reads its output until the script
// says it runs or ends; returns that output.
QString LaunchUntilRunning(QProcess& launcher, QString const& folder, QString const& root, QStringList const& programs)
{
    launcher.setProcessChannelMode(QProcess::MergedChannels);
    launcher.start(VELANTA_SOURCE_DIR "/scripts/launch", QStringList{folder, root} + programs);
    QString output;
    if (!launcher.waitForStarted(60000))
        return output;
    ReadUntil(launcher, launcher, output, "launch: press Ctrl-C to stop");
    return output;
}

// The pids of the programs the launch says it started.
QList<pid_t> StartedPids(QString const& output)
{
    QList<pid_t> started;
    QRegExp const line("launch: started \\S+ \\(pid (\\d+)\\)");
    for (int at = 0; (at = line.indexIn(output, at)) >= 0; at += line.matchedLength())
        started << static_cast<pid_t>(line.cap(1).toInt());
    return started;
}

// Whether the launch inherits the signal ignored, which a shell cannot trap.
bool InheritsIgnored(int signal)
{
    struct sigaction inherited{};
    ::sigaction(signal, nullptr, &inherited);
    return inherited.sa_handler == SIG_IGN;
}

// That no process of the programs' groups (each a group of its own, named by
// its pid) is left; what is left is killed.
void ExpectNoGroupLeft(QList<pid_t> const& programs)
{
    for (pid_t const program : programs)
    {
        bool const left = ::kill(-program, 0) == 0 || errno != ESRCH;
        EXPECT_FALSE(left) << "a process of pid " << program << "'s group runs on";
        if (left)
            ::kill(-program, SIGKILL);
    }
}

// A shell script NAME in FOLDER that runs LINES, where $REAL is the program REAL.
void WriteStandIn(QString const& folder, QString const& name, QString const& real, QByteArray const& lines)
{
    QDir().mkpath(folder);
    QFile fake(folder + "/" + name);
    if (fake.open(QIODevice::WriteOnly))
        fake.write("#!/bin/sh\nREAL='" + QFile::encodeName(real) + "'\n" + lines);
    fake.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// A program folder of links to the build's programs but FAKED (none when empty), which runs START
// (shell lines; $REAL is the real program) at its start; a FakeModem lists the real families.
QString MakeProgramFolder(TestRoot const& root, QString const& faked, QByteArray const& start)
{
    QString const folder = root.GetPath() + "/programs";
    QDir().mkpath(folder);
    for (QString const program : {"SettingsWriter", "FakeSystemctl", "FakeOperatorServer", "FakeModem", "DeviceEmulator"})
    {
        if (program != faked)
            QFile::link(GetBuildBinaryDirectory() + "/" + program, folder + "/" + program);
    }
    if (!faked.isEmpty())
        WriteStandIn(folder, faked, GetBuildBinaryDirectory() + "/" + faked,
                     "[ \"$1\" = --list-families ] && exec \"$REAL\" \"$@\"\n" + start);
    return folder;
}

// Once the script says it runs, the fake modem's control socket answers, even
// when the modem is slow to start: the README's first --send right after that
// line reaches it.
TEST(LaunchFakeModemTest, TheControlSocketAnswersOnceTheScriptRuns)
{
    TestRoot root;
    QString const folder = MakeProgramFolder(root, "FakeModem", "sleep 2\nexec \"$REAL\" \"$@\"\n");
    QProcess launcher;
    QString output = LaunchUntilRunning(launcher, folder, root.GetPath(), {"fakemodem"});
    ASSERT_TRUE(output.contains("launch: press Ctrl-C to stop")) << qPrintable(output);
    QProcess send;
    send.setProcessChannelMode(QProcess::MergedChannels);
    send.start(GetBuildBinaryDirectory() + "/FakeModem",
               {"--folder", root.GetPath() + "/fakemodem", "--send", "set sim pin"});
    ASSERT_TRUE(send.waitForFinished(60000));
    EXPECT_EQ(send.exitCode(), 0) << qPrintable(QString::fromUtf8(send.readAll()));
    ::kill(static_cast<pid_t>(launcher.processId()), SIGTERM);
    ASSERT_TRUE(launcher.waitForFinished(120000));
    EXPECT_EQ(launcher.exitCode(), 0) << qPrintable(output + QString::fromUtf8(launcher.readAll()));
}

// A fake modem that ends before it is ready (its ports cannot be made) ends the
// launch, with the reason and a failing exit code, and stops what was started before it.
TEST(LaunchFakeModemTest, AFakeModemThatEndsBeforeItIsReadyStopsTheLaunch)
{
    TestRoot root;
    QString const folder =
        MakeProgramFolder(root, "FakeModem", "echo 'FakeModem: cannot open a pseudo-terminal'\nexit 3\n");
    QProcess launcher;
    QString output = LaunchUntilRunning(launcher, folder, root.GetPath(), {"operator", "fakemodem"});
    ASSERT_TRUE(launcher.state() == QProcess::NotRunning || launcher.waitForFinished(120000));
    output += QString::fromUtf8(launcher.readAll());
    EXPECT_EQ(launcher.exitCode(), 1) << qPrintable(output);
    EXPECT_TRUE(output.contains("launch: FakeModem ended before it gave its ready line")) << qPrintable(output);
    EXPECT_FALSE(output.contains("launch: press Ctrl-C to stop")) << qPrintable(output);
    EXPECT_TRUE(output.contains("launch: FakeOperatorServer exited with code 0")) << qPrintable(output);
}

// A step of the start that fails after a program started: the program BLOCKED
// names (a folder in its place in the root; none when empty) cannot be made, or
// FAKED (shell lines in START) fails; with PROGRAMS asked for, the launch says
// SAID.
struct FailedStep
{
    char const* name;
    char const* blocked;
    char const* faked;
    char const* start;
    QStringList programs;
    char const* said;
};

void PrintTo(FailedStep const& step, std::ostream* out)
{
    *out << step.name;
}

class LaunchFakeModemFailedStepTest : public testing::TestWithParam<FailedStep>
{
};

// The launch does not end there and leave what started running: it says why,
// stops what started, starts nothing more and fails.
TEST_P(LaunchFakeModemFailedStepTest, TheLaunchStopsWhatStartedAndFails)
{
    FailedStep const& step = GetParam();
    TestRoot root;
    if (*step.blocked != '\0')
    {
        ASSERT_TRUE(QDir().mkpath(root.GetPath() + "/" + step.blocked + "/held"));
    }
    QString const folder = MakeProgramFolder(root, step.faked, step.start);
    QProcess launcher;
    QString output = LaunchUntilRunning(launcher, folder, root.GetPath(), step.programs);
    bool const ended = launcher.state() == QProcess::NotRunning || launcher.waitForFinished(120000);
    if (!ended)
    {
        ::kill(static_cast<pid_t>(launcher.processId()), SIGTERM);
        ASSERT_TRUE(launcher.waitForFinished(120000));
    }
    output += QString::fromUtf8(launcher.readAll());
    EXPECT_TRUE(ended) << qPrintable(output);
    EXPECT_EQ(launcher.exitCode(), 1) << qPrintable(output);
    EXPECT_TRUE(output.contains(step.said)) << qPrintable(output);
    EXPECT_FALSE(output.contains("launch: press Ctrl-C to stop")) << qPrintable(output);
    EXPECT_TRUE(output.contains("launch: FakeOperatorServer exited with code 0")) << qPrintable(output);
    QList<pid_t> const started = StartedPids(output);
    EXPECT_EQ(started.size(), 1) << qPrintable(output);
    ExpectNoGroupLeft(started);
}

INSTANTIATE_TEST_SUITE_P(
    Steps, LaunchFakeModemFailedStepTest,
    testing::Values(
        FailedStep{"AnOutputFile", "FakeModem.out", "", "", {"operator", "fakemodem", "service"},
                   "launch: FakeModem's output"},
        FailedStep{"TheEmulatorsInput", "emulator.input", "", "", {"operator", "emulator", "service"},
                   "launch: DeviceEmulator's input"},
        FailedStep{"TheOperatorsSettings", "", "SettingsWriter",
                   "case \"$*\" in *NetworkStatusServerSupported*) echo 'SettingsWriter: cannot write' >&2; exit 1 ;; "
                   "esac\nexec \"$REAL\" \"$@\"\n",
                   {"operator", "service"}, "launch: the operator's settings could not be written"}),
    [](testing::TestParamInfo<FailedStep> const& info) { return std::string(info.param.name); });

// "ExtraSerialPorts" separates its ports with ";": a root whose path holds one
// is refused before anything starts, rather than offering the service other ports.
TEST(LaunchFakeModemTest, ARootWhosePathHoldsASemicolonIsRefused)
{
    TestRoot root;
    QString const semicolonRoot = root.GetPath() + "/a;b";
    ASSERT_TRUE(QDir().mkpath(semicolonRoot));
    QProcess launcher;
    QString output = LaunchUntilRunning(launcher, GetBuildBinaryDirectory(), semicolonRoot, {"fakemodem", "service"});
    // A launch that went on is stopped, with what it started.
    if (launcher.state() == QProcess::Running)
    {
        ::kill(static_cast<pid_t>(launcher.processId()), SIGTERM);
        ASSERT_TRUE(launcher.waitForFinished(120000));
    }
    output += QString::fromUtf8(launcher.readAll());
    EXPECT_EQ(launcher.exitCode(), 2) << qPrintable(output);
    EXPECT_TRUE(output.contains("holds ';'")) << qPrintable(output);
    EXPECT_FALSE(output.contains("launch: started")) << qPrintable(output);
}

// A program killed while it runs (SIGKILL, as the kernel's out-of-memory killer
// sends) stops the launch, which names the signal and fails.
TEST(LaunchFakeModemTest, AProgramKilledWhileItRunsIsReportedByItsSignalAsAFailure)
{
    TestRoot root;
    QProcess launcher;
    QString output = LaunchUntilRunning(launcher, GetBuildBinaryDirectory(), root.GetPath(), {"fakemodem", "operator"});
    QRegExp const started("launch: started FakeOperatorServer \\(pid (\\d+)\\)");
    ASSERT_GE(started.indexIn(output), 0) << qPrintable(output);
    ::kill(static_cast<pid_t>(started.cap(1).toInt()), SIGKILL);
    ASSERT_TRUE(launcher.waitForFinished(120000));
    output += QString::fromUtf8(launcher.readAll());
    EXPECT_EQ(launcher.exitCode(), 1) << qPrintable(output);
    EXPECT_TRUE(output.contains("launch: FakeOperatorServer ended by SIGKILL")) << qPrintable(output);
}

// A command put first on PATH: NAME runs the shell LINES, where $REAL is the system's own.
struct StandIn
{
    char const* name;
    char const* lines;
};

// A moment of the start at which a SIGINT comes to the launch's pid alone (as
// kill -INT sends it, not a terminal's Ctrl-C to its group): while FAKED (shell
// lines in START; none when empty) runs, with PROGRAMS asked for, the commands
// of PATH first on the search path; the test sends it once the launch has
// printed SHOWN, or else a stand-in sends it itself.
struct InterruptedStart
{
    char const* name;
    char const* faked;
    char const* start;
    QStringList programs;
    QList<StandIn> path;
    char const* shown;
    // What the launch prints of the one program that started.
    char const* report;
};

void PrintTo(InterruptedStart const& start, std::ostream* out)
{
    *out << start.name;
}

class LaunchFakeModemInterruptTest : public testing::TestWithParam<InterruptedStart>
{
};

// Whenever in its start the launch's pid gets SIGINT (while it waits for a
// program's sign, whatever the commands of that wait do, or writes a setting),
// the launch stops what started, starts nothing more, says nothing of a program
// that failed to start, names the root and fails nothing.
TEST_P(LaunchFakeModemInterruptTest, AnInterruptDuringTheStartStopsWhatStartedAndFailsNothing)
{
    InterruptedStart const& interrupted = GetParam();
    // Else the interrupt is lost and the launch waits out the stand-in's start.
    if (InheritsIgnored(SIGINT))
        GTEST_SKIP() << "the launch inherits SIGINT ignored, which a shell cannot trap";
    TestRoot root;
    QString const folder = MakeProgramFolder(root, interrupted.faked, interrupted.start);
    QString const commands = root.GetPath() + "/commands";
    for (StandIn const& command : interrupted.path)
        WriteStandIn(commands, command.name, QStandardPaths::findExecutable(command.name), command.lines);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("PATH", commands + ":" + environment.value("PATH"));
    // The agent's display is then an Xvfb of the launch's own.
    for (char const* display : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        environment.remove(display);
    QProcess launcher;
    launcher.setProcessEnvironment(environment);
    launcher.setProcessChannelMode(QProcess::MergedChannels);
    launcher.start(VELANTA_SOURCE_DIR "/scripts/launch", QStringList{folder, root.GetPath()} + interrupted.programs);
    ASSERT_TRUE(launcher.waitForStarted(60000));
    QString output;
    if (*interrupted.shown != '\0')
    {
        EXPECT_TRUE(ReadUntil(launcher, launcher, output, interrupted.shown)) << qPrintable(output);
        ::kill(static_cast<pid_t>(launcher.processId()), SIGINT);
    }
    // A launch that lost the SIGINT waits on; SIGTERM then stops it and what it started.
    bool const ended = launcher.waitForFinished(120000);
    output += QString::fromUtf8(launcher.readAll());
    EXPECT_TRUE(ended) << qPrintable(output);
    if (!ended)
    {
        ::kill(static_cast<pid_t>(launcher.processId()), SIGTERM);
        ASSERT_TRUE(launcher.waitForFinished(120000));
        output += QString::fromUtf8(launcher.readAll());
    }
    EXPECT_EQ(launcher.exitStatus(), QProcess::NormalExit) << qPrintable(output);
    EXPECT_EQ(launcher.exitCode(), 0) << qPrintable(output);
    EXPECT_TRUE(output.contains(interrupted.report)) << qPrintable(output);
    EXPECT_FALSE(output.contains("ended before") || output.contains("gave no") ||
                 output.contains("launch: press Ctrl-C to stop"))
        << qPrintable(output);
    QList<pid_t> const started = StartedPids(output);
    EXPECT_EQ(started.size(), 1) << qPrintable(output);
    // Where to read what ran, and nothing of what never started or never listened.
    EXPECT_TRUE(output.contains("launch: run-time root " + root.GetPath())) << qPrintable(output);
    EXPECT_FALSE(output.contains("service log") || output.contains("control lines on the socket"))
        << qPrintable(output);
    ExpectNoGroupLeft(started);
}

// A program the launch waits for that sends its parent, the launch, SIGINT
// once the launch runs a command of that wait (a child of the launch other
// than this one, seen at two looks in a row: the launch then waits for its
// end), and never gives its sign.
char const SignalsOnceTheLaunchWaits[] =
    "other_child() { for child in $(cat /proc/$PPID/task/$PPID/children); do\n"
    "  [ \"$child\" = $$ ] || { echo \"$child\"; return; }; done; }\n"
    "seen=\nwhile now=$(other_child); [ -z \"$now\" ] || [ \"$now\" != \"$seen\" ]; do\n"
    "  seen=$now; kill -0 $PPID || exit 1; sleep 0.01; done\n"
    "kill -INT $PPID\nexec sleep 600\n";

// A command of a wait's command substitution, as a loaded machine may leave it:
// it has closed its output, and ends a while later.
char const Lingers[] = "\"$REAL\" \"$@\"\ncode=$?\nexec >&-\nsleep 0.3\nexit $code\n";

INSTANTIATE_TEST_SUITE_P(
    Moments, LaunchFakeModemInterruptTest,
    testing::Values(
        InterruptedStart{"OnceFakeModemHasStarted", "FakeModem", "exec sleep 600\n", {"fakemodem", "operator", "service"},
                         {}, "launch: started FakeModem", "launch: FakeModem ended by SIGTERM"},
        InterruptedStart{"WhileTheLaunchWaitsForFakeModem", "FakeModem", SignalsOnceTheLaunchWaits,
                         {"fakemodem", "operator", "service"}, {StandIn{"sed", Lingers}, StandIn{"seq", Lingers}}, "",
                         "launch: FakeModem ended by SIGTERM"},
        InterruptedStart{"WhileTheLaunchWaitsForTheOperatorsServers", "FakeOperatorServer",
                         SignalsOnceTheLaunchWaits, {"operator", "service"}, {}, "",
                         "launch: FakeOperatorServer ended by SIGTERM"},
        InterruptedStart{"WhileTheLaunchWaitsForTheDisplay", "", "", {"agent", "service"},
                         {StandIn{"Xvfb", SignalsOnceTheLaunchWaits}, StandIn{"sed", Lingers}, StandIn{"seq", Lingers}}, "",
                         "launch: Xvfb ended by SIGTERM"},
        InterruptedStart{"WhileTheOperatorsSettingsAreWritten", "SettingsWriter",
                         "case \"$*\" in *NetworkStatusServerSupported*) kill -INT $PPID ;; esac\nexec \"$REAL\" \"$@\"\n",
                         {"operator", "service"}, {}, "", "launch: FakeOperatorServer exited with code 0"}),
    [](testing::TestParamInfo<InterruptedStart> const& info) { return std::string(info.param.name); });

// Ctrl-C (to the launch's process group, as a terminal sends it) while the
// launch writes the settings, before any program started: the launch ends
// without a failure and names the root, which holds what it made so far.
TEST(LaunchFakeModemTest, AnInterruptBeforeAnyProgramStartedNamesTheRoot)
{
    if (InheritsIgnored(SIGINT))
        GTEST_SKIP() << "the launch inherits SIGINT ignored, which a shell cannot trap";
    TestRoot root;
    QString const folder =
        MakeProgramFolder(root, "SettingsWriter", "echo 'SettingsWriter: writing'\nexec sleep 600\n");
    QProcess launcher;
    launcher.setProcessChannelMode(QProcess::MergedChannels);
    // In a process group of its own, named by its pid, as a shell's job is.
    launcher.start("setsid", {VELANTA_SOURCE_DIR "/scripts/launch", folder, root.GetPath(), "fakemodem", "operator"});
    ASSERT_TRUE(launcher.waitForStarted(60000));
    QString output;
    EXPECT_TRUE(ReadUntil(launcher, launcher, output, "SettingsWriter: writing")) << qPrintable(output);
    ::kill(-static_cast<pid_t>(launcher.processId()), SIGINT);
    ASSERT_TRUE(launcher.waitForFinished(120000));
    output += QString::fromUtf8(launcher.readAll());
    EXPECT_EQ(launcher.exitStatus(), QProcess::NormalExit) << qPrintable(output);
    EXPECT_EQ(launcher.exitCode(), 0) << qPrintable(output);
    EXPECT_TRUE(output.contains("launch: stopped before any program started; run-time root " + root.GetPath()))
        << qPrintable(output);
    EXPECT_FALSE(output.contains("launch: started")) << qPrintable(output);
}

// The launch on a terminal of its own, as a user runs it: the controlling
// process of a pseudo-terminal, read and typed at through its other side.
class TerminalLaunch : public QProcess
{
public:
    TerminalLaunch() : terminal_(::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC | O_NONBLOCK))
    {
        if (terminal_ >= 0 && ::grantpt(terminal_) == 0 && ::unlockpt(terminal_) == 0)
            device_ = ::ptsname(terminal_);
    }
    ~TerminalLaunch() override
    {
        HangUp();
        if (state() != NotRunning)
        {
            ::kill(static_cast<pid_t>(processId()), SIGKILL);
            waitForFinished();
        }
    }

    // What the terminal shows since the last call.
    QString Read()
    {
        QByteArray shown;
        char buffer[4096];
        for (ssize_t got; terminal_ >= 0 && (got = ::read(terminal_, buffer, sizeof buffer)) > 0;)
            shown.append(buffer, static_cast<int>(got));
        return QString::fromUtf8(shown);
    }
    // Keys typed.
    void Type(QByteArray const& keys) { EXPECT_EQ(::write(terminal_, keys.constData(), keys.size()), keys.size()); }
    // Ctrl-C typed.
    void Interrupt() { Type("\x03"); }
    // The terminal closed (its window shut).
    void HangUp()
    {
        if (terminal_ >= 0)
            ::close(terminal_);
        terminal_ = -1;
    }

protected:
    void setupChildProcess() override
    {
        // A session's leader opening a terminal makes it its controlling one.
        int const terminal = ::setsid() < 0 || device_.isEmpty() ? -1 : ::open(device_.constData(), O_RDWR);
        for (int channel : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO})
            ::dup2(terminal, channel);
    }

private:
    int terminal_;
    QByteArray device_;
};

// A moment of the start at which the terminal's Ctrl-C comes, or the terminal
// closes: while FAKED (shell lines in START) runs and the launch has printed
// SHOWN, with PROGRAMS asked for, the last of which never starts.
struct TerminalStop
{
    char const* name;
    char const* faked;
    char const* start;
    QStringList programs;
    char const* shown;
    bool hangUp;
    // What the launch prints at its end.
    char const* report;
};

void PrintTo(TerminalStop const& stop, std::ostream* out)
{
    *out << stop.name;
}

class LaunchFakeModemTerminalStopTest : public testing::TestWithParam<TerminalStop>
{
};

// Whatever runs in the foreground of the launch's start when the terminal's
// Ctrl-C comes (a settings writer, a wait for a program's sign), the launch
// stops what started, starts nothing more, names the root and ends without a
// failure; so it does when its terminal closes.
TEST_P(LaunchFakeModemTerminalStopTest, TheStartStopsAndNothingIsLeft)
{
    TerminalStop const& stop = GetParam();
    if (InheritsIgnored(SIGINT) || InheritsIgnored(SIGHUP))
        GTEST_SKIP() << "the launch inherits SIGINT or SIGHUP ignored, which a shell cannot trap";
    TestRoot root;
    QString const folder = MakeProgramFolder(root, stop.faked, stop.start);
    TerminalLaunch launcher;
    launcher.start(VELANTA_SOURCE_DIR "/scripts/launch", QStringList{folder, root.GetPath()} + stop.programs);
    ASSERT_TRUE(launcher.waitForStarted(60000));
    QString output;
    EXPECT_TRUE(RunUntil([&] {
        output += launcher.Read();
        return output.contains(stop.shown) || launcher.state() != QProcess::Running;
    })) << qPrintable(output);
    if (stop.hangUp)
        launcher.HangUp();
    else
        launcher.Interrupt();
    // A launch that took the Ctrl-C for the end of one command only runs on.
    RunUntil([&] {
        output += launcher.Read();
        return output.contains("launch: press Ctrl-C to stop") || launcher.state() != QProcess::Running;
    });
    bool const ended = launcher.state() == QProcess::NotRunning;
    EXPECT_TRUE(ended) << qPrintable(output);
    if (!ended)
        ::kill(static_cast<pid_t>(launcher.processId()), SIGTERM);
    ASSERT_TRUE(ended || launcher.waitForFinished(120000));
    output += launcher.Read();
    EXPECT_EQ(launcher.exitStatus(), QProcess::NormalExit) << qPrintable(output);
    EXPECT_EQ(launcher.exitCode(), 0) << qPrintable(output);
    if (!stop.hangUp)
    {
        EXPECT_TRUE(output.contains(stop.report + root.GetPath())) << qPrintable(output);
        EXPECT_FALSE(output.contains("launch: started VelantaInternetService") ||
                     output.contains("launch: press Ctrl-C to stop"))
            << qPrintable(output);
    }
    ExpectNoGroupLeft(StartedPids(output));
}

INSTANTIATE_TEST_SUITE_P(
    Moments, LaunchFakeModemTerminalStopTest,
    testing::Values(
        TerminalStop{"WhileTheFirstSettingsAreWritten", "SettingsWriter", "echo 'SettingsWriter: writing'\nexec sleep 600\n",
                     {"fakemodem", "service"}, "SettingsWriter: writing", false,
                     "launch: stopped before any program started; run-time root "},
        // Its line on the terminal comes once the launch runs a command of its wait for the ready line.
        TerminalStop{"WhileTheFakeModemStarts", "FakeModem",
                     "waits() { for child in $(cat /proc/$PPID/task/$PPID/children); do\n"
                     "  [ \"$(cat /proc/$child/comm 2>/dev/null)\" = sleep ] && return; done; return 1; }\n"
                     "until waits; do kill -0 $PPID || exit 1; sleep 0.01; done\n"
                     "echo 'FakeModem: the launch waits' >/dev/tty\nexec sleep 600\n",
                     {"fakemodem", "service"}, "FakeModem: the launch waits", false, "launch: run-time root "},
        TerminalStop{"WhileTheOperatorsServersStart", "FakeOperatorServer", "exec sleep 600\n", {"operator", "service"},
                     "launch: started FakeOperatorServer", false, "launch: run-time root "},
        TerminalStop{"BetweenTwoProgramsStarts", "SettingsWriter",
                     "case \"$*\" in *NetworkStatusServerSupported*) echo 'SettingsWriter: the servers'; exec sleep 600 ;; "
                     "esac\nexec \"$REAL\" \"$@\"\n",
                     {"operator", "service"}, "SettingsWriter: the servers", false, "launch: run-time root "},
        TerminalStop{"WhenTheTerminalClosesWhileTheFakeModemStarts", "FakeModem", "exec sleep 600\n",
                     {"fakemodem", "service"}, "launch: started FakeModem", true, ""}),
    [](testing::TestParamInfo<TerminalStop> const& info) { return std::string(info.param.name); });

// The programs of a road, launched from an interactive shell.
struct ShellRoad
{
    char const* name;
    QStringList programs;
};

void PrintTo(ShellRoad const& road, std::ostream* out)
{
    *out << road.name;
}

class LaunchFakeModemShellHangUpTest : public testing::TestWithParam<ShellRoad>
{
};

// Whether the process has ended (a zombie that no one reaps has too).
bool Ended(pid_t pid)
{
    QList<QByteArray> const status = ProcessStatus(pid);
    return status.isEmpty() || status.first() == "Z";
}

// The sockets left below the root: the pipes, the fake modem's control socket.
QStringList SocketsLeft(TestRoot const& root)
{
    QStringList left;
    for (auto const& [path, status] : EntriesBelow(root.GetPath()))
    {
        if (S_ISSOCK(status.st_mode))
            left << path;
    }
    return left;
}

// A shell passes its hang-up on to its jobs, then ends (its exit trap, its
// history), and only its end sends its terminal's to the job in the foreground.
// This one's end waits until the stop that the first began has started its
// timer (a sleep, a child of the launch whose pid ROOT/launch.pid holds), so
// that the second comes during the stop, as it does a few milliseconds later.
char const ShellEndingDuringTheStop[] =
    "stop_began() { for child in $(cat /proc/$1/task/$1/children); do\n"
    "  [ \"$(cat /proc/$child/comm)\" = sleep ] && return; done; return 1; }\n"
    "ended() { case \"$(sed 's/.*) //' /proc/$1/stat)\" in Z* | '') return 0 ;; esac; return 1; }\n"
    "trap 'read -r launch <\"$VELANTA_ROOT/launch.pid\"\n"
    "  until stop_began $launch 2>/dev/null || ended $launch 2>/dev/null; do sleep 0.01; done' EXIT\n";

// The terminal closed under the shell a user types the launch into, while every
// program runs: the hang-up comes twice, the one the shell passes on to its job
// and the terminal's, and the stop is still the one a Ctrl-C makes, SIGTERM to
// every program: the service and the agent log their ends, every program
// removes its sockets, and the launch ends leaving no process of the programs'
// groups.
TEST_P(LaunchFakeModemShellHangUpTest, EveryProgramStopsAsOnACtrlC)
{
    if (InheritsIgnored(SIGHUP))
        GTEST_SKIP() << "the launch inherits SIGHUP ignored, which a shell cannot trap";
    TestRoot root;
    TerminalLaunch shell;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("LAUNCH", VELANTA_SOURCE_DIR "/scripts/launch");
    environment.insert("PROGRAMS", GetBuildBinaryDirectory());
    // An interactive shell saves what was typed into the home folder as it ends; not this one.
    environment.insert("HISTFILE", "");
    shell.setProcessEnvironment(environment);
    shell.start("bash", {"--norc", "--noprofile", "-i"});
    ASSERT_TRUE(shell.waitForStarted(60000));
    shell.Type(ShellEndingDuringTheStop);
    shell.Type("\"$LAUNCH\" \"$PROGRAMS\" \"$VELANTA_ROOT\" " + GetParam().programs.join(' ').toUtf8() + "\n");
    QString output;
    EXPECT_TRUE(RunUntil([&] {
        output += shell.Read();
        return output.contains("launch: press Ctrl-C to stop") || shell.state() != QProcess::Running;
    })) << qPrintable(output);
    QList<pid_t> const groups = StartedPids(output);
    ASSERT_EQ(groups.size(), GetParam().programs.size()) << qPrintable(output);
    // The agent takes SIGTERM once it logs its start.
    bool const withAgent = GetParam().programs.contains("agent");
    QString const agentLog = "/user/state/velanta/VelantaInternet.log";
    EXPECT_TRUE(RunUntil([&] {
        return ReadLaunchedServiceLog(root).contains("pipes listen") &&
               (!GetParam().programs.contains("emulator") || TheEmulatorListens(root)) &&
               (!withAgent || ReadBelowRoot(root, agentLog).contains("Application started"));
    })) << qPrintable(ReadLaunchedServiceLog(root).right(4000));
    pid_t const launch = static_cast<pid_t>(ProcessStatus(groups.first()).value(1).toInt());
    ASSERT_GT(launch, 0) << qPrintable(output);
    QFile pidFile(root.GetPath() + "/launch.pid");
    ASSERT_TRUE(pidFile.open(QIODevice::WriteOnly) && pidFile.write(QByteArray::number(launch) + '\n') > 0);
    pidFile.close();
    shell.HangUp();
    EXPECT_TRUE(RunUntil([launch] { return Ended(launch); }));
    EXPECT_TRUE(ReadLaunchedServiceLog(root).contains("Service stopped")) << qPrintable(output);
    if (withAgent)
    {
        EXPECT_TRUE(ReadBelowRoot(root, agentLog).contains("Application closed")) << qPrintable(output);
    }
    EXPECT_EQ(SocketsLeft(root), QStringList());
    ExpectNoGroupLeft(groups);
}

INSTANTIATE_TEST_SUITE_P(Roads, LaunchFakeModemShellHangUpTest,
                         testing::Values(ShellRoad{"Emulator", {"emulator", "operator", "service", "agent"}},
                                         ShellRoad{"FakeModem", {"fakemodem", "service"}}),
                         [](testing::TestParamInfo<ShellRoad> const& info) { return std::string(info.param.name); });

// A process a program started in a session of its own (as the agent starts
// FixAssist) is beyond the stop, which kills process groups: the launch names it
// at its end, from the root in its environment, and leaves it running.
TEST(LaunchFakeModemTest, WhatAProgramStartedInASessionOfItsOwnIsNamedAtTheEnd)
{
    TestRoot root;
    QString const folder =
        MakeProgramFolder(root, "FakeModem", "setsid sleep 600 </dev/null >/dev/null 2>&1 &\nexec \"$REAL\" \"$@\"\n");
    QProcess launcher;
    QString output = LaunchUntilRunning(launcher, folder, root.GetPath(), {"fakemodem"});
    ASSERT_TRUE(output.contains("launch: press Ctrl-C to stop")) << qPrintable(output);
    ::kill(static_cast<pid_t>(launcher.processId()), SIGTERM);
    ASSERT_TRUE(launcher.waitForFinished(120000));
    output += QString::fromUtf8(launcher.readAll());
    EXPECT_EQ(launcher.exitCode(), 0) << qPrintable(output);
    QRegExp const line("launch: still running with this root, beyond the stop: pid (\\d+) \\(sleep\\)");
    ASSERT_GE(line.indexIn(output), 0) << qPrintable(output);
    pid_t const left = static_cast<pid_t>(line.cap(1).toInt());
    EXPECT_EQ(::getsid(left), left) << qPrintable(output);
    ::kill(left, SIGKILL);
}

// How the stop ends that a program holds which does not end on SIGTERM.
struct HeldStop
{
    char const* name;
    // A second Ctrl-C once the launch waits for the held program.
    bool interruptAgain;
    char const* heldReport;
    char const* firstStartedReport;
};

void PrintTo(HeldStop const& stop, std::ostream* out)
{
    *out << stop.name;
}

class LaunchFakeModemHeldStopTest : public testing::TestWithParam<HeldStop>
{
};

// FakeModem stopped with SIGSTOP holds the stop after Ctrl-C: it is killed
// with its process group once the stop's bound has passed, or at once on a
// second Ctrl-C, which kills every program still running; it is reported as
// killed, a failure, and no process of any program is left.
TEST_P(LaunchFakeModemHeldStopTest, AProgramThatDoesNotEndIsKilledAndReported)
{
    if (InheritsIgnored(SIGINT))
        GTEST_SKIP() << "the launch inherits SIGINT ignored, which a shell cannot trap";
    TestRoot root;
    QProcess launcher;
    // Stopped the latest started first: the emulator, then the held modem, then the operator's servers.
    QString output = LaunchUntilRunning(launcher, GetBuildBinaryDirectory(), root.GetPath(),
                                        {"operator", "fakemodem", "emulator"});
    ASSERT_TRUE(output.contains("launch: press Ctrl-C to stop")) << qPrintable(output);
    QList<pid_t> const started = StartedPids(output);
    EXPECT_EQ(started.size(), 3) << qPrintable(output);
    QRegExp const modemLine("launch: started FakeModem \\(pid (\\d+)\\)");
    ASSERT_GE(modemLine.indexIn(output), 0) << qPrintable(output);
    pid_t const modem = static_cast<pid_t>(modemLine.cap(1).toInt());
    ASSERT_EQ(::kill(modem, SIGSTOP), 0);
    EXPECT_TRUE(RunUntil([modem] { return ProcessStatus(modem).value(0) == "T"; }));
    EXPECT_TRUE(RunUntil([&root] { return TheEmulatorListens(root); }));
    ::kill(static_cast<pid_t>(launcher.processId()), SIGINT);
    if (GetParam().interruptAgain)
    {
        EXPECT_TRUE(ReadUntil(launcher, launcher, output, "launch: DeviceEmulator exited with code 0"))
            << qPrintable(output);
        // Not to the test's own process group once the launch has ended (its pid is 0 then).
        if (launcher.state() == QProcess::Running)
            ::kill(static_cast<pid_t>(launcher.processId()), SIGINT);
    }
    // Well beyond the bound: a launch without one waits for ever, and what it left is killed below.
    EXPECT_TRUE(launcher.waitForFinished(120000)) << qPrintable(output);
    output += QString::fromUtf8(launcher.readAll());
    EXPECT_EQ(launcher.exitCode(), 1) << qPrintable(output);
    EXPECT_TRUE(output.contains(GetParam().heldReport)) << qPrintable(output);
    EXPECT_TRUE(output.contains(GetParam().firstStartedReport)) << qPrintable(output);
    ExpectNoGroupLeft(started);
}

INSTANTIATE_TEST_SUITE_P(
    Stops, LaunchFakeModemHeldStopTest,
    testing::Values(HeldStop{"TheBoundKillsIt", false,
                             "launch: FakeModem did not end within 10 s of SIGTERM: killed, with its process group",
                             "launch: FakeOperatorServer exited with code 0"},
                    HeldStop{"ASecondInterruptKillsWhatIsLeft", true, "launch: FakeModem ended by SIGKILL",
                             "launch: FakeOperatorServer ended by SIGKILL"}),
    [](testing::TestParamInfo<HeldStop> const& info) { return std::string(info.param.name); });

class LaunchFakeModemStopTest : public testing::TestWithParam<int>
{
};

// Ctrl-C in "scripts/run | tee" ends the reader of the launch's output too, and
// a closed terminal takes the output with it and sends SIGHUP: the launch still
// stops every program it started, the root service among them, and ends by
// itself rather than by the broken output or the signal.
TEST_P(LaunchFakeModemStopTest, ASignalThatEndsTheOutputsReaderTooStillStopsEveryProgram)
{
    int const signal = GetParam();
    // The reader's Ctrl-C, as the launch's own, is lost where SIGINT comes ignored.
    for (int const taken : {SIGINT, signal})
    {
        if (InheritsIgnored(taken))
            GTEST_SKIP() << "the launch and its reader inherit " << strsignal(taken) << " ignored, which neither takes";
    }
    TestRoot root;
    QProcess reader;
    QProcess launcher;
    launcher.setProcessChannelMode(QProcess::MergedChannels);
    launcher.setStandardOutputProcess(&reader);
    reader.start("cat", QStringList());
    ASSERT_TRUE(reader.waitForStarted(60000));
    launcher.start(VELANTA_SOURCE_DIR "/scripts/launch",
                   {GetBuildBinaryDirectory(), root.GetPath(), "fakemodem", "operator", "service"});
    ASSERT_TRUE(launcher.waitForStarted(60000));
    QString output;
    EXPECT_TRUE(ReadUntil(reader, launcher, output, "launch: press Ctrl-C to stop")) << qPrintable(output);
    QList<pid_t> const started = StartedPids(output);
    EXPECT_EQ(started.size(), 3) << qPrintable(output);
    ::kill(static_cast<pid_t>(reader.processId()), SIGINT);
    ASSERT_TRUE(reader.waitForFinished(60000));
    ::kill(static_cast<pid_t>(launcher.processId()), signal);
    ASSERT_TRUE(launcher.waitForFinished(120000));
    EXPECT_EQ(launcher.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(launcher.exitCode(), 0);
    for (pid_t const pid : started)
    {
        bool const running = ::kill(pid, 0) == 0;
        EXPECT_FALSE(running) << "pid " << pid << " runs on";
        if (running)
            ::kill(-pid, SIGKILL);
    }
}

INSTANTIATE_TEST_SUITE_P(Signals, LaunchFakeModemStopTest, testing::Values(SIGINT, SIGHUP),
                         [](testing::TestParamInfo<int> const& info) { return std::string(sigabbrev_np(info.param)); });

class LaunchFakeModemUssdTest : public testing::TestWithParam<char const*>
{
};

// The balance, the phone number and a menu answer on the serial road, whether the
// family packs its USSD (Huawei) or not: one script of answers serves both.
TEST_P(LaunchFakeModemUssdTest, TheAgentGetsTheBalanceTheNumberAndAMenuAnswer)
{
    TestRoot root;
    QByteArray lines;
    for (auto const& answer : QList<QPair<QString, QString>>{{"*100# 0", "Your balance is 12.50"},
                                                             {"*111# 0", "Your number is +79991234567"},
                                                             {"*102# 1", "1 Balance 2 Tariff"}})
        lines += "ussd " + answer.first.toLatin1() + " 15 " + GsmUtils::Encode7Bit(answer.second, 0).toLatin1() + "\n";
    QString const script = WriteModemScript(root, lines);
    ASSERT_FALSE(script.isEmpty());
    QProcess launcher;
    launcher.setProcessChannelMode(QProcess::MergedChannels);
    launcher.start(VELANTA_SOURCE_DIR "/scripts/launch", {"--scenario", script, "--modem-family", GetParam(),
                                                          GetBuildBinaryDirectory(), root.GetPath(), "fakemodem",
                                                          "service"});
    ASSERT_TRUE(launcher.waitForStarted(60000));
    QString calls;
    QTextStream out(&calls);
    {
        FakeAgentClient agent(AgentOptions(), out);
        auto const seen = [&agent](QString const& pattern) {
            return RunUntil([&] { return !agent.GetSeen().filter(QRegExp(pattern)).isEmpty(); });
        };
        // The calls seen and the service's lines about messages and USSD.
        auto const context = [&] {
            QStringList const lines = ReadLaunchedServiceLog(root).split('\n').filter(QRegExp("Ussd|USSD|Message|Balance"));
            QStringList calls = agent.GetSeen();
            calls.erase(std::remove_if(calls.begin(), calls.end(),
                                       [](QString const& call) { return call.startsWith("SetNetworkStatistics"); }),
                        calls.end());
            return (calls.join('\n') + '\n' + lines.join('\n')).right(8000);
        };
        ASSERT_TRUE(agent.Connect()) << qPrintable(calls);
        EXPECT_TRUE(seen("^SetBalance\\(\"12.50\", \\d+\\)$")) << qPrintable(context());
        EXPECT_TRUE(seen("^SetPhoneNumber\\(\"\\+79991234567\"\\)$")) << qPrintable(context());
        ASSERT_TRUE(agent.RunLine("send SendNetworkMessage U:*102#"));
        // The dialogue's message holds the request and, below it, the answer.
        EXPECT_TRUE(seen("^ProcessNetworkMessageUpdated\\(\"\\*102#\" \"\\*102#\n\n1 Balance 2 Tariff\"\\)$"))
            << qPrintable(context());
    }
    ::kill(static_cast<pid_t>(launcher.processId()), SIGTERM);
    ASSERT_TRUE(launcher.waitForFinished(120000));
    EXPECT_EQ(launcher.exitCode(), 0) << qPrintable(QString::fromUtf8(launcher.readAll()));
}

INSTANTIATE_TEST_SUITE_P(Families, LaunchFakeModemUssdTest, testing::Values("huawei", "velanta-zjtmarlo"),
                         [](testing::TestParamInfo<char const*> const& info) {
                             return QString(info.param).remove('-').toStdString();
                         });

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
