// Commands of repair actions: argument lists without a shell, the context in
// the environment, root through pkexec, a time limit, and an end at quit.
#include "Basis/System/RuntimePaths.h"
#include "FixAssist/Support/TroubleshootHelper.h"
#include "tests/FixAssist/FixAssistFixture.h"
#include "tests/support/RunUntil.h"

#include <QFileInfo>

namespace Zorv {
namespace Testing {
namespace {

using Support::TroubleshootHelper;

class TroubleshootHelperTest : public FixAssistFixture
{
protected:
    // A program that writes its arguments and its QJZ_ variables, one a line, to a file.
    QString WriteRecorder(QString const& name)
    {
        QString const path = GetRoot() + "/" + name;
        QFile script(path);
        EXPECT_TRUE(script.open(QIODevice::WriteOnly));
        script.write("#!/bin/sh\nout=\"$(dirname \"$0\")/" + name.toUtf8() +
                     ".out\"\nfor a in \"$@\"; do echo \"arg:$a\"; done > \"$out\"\n"
                     "env | grep '^QJZ_' | sort | sed 's/^/env:/' >> \"$out\"\npwd | sed 's/^/cwd:/' >> \"$out\"\n");
        script.close();
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return path;
    }

    static QStringList ReadLines(QString const& path)
    {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
    }

    // Runs and waits for the run's end; its exit code.
    int RunToEnd(QString const& command, bool runAsAdmin, QMap<QString, QString> const& context = {})
    {
        int code = -2;
        QObject::connect(&helper_, &TroubleshootHelper::RunEnded, [&](QString const&, int exitCode) { code = exitCode; });
        EXPECT_TRUE(helper_.RunCmd(command, runAsAdmin, context, GetRoot()));
        EXPECT_TRUE(RunUntil([&] { return code != -2; }));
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
    QList<ArgumentsCase> const cases = {
        {recorder + " plain two", {"arg:plain", "arg:two"}},
        {recorder + " \"with blanks\" 'single'", {"arg:with blanks", "arg:'single'"}},
        {recorder + " $(touch${IFS}owned) `id` ; reboot", {"arg:$(touch${IFS}owned)", "arg:`id`", "arg:;", "arg:reboot"}},
        {recorder + " a\"\"\"b", {"arg:a\"b"}}};
    QMap<QString, QString> const context = {{"QJZ_IMEI", "356938035643809"},
                                            {"qjz_ip_address", "10.0.0.7"},
                                            {"QJZ_SHELL", "$(touch owned); echo \"x\""},
                                            {"QJZ BAD", "dropped"},
                                            {"QJZ=EVIL", "dropped"}};
    for (ArgumentsCase const& test : cases)
    {
        QFile::remove(recorder + ".out");
        EXPECT_EQ(RunToEnd(test.command, false, context), 0);
        QStringList expected = test.recorded;
        expected << "env:QJZ_IMEI=356938035643809" << "env:QJZ_IP_ADDRESS=10.0.0.7"
                 << "env:QJZ_SHELL=$(touch owned); echo \"x\"" << "cwd:" + GetRoot();
        EXPECT_EQ(ReadLines(recorder + ".out"), expected) << qPrintable(test.command);
    }
    EXPECT_FALSE(QFileInfo::exists(GetRoot() + "/owned"));
    QString const logged = log_.ReadAll();
    EXPECT_TRUE(logged.contains("WARN  TroubleshootHelper: the context name 'QJZ BAD' is not a variable name: dropped"));
    EXPECT_TRUE(logged.contains("WARN  TroubleshootHelper: the context name 'QJZ=EVIL' is not a variable name"));
    // Identities never reach the log.
    EXPECT_FALSE(logged.contains("356938035643809"));
}

TEST_F(TroubleshootHelperTest, ARootActionGoesThroughPkexecWithTheContextAsEnvArguments)
{
    TroubleshootHelper::Invocation invocation;
    ASSERT_TRUE(TroubleshootHelper::Prepare("/bin/cat \"/etc/a b\"", true,
                                            {{"QJZ_IMSI", "250011234567890"}, {"qjz_iccid", "8970101"}}, "/data",
                                            &invocation));
    EXPECT_EQ(invocation.program, System::RuntimePaths::GetPkexecPath());
    EXPECT_EQ(invocation.arguments, QStringList({"/usr/bin/env", "-C", "/data", "QJZ_ICCID=8970101",
                                                 "QJZ_IMSI=250011234567890", "/bin/cat", "/etc/a b"}));

    // The recording stand-in of pkexec under the test root.
    QString const pkexec = System::RuntimePaths::GetPkexecPath();
    ASSERT_TRUE(QDir().mkpath(QFileInfo(pkexec).path()));
    ASSERT_TRUE(QFile::copy(WriteRecorder("pkexec-recorder"), pkexec));
    QFile(pkexec).setPermissions(QFile::ReadOwner | QFile::ExeOwner);
    EXPECT_EQ(RunToEnd("ip -brief address", true, {{"QJZ_IMEI", "1"}}), 0);
    EXPECT_EQ(ReadLines(QFileInfo(pkexec).path() + "/pkexec-recorder.out"),
              QStringList({"arg:/usr/bin/env", "arg:-C", "arg:" + GetRoot(), "arg:QJZ_IMEI=1", "arg:ip", "arg:-brief",
                           "arg:address", "cwd:" + GetRoot()}));
}

TEST_F(TroubleshootHelperTest, CommandsThatCannotStartOrOverrunAreLogged)
{
    EXPECT_FALSE(helper_.RunCmd("   ", false, {}, GetRoot()));
    EXPECT_TRUE(log_.ReadAll().contains("ERROR TroubleshootHelper: the command '   ' names no program"));

    EXPECT_EQ(RunToEnd("/nonexistent/program --x", false), -1);
    EXPECT_TRUE(log_.ReadAll().contains("ERROR TroubleshootHelper: cannot start '/nonexistent/program'"));

    System::Settings::SetGlobalDword("FixAssistCommandTimeLimitSeconds", 1);
    EXPECT_EQ(RunToEnd("sleep 600", false), -1);
    EXPECT_TRUE(log_.ReadAll().contains("ERROR TroubleshootHelper: 'sleep' ran longer than 1 s and is ended"));
    EXPECT_EQ(helper_.GetRunningCount(), 0);
}

TEST_F(TroubleshootHelperTest, ARunStillGoingAtQuitIsEnded)
{
    qint64 pid = 0;
    {
        TroubleshootHelper helper;
        ASSERT_TRUE(helper.RunCmd("sleep 600", false, {}, GetRoot()));
        ASSERT_TRUE(RunUntil([&] {
            QList<QProcess*> runs = helper.findChildren<QProcess*>();
            pid = runs.isEmpty() ? 0 : runs.first()->processId();
            return pid > 0;
        }));
    }
    EXPECT_FALSE(QFileInfo::exists(QString("/proc/%1/cmdline").arg(pid)));
    EXPECT_TRUE(log_.ReadAll().contains("WARN  TroubleshootHelper: 'sleep' is still running at quit and is ended"));
}

} // namespace
} // namespace Testing
} // namespace Zorv
