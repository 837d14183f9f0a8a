// Commands of repair actions: argument lists without a shell, the context in
// the environment (for root through pkexec, on the runner's input), a time
// limit, and an end at quit.
#include "Basis/System/RuntimePaths.h"
#include "FixAssist/Support/TroubleshootHelper.h"
#include "tests/FixAssist/FixAssistFixture.h"
#include "tests/support/RunUntil.h"

#include <QFileInfo>

namespace Zorv {
namespace Testing {
namespace {

using Support::TroubleshootHelper;

// Most tests start a command through a TroubleshootHelper, let the event loop run until it ends,
// and then compare what a recorder script left on disk or what the log says. Prepare is also
// checked by itself, without starting anything. The fixture's root serves as the working directory
// of the runs, so files that a command drops would appear there.
class TroubleshootHelperTest : public FixAssistFixture
{
protected:
    // A program that writes its arguments, its QJZ_ variables and any LD_PRELOAD, one a line, to a file.
    QString WriteRecorder(QString const& name)
    {
        // The script finds its folder through $0 and writes to its own path plus ".out", which is
        // where the tests read.
        QString const path = GetRoot() + "/" + name;
        QFile script(path);
        EXPECT_TRUE(script.open(QIODevice::WriteOnly));
        // The first redirect empties the file and the later ones append, so the order is
        // arguments, environment, working directory. The variables are sorted, which lets a test
        // compare the whole file as one list.
        script.write("#!/bin/sh\nout=\"$(dirname \"$0\")/" + name.toUtf8() +
                     ".out\"\nfor a in \"$@\"; do echo \"arg:$a\"; done > \"$out\"\n"
                     "env | grep -E '^(QJZ_|LD_PRELOAD=)' | sort | sed 's/^/env:/' >> \"$out\"\n"
                     "pwd | sed 's/^/cwd:/' >> \"$out\"\n");
        // Closed before any run: the text must be on disk, and Linux can refuse to execute a file
        // that is still open for writing.
        script.close();
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return path;
    }

    static QStringList ReadLines(QString const& path)
    {
        QFile file(path);
        // A missing file gives an empty list, so a program that did not run shows up as a failed
        // comparison.
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
    }

    // Runs and waits for the run's end; its exit code.
    int RunToEnd(QString const& command, bool runAsAdmin, QMap<QString, QString> const& context = {})
    {
        // -2 means "not ended yet". It can't be -1, which RunEnded reports for a failed start or
        // an overrun, nor 0 to 255, the range of real exit codes.
        int code = -2;
        // Connected before RunCmd, so that even an end reported at once is caught.
        QObject::connect(&helper_, &TroubleshootHelper::RunEnded, [&](QString const&, int exitCode) { code = exitCode; });
        // True means the command was taken on, not that it started: a program that does not exist
        // also returns true here and ends with -1.
        EXPECT_TRUE(helper_.RunCmd(command, runAsAdmin, context, GetRoot()));
        EXPECT_TRUE(RunUntil([&] { return code != -2; }));
        // The lambda refers to the local code while helper_ outlives this call, so the connection
        // must not stay behind for the next run.
        QObject::disconnect(&helper_, &TroubleshootHelper::RunEnded, nullptr, nullptr);
        return code;
    }

