// The root runner as pkexec starts it: the context on its input, the command
// after "--". Whatever else comes on its input runs nothing; the command is
// found through the fixed PATH or its own path alone and gets the context and
// that PATH alone.
#include "FixAssist/RootRunner/RunnerProgram.h"
#include "tests/support/TestFiles.h"
#include "tests/support/TestRoot.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <gtest/gtest.h>

namespace Zorv {
namespace Testing {
namespace {

// Runs the built runner as a child process, once per case, and judges it from outside by exit
// code, printed text and files left behind. Records builds the input; RunRunner feeds it, closes
// it and gathers the result into a RunnerRun. Exit code 2 answers wrong arguments and 126 a
// refused context or command; 0 means that the command succeeded or help was given. Where a test
// must show that nothing ran, the command is one that would leave a mark file. The drip test
// drives QProcess itself, because RunRunner closes the input at once.
struct RunnerRun
{
    // -1000 when the runner crashed or did not end within 60 seconds; real exit codes are not
    // negative.
    int exitCode;
    QString output;
    QString errors;
};

// Each record ended by its NUL byte.
QByteArray Records(QList<QByteArray> const& records)
{
    QByteArray input;
    for (QByteArray const& record : records)
        input += record + '\0';
    return input;
}

RunnerRun RunRunner(QStringList const& arguments, QByteArray const& input,
                    QProcessEnvironment const& environment = QProcessEnvironment::systemEnvironment())
{
    QProcess runner;
    runner.setProcessEnvironment(environment);
    runner.start(GetBuildBinaryDirectory() + "/FixAssistRootRunner", arguments);
    runner.write(input);
    // Closing sends the end of input that the runner waits for; left open, it would wait until its
    // own deadline of 10 seconds and refuse.
    runner.closeWriteChannel();
    bool const ended = runner.waitForFinished(60000);
    return {ended && runner.exitStatus() == QProcess::NormalExit ? runner.exitCode() : -1000,
            QString::fromUtf8(runner.readAllStandardOutput()), QString::fromUtf8(runner.readAllStandardError())};
}

TEST(FixAssistRootRunnerTest, TheContextFromItsInputReachesTheCommandInTheFolder)
{
    TestRoot root;
    QString const printed = root.GetPath() + "/printed";
    // sh takes the "x" after its script as $0. The redirection to a bare "printed" lands in the
    // test root only if the runner made that the working folder. "a=b c" shows that a name ends at
    // the first equals sign, and the last record that a value may be empty.
    RunnerRun const run = RunRunner(
        {"--directory", root.GetPath(), "--", "/bin/sh", "-c",
         "{ pwd; echo \"$QJZ_IMEI|$QJZ_IP_ADDRESS|$QJZ_BASESTATION_ID|$QJZ_MAC_ADDRESS\"; cat; } > printed", "x"},
        Records({"QJZ_IMEI=356938035643809", "QJZ_IP_ADDRESS=10.0.0.7", "QJZ_BASESTATION_ID=a=b c",
                 "QJZ_MAC_ADDRESS="}));
    EXPECT_EQ(run.exitCode, 0) << qPrintable(run.errors);
    QFile file(printed);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The command's own input is empty, not the context's.
    EXPECT_EQ(QString::fromUtf8(file.readAll()), root.GetPath() + "\n356938035643809|10.0.0.7|a=b c|\n");
}

TEST(FixAssistRootRunnerTest, AnythingButTheSixNamesInFullRecordsRunsNothing)
{
    TestRoot root;
    QString const mark = root.GetPath() + "/ran";
    QStringList const command{"--", "/bin/touch", mark};
    // The first case has a good record before the bad one: one bad name refuses the whole context.
    // The 9000 digits make a record of 9010 bytes with its name, equals sign and NUL, over the
    // limit of 8192.
    struct Case
    {
        char const* what;
        QByteArray input;
        int exitCode;
        QString error;
    } const cases[] = {
        {"LD_PRELOAD", Records({"QJZ_IMEI=1", "LD_PRELOAD=/tmp/x.so"}), 126,
         "refused the context name 'LD_PRELOAD'"},
        {"PATH", Records({"PATH=/tmp"}), 126, "refused the context name 'PATH'"},
        {"a lower-case name", Records({"qjz_imei=1"}), 126, "refused the context name 'qjz_imei'"},
        {"no equals sign", Records({"QJZ_IMEI"}), 126, "refused the context name 'QJZ_IMEI'"},
        {"a record without its NUL", QByteArray("QJZ_IMEI=1"), 126, "does not end with a NUL byte"},
        {"more than 8 KiB", Records({"QJZ_IMEI=" + QByteArray(9000, '1')}), 126,
         "no complete context of at most 8192 bytes"},
    };
    for (Case const& c : cases)
    {
        SCOPED_TRACE(c.what);
        RunnerRun const run = RunRunner(command, c.input);
        EXPECT_EQ(run.exitCode, c.exitCode);
        EXPECT_TRUE(run.errors.contains(c.error)) << qPrintable(run.errors);
        EXPECT_FALSE(QFile::exists(mark));
    }
    // No bytes at all are a complete context of no records. This run also shows that the command
    // does leave its mark when it is let through, without which the checks above would prove
    // little.
    RunnerRun const empty = RunRunner(command, QByteArray());
    EXPECT_EQ(empty.exitCode, 0) << qPrintable(empty.errors);
    EXPECT_TRUE(QFile::exists(mark));
}

TEST(FixAssistRootRunnerTest, TheCommandGetsTheContextAndAFixedPathAlone)
{
    QProcessEnvironment caller = QProcessEnvironment::systemEnvironment();
    caller.insert("LD_PRELOAD", "/tmp/x.so");
    caller.insert("PATH", "/tmp/planted:" + caller.value("PATH"));
    // A name the context may hold, but from the wrong place: the runner takes context from its
    // input, not from the caller's environment.
    caller.insert("QJZ_IMSI", "from the caller");
    RunnerRun const run = RunRunner({"--", "/usr/bin/env"}, Records({"QJZ_IMEI=1"}), caller);
    EXPECT_EQ(run.exitCode, 0) << qPrintable(run.errors);
    QStringList lines = run.output.split('\n', Qt::SkipEmptyParts);
    lines.sort();
    // env prints in no fixed order, hence the sort. The whole list is compared, so a single
    // variable too many fails it.
    EXPECT_EQ(lines, QStringList({QString("PATH=") + RootRunner::RootPath, "QJZ_IMEI=1"}));
}

// A bare name is found through the fixed PATH alone, as a shell finds it, never
// in the caller's PATH or the folder; a path with a slash is taken from the
// folder; what is no executable with its own interpreter or binary runs nothing.
TEST(FixAssistRootRunnerTest, ABareNameRunsFromTheFixedPathAndAnyOtherOnlyAsAnExecutableOfItsOwnPath)
{
    TestRoot root;
    QString const folder = root.GetPath() + "/action";
    QString const planted = root.GetPath() + "/planted";
    QString const mark = root.GetPath() + "/ran";
    QByteArray const touch = "touch '" + mark.toUtf8() + "'\n";
    ASSERT_TRUE(QDir().mkpath(planted));
    struct File
    {
        QString path;
        QByteArray content;
        QFile::Permissions permissions;
    };
    QFile::Permissions const executable = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
    for (File const& file : {File{folder + "/fixMe", "#!/bin/sh\n" + touch, executable},
                             File{folder + "/noInterpreter", touch, executable},
                             File{folder + "/notExecutable", "#!/bin/sh\n" + touch, QFile::ReadOwner | QFile::WriteOwner},
                             File{planted + "/onThePath", "#!/bin/sh\n" + touch, executable}})
    {
        ASSERT_TRUE(WriteTestFile(file.path, file.content));
        ASSERT_TRUE(QFile::setPermissions(file.path, file.permissions));
    }
    ASSERT_TRUE(QDir().mkpath(folder + "/folder"));
    QProcessEnvironment caller = QProcessEnvironment::systemEnvironment();
    // Put in front, so a runner that used this PATH would find onThePath and leave the mark.
    caller.insert("PATH", planted + ":" + caller.value("PATH"));
    QString const notOnPath = QString("no such program in ") + RootRunner::RootPath;
    struct Case
    {
        QStringList command;
        int exitCode;
        QString error;
    } const cases[] = {
        {{"touch", mark}, 0, ""},
        {{"onThePath"}, 126, "refused to run onThePath: " + notOnPath},
        {{"fixMe"}, 126, "refused to run fixMe: " + notOnPath},
        {{"./noInterpreter"}, 126, "refused to run ./noInterpreter: neither an interpreter line nor a binary header"},
        {{"./notExecutable"}, 126, "refused to run ./notExecutable: not executable"},
        {{"./folder"}, 126, "refused to run ./folder: not a regular file"},
        {{"./fixMe"}, 0, ""},
        {{"../action/fixMe"}, 0, ""},
        {{folder + "/fixMe"}, 0, ""},
    };
    for (Case const& c : cases)
    {
        SCOPED_TRACE(qPrintable(c.command.first()));
        // A successful case leaves the mark, which would count against the next refusal.
        QFile::remove(mark);
        RunnerRun const run = RunRunner(QStringList{"--directory", folder, "--"} + c.command, QByteArray(), caller);
        EXPECT_EQ(run.exitCode, c.exitCode) << qPrintable(run.errors);
        EXPECT_TRUE(run.errors.contains(c.error)) << qPrintable(run.errors);
        EXPECT_EQ(QFile::exists(mark), c.exitCode == 0);
    }
}

// A context dripped faster than any one read's patience still ends at one deadline for the whole read.
TEST(FixAssistRootRunnerTest, ADrippedContextEndsAtTheDeadlineOfTheWholeRead)
{
    TestRoot root;
    QString const mark = root.GetPath() + "/ran";
    QProcess runner;
    runner.start(GetBuildBinaryDirectory() + "/FixAssistRootRunner", {"--", "/bin/touch", mark});
    ASSERT_TRUE(runner.waitForStarted());
    // A byte each half second keeps any single wait short; far more drips than
    // the deadline's seconds would take, and far fewer bytes than the cap.
    int const DripMilliseconds = 500;
    // 240 drips of half a second make 120 seconds, against a deadline of 10, and 240 bytes against
    // 8192. About 20 drips should be enough.
    int const MaxDrips = 240;
    bool ended = false;
    for (int drip = 0; drip < MaxDrips && !ended; ++drip)
    {
        runner.write("Q");
        runner.waitForBytesWritten(DripMilliseconds);
        // This wait is also the pause between two drips: it returns false after 500 ms while the
        // runner still runs.
        ended = runner.waitForFinished(DripMilliseconds);
    }
    ASSERT_TRUE(ended);
    EXPECT_EQ(runner.exitCode(), 126);
    EXPECT_TRUE(runner.readAllStandardError().contains("no complete context of at most 8192 bytes within 10000 ms"));
    EXPECT_FALSE(QFile::exists(mark));
}

TEST(FixAssistRootRunnerTest, OnlyTheCallersOptionsComeBeforeTheCommand)
{
    TestRoot root;
    QString const mark = root.GetPath() + "/mark";
    // sh takes the mark as $0. Its -c comes after "--", so the runner must leave it alone.
    QStringList const command{"--", "/bin/sh", "-c", "touch \"$0\"", mark};
    for (QStringList const& options : {QStringList{"--no-such-option"}, QStringList{"-h2"},
                                       QStringList{"--directory", root.GetPath(), "--force"},
                                       QStringList{"--directory=" + root.GetPath()}})
    {
        RunnerRun const run = RunRunner(options + command, Records({"QJZ_IMEI=1"}));
        EXPECT_EQ(run.exitCode, 2) << qPrintable(options.join(' '));
        EXPECT_EQ(run.errors.count('\n'), 1) << qPrintable(run.errors);
        // The last option of each set is the one refused: "--force" after a valid --directory, and
        // "--directory=" with its folder as a whole, since the folder must be a separate word.
        EXPECT_TRUE(run.errors.contains("unknown option " + options.last())) << qPrintable(run.errors);
        EXPECT_FALSE(QFile::exists(mark)) << qPrintable(options.join(' '));
    }
    // As FixAssist calls it, and without the folder: the command's own options are its.
    for (QStringList const& options : {QStringList{"--directory", root.GetPath()}, QStringList()})
    {
        RunnerRun const run = RunRunner(options + command, Records({"QJZ_IMEI=1"}));
        EXPECT_EQ(run.exitCode, 0) << qPrintable(run.errors);
        // remove succeeds only if the file was there, so this checks the run and clears the mark
        // for the next round.
        EXPECT_TRUE(QFile::remove(mark)) << qPrintable(options.join(' '));
    }
}

TEST(FixAssistRootRunnerTest, HelpAndAMissingCommandAreAnswered)
{
    RunnerRun const help = RunRunner({"--help"}, QByteArray());
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_TRUE(help.output.startsWith("usage: FixAssistRootRunner [--directory FOLDER] -- PROGRAM"))
        << qPrintable(help.output);
    for (QStringList const& arguments : {QStringList(), QStringList{"/bin/true"}, QStringList{"--"},
                                         QStringList{"--directory", "/tmp"}})
    {
        RunnerRun const run = RunRunner(arguments, QByteArray());
        EXPECT_EQ(run.exitCode, 2) << qPrintable(arguments.join(' '));
        // Help that was asked for goes to standard output with code 0; usage after a mistake goes
        // to the error output with code 2.
        EXPECT_TRUE(run.errors.startsWith("usage: ")) << qPrintable(run.errors);
    }
}

} // namespace
} // namespace Testing
} // namespace Zorv
