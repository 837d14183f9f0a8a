#include "Basis/System/DetachedProgram.h"

#include "tests/support/RunUntil.h"
#include "tests/support/TestFiles.h"
#include "tests/support/TestRoot.h"

#include <QFile>
#include <chrono>
#include <csignal>
#include <future>
#include <sys/wait.h>
#include <gtest/gtest.h>
#include <pthread.h>
#include <sys/stat.h>

namespace {

using Zorv::Testing::ReadTestFile;
using Zorv::Testing::RunUntil;
using Zorv::Testing::TestRoot;

// The service's own program runs on by itself: its own session, no signal
// blocked though the caller blocks SIGTERM, input from /dev/null, and no zombie
// left once it ends.
TEST(DetachedProgramTest, TheProgramRunsInItsOwnSessionUnblockedAndIsReaped)
{
    TestRoot root;
    QString const report = root.GetPath() + "/report";
    sigset_t terminate;
    sigemptyset(&terminate);
    sigaddset(&terminate, SIGTERM);
    sigset_t previous;
    pthread_sigmask(SIG_BLOCK, &terminate, &previous);
    bool const started = Zorv::System::StartDetachedProgram(
        "/bin/sh",
        {"-c",
         // The mask is read by the shell itself, before it forks: a shell
         // waiting for a child blocks every signal, so a child reading the
         // shell's status would see that mask, not the one it started with.
         "{ while read -r key value; do [ \"$key\" = SigBlk: ] && mask=\"$key $value\"; done < /proc/$$/status;"
         " echo $$; cut -d' ' -f6 /proc/$$/stat; echo \"$mask\";"
         " readlink /proc/$$/fd/0; } > \"$0.part\" && mv \"$0.part\" \"$0\"",
         report});
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    ASSERT_TRUE(started);
    ASSERT_TRUE(RunUntil([&] { return QFile::exists(report); }));
    QStringList const lines = QString::fromLatin1(ReadTestFile(report)).split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 4) << lines.join('|').toStdString();
    EXPECT_EQ(lines.at(1), lines.at(0)) << "the session is the program's own";
    EXPECT_EQ(lines.at(2).simplified(), "SigBlk: 0000000000000000");
    EXPECT_EQ(lines.at(3), "/dev/null");
    QByteArray const proc = "/proc/" + lines.at(0).toLatin1();
    struct stat info;
    EXPECT_TRUE(RunUntil([&] { return ::stat(proc.constData(), &info) != 0; })) << "left as a zombie";
}

TEST(DetachedProgramTest, AProgramThatCannotStartIsReported)
{
    EXPECT_FALSE(Zorv::System::StartDetachedProgram("/nonexistent/program", {}));
}

// A program that runs past its time limit (a hanging systemctl below it) is
// ended with what it started, and its end is handed on as a SIGKILL.
TEST(DetachedProgramTest, AProgramPastItsTimeLimitIsEndedWithItsGroup)
{
    TestRoot root;
    QString const child = root.GetPath() + "/child";
    std::promise<int> ended;
    ASSERT_TRUE(Zorv::System::StartDetachedProgram(
        "/bin/sh", {"-c", "sleep 1000 & echo $! > \"$0.part\" && mv \"$0.part\" \"$0\"; wait", child},
        [&ended](int status) { ended.set_value(status); }, std::chrono::milliseconds(200)));
    std::future<int> status = ended.get_future();
    ASSERT_EQ(status.wait_for(std::chrono::minutes(1)), std::future_status::ready);
    int const waitStatus = status.get();
    EXPECT_TRUE(WIFSIGNALED(waitStatus) && WTERMSIG(waitStatus) == SIGKILL) << waitStatus;
    ASSERT_TRUE(QFile::exists(child));
    QByteArray const proc = "/proc/" + ReadTestFile(child).trimmed() + "/stat";
    // Gone, or a zombie until its new parent reaps it.
    EXPECT_TRUE(RunUntil([&] {
        QByteArray const stat = ReadTestFile(QString::fromLatin1(proc));
        return stat.isEmpty() || stat.mid(stat.lastIndexOf(')') + 2, 1) == "Z";
    }));
}

} // namespace