    TroubleshootHelper helper_;
};

TEST_F(TroubleshootHelperTest, ArgumentsAndContextReachTheProgramAsTheyStand)
{
    struct ArgumentsCase
    {
        QString command;
        QStringList recorded;
    };
    QString const recorder = WriteRecorder("recorder");
    // Double quotes group words and vanish, single quotes are ordinary characters, and three
    // double quotes in a row stand for one literal quote: a"""b arrives as a"b. Shell signs such
    // as $( ), ` and ; must come through as text.
    QList<ArgumentsCase> const cases = {
        {recorder + " plain two", {"arg:plain", "arg:two"}},
        {recorder + " \"with blanks\" 'single'", {"arg:with blanks", "arg:'single'"}},
        {recorder + " $(touch${IFS}owned) `id` ; reboot", {"arg:$(touch${IFS}owned)", "arg:`id`", "arg:;", "arg:reboot"}},
        {recorder + " a\"\"\"b", {"arg:a\"b"}}};
    // The first three must arrive, the lower-case name in capitals. QJZ_SHELL shows that the
    // prefix alone is not enough. A name with "=" inside would be read back from an environment as
    // the variable QJZ with a value starting "EVIL".
    QMap<QString, QString> const context = {{"QJZ_IMEI", "356938035643809"},
                                            {"qjz_ip_address", "10.0.0.7"},
                                            {"QJZ_BASESTATION_ID", "$(touch owned); echo \"x\""},
                                            {"QJZ_SHELL", "dropped"},
                                            {"LD_PRELOAD", "/tmp/dropped.so"},
                                            {"QJZ BAD", "dropped"},
                                            {"QJZ=EVIL", "dropped"}};
    for (ArgumentsCase const& test : cases)
    {
        // Without this, a run that wrote nothing could pass on the file of the case before.
        QFile::remove(recorder + ".out");
        EXPECT_EQ(RunToEnd(test.command, false, context), 0);
        QStringList expected = test.recorded;
        expected << "env:QJZ_BASESTATION_ID=$(touch owned); echo \"x\"" << "env:QJZ_IMEI=356938035643809"
                 << "env:QJZ_IP_ADDRESS=10.0.0.7" << "cwd:" + GetRoot();
        EXPECT_EQ(ReadLines(recorder + ".out"), expected) << qPrintable(test.command);
    }
    // Both the command and a context value hold a touch of this name; had a shell expanded either,
    // the file would lie in the working directory.
    EXPECT_FALSE(QFileInfo::exists(GetRoot() + "/owned"));
    QString const logged = log_.ReadAll();
    for (char const* name : {"QJZ_SHELL", "LD_PRELOAD", "QJZ BAD", "QJZ=EVIL"})
        EXPECT_TRUE(logged.contains(QString("WARN  TroubleshootHelper: the context name '%1' is not one of the "
                                            "context's: dropped")
                                        .arg(name)))
            << name;
    // Identities never reach the log.
    EXPECT_FALSE(logged.contains("356938035643809"));
}

// A root action's context goes on the runner's input, never on pkexec's
// command line, where any user reads it while the password is asked for.
TEST_F(TroubleshootHelperTest, ARootActionGoesThroughPkexecToTheRunnerWithTheContextOnItsInput)
{
    // Prepare fills in the program, arguments and input without starting anything, so a directory
    // that need not exist will do here.
    TroubleshootHelper::Invocation invocation;
    ASSERT_TRUE(TroubleshootHelper::Prepare("/bin/cat \"/etc/a b\"", true,
                                            {{"QJZ_IMSI", "250011234567890"}, {"qjz_iccid", "8970101"}}, "/data",
                                            &invocation));
    QString const runner = System::RuntimePaths::GetInstallDirectory() + "/FixAssistRootRunner";
    EXPECT_EQ(invocation.program, System::RuntimePaths::GetPkexecPath());
    // The "--" divides the runner's own options from the command, so arguments of the command that
    // start with a dash stay its own.
    EXPECT_EQ(invocation.arguments, QStringList({runner, "--directory", "/data", "--", "/bin/cat", "/etc/a b"}));
    // Entries are sorted by their capitalized names: the map itself would put "QJZ_IMSI" before
    // "qjz_iccid". Each ends in a zero byte, which no environment value can contain, so values may
    // hold blanks or line breaks.
    EXPECT_EQ(invocation.standardInput, QByteArray("QJZ_ICCID=8970101") + '\0' + "QJZ_IMSI=250011234567890" + '\0');

    // pkexec's stand-in under the test root records its command line and runs it, the real runner included.
    QString const pkexec = System::RuntimePaths::GetPkexecPath();
    ASSERT_TRUE(QDir().mkpath(QFileInfo(pkexec).path()));
    QFile stand(pkexec);
    ASSERT_TRUE(stand.open(QIODevice::WriteOnly));
    // exec puts the runner in the script's place with the same standard input, so the context
    // still reaches it and its exit code comes back as the run's.
    stand.write("#!/bin/sh\nfor a in \"$@\"; do echo \"arg:$a\"; done > \"$(dirname \"$0\")/pkexec.out\"\nexec \"$@\"\n");
    stand.close();
    stand.setPermissions(QFile::ReadOwner | QFile::ExeOwner);
    QString const recorder = WriteRecorder("recorder");
    EXPECT_EQ(RunToEnd(recorder + " -brief address", true,
                       {{"QJZ_IMEI", "356938035643809"}, {"LD_PRELOAD", "/tmp/dropped.so"}}),
              0);
    // Comparing the whole command line also proves that neither the context's name nor its value
    // stands on it.
    QStringList const commandLine = ReadLines(QFileInfo(pkexec).path() + "/pkexec.out");
    EXPECT_EQ(commandLine, QStringList({"arg:" + runner, "arg:--directory", "arg:" + GetRoot(), "arg:--",
                                        "arg:" + recorder, "arg:-brief", "arg:address"}));
    // The variable is in the program's environment though it was not on the command line, so it
    // came by way of the runner's input. LD_PRELOAD is gone, and the working directory is the one
    // given by --directory.
    EXPECT_EQ(ReadLines(recorder + ".out"),
              QStringList({"arg:-brief", "arg:address", "env:QJZ_IMEI=356938035643809", "cwd:" + GetRoot()}));
}

TEST_F(TroubleshootHelperTest, CommandsThatCannotStartOrOverrunAreLogged)
{
    // Called directly because RunToEnd expects true and then waits for an end; a blank command is
    // refused at once.
    EXPECT_FALSE(helper_.RunCmd("   ", false, {}, GetRoot()));
    EXPECT_TRUE(log_.ReadAll().contains("ERROR TroubleshootHelper: the command '   ' names no program"));

    EXPECT_EQ(RunToEnd("/nonexistent/program --x", false), -1);
    EXPECT_TRUE(log_.ReadAll().contains("ERROR TroubleshootHelper: cannot start '/nonexistent/program'"));

    // helper_ exists already and has run a command, so the limit has to be read after its
    // construction for this to take effect.
    System::Settings::SetGlobalDword("FixAssistCommandTimeLimitSeconds", 1);
    EXPECT_EQ(RunToEnd("sleep 600", false), -1);
    EXPECT_TRUE(log_.ReadAll().contains("ERROR TroubleshootHelper: 'sleep' ran longer than 1 s and is ended"));
    // Failed and overrun commands must both leave the count, not just those that end by
    // themselves.
    EXPECT_EQ(helper_.GetRunningCount(), 0);
}

TEST_F(TroubleshootHelperTest, ARunStillGoingAtQuitIsEnded)
{
    qint64 pid = 0;
    {
        // A helper of its own, because the end of this block, where it is destroyed, plays the
        // part of quitting.
        TroubleshootHelper helper;
        ASSERT_TRUE(helper.RunCmd("sleep 600", false, {}, GetRoot()));
        ASSERT_TRUE(RunUntil([&] {
            // The processes are children of the helper, and processId is 0 until one has started,
            // so the wait ends with a real pid.
            QList<QProcess*> runs = helper.findChildren<QProcess*>();
            pid = runs.isEmpty() ? 0 : runs.first()->processId();
            return pid > 0;
        }));
    }
    // A process that was killed but not waited for would still have its entry under /proc, so this
    // also shows that the helper collected it.
    EXPECT_FALSE(QFileInfo::exists(QString("/proc/%1/cmdline").arg(pid)));
    EXPECT_TRUE(log_.ReadAll().contains("WARN  TroubleshootHelper: 'sleep' is still running at quit and is ended"));
}

} // namespace
} // namespace Testing
} // namespace Zorv
