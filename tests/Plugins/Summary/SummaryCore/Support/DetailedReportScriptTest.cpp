// The detailed-report script as the report run starts it: the real script
// with the real bash and network tools on the loopback, and small stand-in
// interpreters for the ways a run can go wrong.
#include "Basis/System/RuntimePaths.h"
#include "Plugins/Summary/SummaryCore/Support/DetailedReportScript.h"
#include "Plugins/Summary/SummaryFrame/Localization/SummaryResourceManager.h"
#include "tests/Plugins/Summary/SummaryCore/Support/ReportTestTools.h"
#include "tests/support/LogCapture.h"
#include "tests/support/RunUntil.h"
#include "tests/support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <thread>

using namespace Zorv;
using Zorv::Support::DetailedReportScript;
using Zorv::Testing::ModeOf;
using Zorv::Testing::ReadTestFile;
using Zorv::Testing::WriteTestFile;

namespace {

QString const Loopback = "127.0.0.1";

class DetailedReportScriptTest : public testing::Test
{
protected:
    DetailedReportScriptTest()
    {
        QDir().mkpath(System::RuntimePaths::GetUserDataDirectory());
        folder_.reset(new QTemporaryDir(System::RuntimePaths::GetUserDataDirectory() + "/report-XXXXXX"));
    }

    QString Folder() const { return folder_->path(); }

    DetailedReportScript::Options Loopbacks(int timeLimit = 120000) const
    {
        DetailedReportScript::Options options;
        options.operatorHost = Loopback;
        options.referenceHost = Loopback;
        options.timeLimitMilliseconds = timeLimit;
        return options;
    }

    // In its own folder, beside the report's.
    QString Interpreter(QString const& name, QByteArray const& body) const
    {
        return Testing::WriteInterpreter(tools_.path(), name, body);
    }

    static QString RealScript()
    {
        Localization::SummaryResourceManager resources(Localization::LANGUAGE_English);
        return resources.DetailedReportFileContent();
    }

    std::unique_ptr<QTemporaryDir> folder_;
    QTemporaryDir tools_;
    Testing::LogCapture log_;
};

TEST_F(DetailedReportScriptTest, TheRealScriptRunsItsTwelveChecksInOrderWithoutTheProxyPassword)
{
    QByteArray const savedProxy = qgetenv("http_proxy");
    qputenv("http_proxy", "http://user:secret@proxy.invalid:3128/");
    DetailedReportScript script(Folder(), Loopbacks());
    QString const output = script.Run(RealScript(), 3);
    qputenv("http_proxy", savedProxy);

    QStringList const expected = {"proxy variables",
                                  "ping -c 2 -s 1472 -M do -w 1 127.0.0.1",
                                  "ping -c 4 -s 32 127.0.0.1",
                                  "ping -c 10 -s 1372 -M do -w 4 127.0.0.1",
                                  "tracepath -n -m 20 127.0.0.1",
                                  "tracepath -n -m 20 127.0.0.1",
                                  "resolvectl status, else /etc/resolv.conf",
                                  "getent ahosts 127.0.0.1",
                                  "getent ahosts 127.0.0.1",
                                  "uname -a, /etc/os-release, lsusb",
                                  "ip address show",
                                  "ip route show, ip -6 route show"};
    QString const stars(55, '*');
    QString const line = QRegularExpression::escape(stars);
    QRegularExpression const header("\n" + line + "\n\\*\\* (\\d+)\\. command: ([^\n]*)\n" + line + "\n\n");
    QStringList commands;
    for (auto match = header.globalMatch(output); match.hasNext();)
    {
        auto const found = match.next();
        EXPECT_EQ(found.captured(1).toInt(), commands.size() + 1);
        commands << found.captured(2);
    }
    EXPECT_EQ(commands, expected);
    EXPECT_TRUE(output.startsWith("\n" + stars)) << qPrintable(output.left(200));
    EXPECT_TRUE(output.contains("http_proxy=http://***@proxy.invalid:3128/")) << qPrintable(output.left(400));
    EXPECT_FALSE(output.contains("secret"));
    EXPECT_TRUE(output.contains("bytes from 127.0.0.1")) << "the pings reached the loopback";
    EXPECT_TRUE(output.contains("inet 127.0.0.1/8")) << "ip address show";
    EXPECT_EQ(output.toLocal8Bit(), ReadTestFile(script.OutputPath(3)));
    EXPECT_FALSE(log_.ReadAll().contains("secret"));
}

TEST_F(DetailedReportScriptTest, WhatTheScriptMakesIsOnlyTheUsersWhileItRuns)
{
    // The usual desktop umask, which would leave the files readable by all.
    mode_t const previous = ::umask(S_IWGRP | S_IWOTH);
    DetailedReportScript script(Folder(), Loopbacks());
    QString const output = script.Run("echo first > \"$1\"\n"
                                      "mkdir made\n"
                                      "echo inner > made/file\n"
                                      "stat -c '%a %n' \"$1\" made made/file . >> \"$1\"\n",
                                      0);
    ::umask(previous);
    EXPECT_EQ(output, "first\n600 " + script.OutputPath(0) + "\n700 made\n600 made/file\n700 .\n");
    EXPECT_EQ(ModeOf(Folder()), 0700u);
}

TEST_F(DetailedReportScriptTest, TheInterpreterReadsTheScriptOnItsInputAndTakesOnlyHostNames)
{
    QString const record = tools_.path() + "/record";
    QString const interpreter = Interpreter(
        "record", "printf '%s\\n' \"$@\" > " + record.toUtf8() + ".arguments\ncat > " + record.toUtf8() + ".input\n");
    DetailedReportScript::Options options = Loopbacks();
    options.interpreter = interpreter;
    options.operatorHost = "ops.example-operator.ru";
    options.referenceHost = "$(touch pwned); -x";
    QString const text = QString::fromUtf8("echo 'Проверка'\n").repeated(5000);
    DetailedReportScript script(Folder(), options);
    script.Run(text, 7);

    EXPECT_EQ(ReadTestFile(record + ".arguments"),
              "-s\n--\n" + script.OutputPath(7).toUtf8() + "\nops.example-operator.ru\n\n");
    EXPECT_EQ(ReadTestFile(record + ".input"), text.toUtf8());
    EXPECT_TRUE(log_.ReadAll().contains("the reference host is not a host name"));
}

struct FailingRun
{
    char const* name;
    QByteArray interpreter; // empty: a path where nothing stands
    int timeLimit;
    char const* logged;
};

void PrintTo(FailingRun const& run, std::ostream* out)
{
    *out << run.name;
}

class DetailedReportScriptFailureTest : public DetailedReportScriptTest,
                                        public testing::WithParamInterface<FailingRun>
{
};

TEST_P(DetailedReportScriptFailureTest, GivesNoOutputNotEvenAnEarlierRunsFile)
{
    FailingRun const run = GetParam();
    DetailedReportScript::Options options = Loopbacks(run.timeLimit);
    options.interpreter = run.interpreter.isEmpty() ? tools_.path() + "/missing-bash"
                                                    : Interpreter(run.name, run.interpreter);
    DetailedReportScript script(Folder(), options);
    ASSERT_TRUE(WriteTestFile(script.OutputPath(4), "an earlier run's output\n"));

    EXPECT_TRUE(script.Run("echo new > \"$1\"\n", 4).isNull());
    EXPECT_FALSE(QFile::exists(script.OutputPath(4)));
    EXPECT_TRUE(log_.ReadAll().contains(run.logged)) << qPrintable(log_.ReadAll());
}

INSTANTIATE_TEST_SUITE_P(
    Runs, DetailedReportScriptFailureTest,
    testing::Values(FailingRun{"Missing", "", 120000, "did not start"},
                    FailingRun{"Crashing", "cat > /dev/null\nkill -SEGV $$\n", 120000, "the script crashed"},
                    FailingRun{"Sleeping", "exec sleep 600\n", 200, "stopped at its time limit"},
                    FailingRun{"OutputRemoved", "cat > /dev/null\n", 120000, "output cannot be read"}),
    [](testing::TestParamInfo<FailingRun> const& info) { return std::string(info.param.name); });

TEST_F(DetailedReportScriptTest, CancelKillsARunningScriptAndStopsAnyLaterOne)
{
    QString const started = tools_.path() + "/started";
    DetailedReportScript::Options options = Loopbacks();
    options.interpreter = Interpreter("sleeping", "touch " + started.toUtf8() + "\nexec sleep 600\n");
    DetailedReportScript script(Folder(), options);
    QString output = "not run";
    std::thread run([&] { output = script.Run("true\n", 1); });
    EXPECT_TRUE(Testing::RunUntil([&] { return QFile::exists(started); }));
    script.Cancel();
    run.join();
    EXPECT_TRUE(output.isNull());
    EXPECT_TRUE(log_.ReadAll().contains("the script was cancelled"));

    QFile::remove(started);
    EXPECT_TRUE(script.Run("true\n", 2).isNull());
    EXPECT_FALSE(QFile::exists(started)) << "a cancelled run starts nothing";
}

TEST(DetailedReportScriptHostTest, AcceptsHostNamesAndDottedAddressesOnly)
{
    for (char const* host : {"localhost", "127.0.0.1", "www.velanta.invalid", "a-b.c9.RU", "x"})
        EXPECT_TRUE(DetailedReportScript::IsHostName(host)) << host;
    for (char const* host : {"", "-x", "a..b", ".a", "a.", "a b", "a;b", "$(id)", "a-.b", "host:80", "a/b", "ä.ru"})
        EXPECT_FALSE(DetailedReportScript::IsHostName(host)) << host;
    EXPECT_TRUE(DetailedReportScript::IsHostName(QString(63, 'a') + "." + QString(63, 'b')));
    EXPECT_FALSE(DetailedReportScript::IsHostName(QString(64, 'a') + ".ru"));
    EXPECT_FALSE(DetailedReportScript::IsHostName((QString(63, 'a') + ".").repeated(4) + "ru"));
}

} // namespace
