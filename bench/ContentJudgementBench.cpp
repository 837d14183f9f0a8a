// The start's judgement of one usage folder filled past the entries it reads,
// while a stranger runs many processes: beyond those entries it looks up the
// running programs' own mark names and reads the open files of the processes
// that run an installed program. The argument is the stranger's processes
// (uid 65534, each waiting on a pipe); run as root, which may start them.
// HeldMarksRead is the open files' part alone; FolderOfTheStrangersMarks
// the whole judgement of a folder the stranger filled with its own marks.
#include "Basis/System/ContentDirectory.h"
#include "Basis/System/Process.h"
#include "Service/ServiceSettings.h"
#include "Service/Update/Private/ContentMarks.h"
#include "Service/Update/Private/HeldMarks.h"
#include "bench/BenchProcess.h"

#include <benchmark/benchmark.h>
#include <QDir>
#include <csignal>
#include <fcntl.h>
#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace Zorv;

namespace {

QString const CONTENT_NAME = "Content.00000001";

// The stranger's processes, which end once the pipe's writing end closes.
class StrangersProcesses
{
public:
    explicit StrangersProcesses(int count)
    {
        int ends[2];
        if (::pipe(ends) != 0)
            return;
        for (int i = 0; i < count; ++i)
        {
            pid_t const pid = ::fork();
            if (pid == 0)
            {
                char byte;
                ::close(ends[1]);
                bool const dropped = ::setgroups(0, nullptr) == 0 && ::setgid(65534) == 0 && ::setuid(65534) == 0;
                ::_exit(dropped && ::read(ends[0], &byte, 1) >= 0 ? 0 : 1);
            }
            if (pid > 0)
                pids_.append(pid);
        }
        ::close(ends[0]);
        writer_ = ends[1];
    }
    ~StrangersProcesses()
    {
        if (writer_ >= 0)
            ::close(writer_);
        for (pid_t const pid : pids_)
            ::waitpid(pid, nullptr, 0);
    }
    StrangersProcesses(StrangersProcesses const&) = delete;
    StrangersProcesses& operator=(StrangersProcesses const&) = delete;

    int GetCount() const { return pids_.size(); }
    QList<pid_t> const& GetPids() const { return pids_; }

private:
    QList<pid_t> pids_;
    int writer_ = -1;
};

void EnsureUsageFolder()
{
    Bench::EnsureApplication("ContentJudgementBench");
    Bench::EnsureRoot();
    ServiceSettings::InitializeSettings();
    QString const usage = System::ContentDirectory::GetUsageDirectory(CONTENT_NAME);
    System::ContentDirectory::CreateUsageDirectory(usage);
    // One entry beyond the none judged: the mark of an ended process.
    QFile mark(usage + "/Agent_4194305");
    mark.open(QIODevice::WriteOnly);
}

void ContentJudgementBench_BeyondTheJudgedEntries(benchmark::State& state)
{
    EnsureUsageFolder();
    StrangersProcesses const strangers(static_cast<int>(state.range(0)));
    if (strangers.GetCount() != state.range(0))
        state.SkipWithError("the stranger's processes could not all be started");
    for (auto _ : state)
    {
        Update::Private::ContentMarks const marks({CONTENT_NAME}, System::Process::GetProcesses(), {}, 0);
        benchmark::DoNotOptimize(marks.IsKept(CONTENT_NAME));
    }
}

void ContentJudgementBench_HeldMarksRead(benchmark::State& state)
{
    EnsureUsageFolder();
    StrangersProcesses const strangers(static_cast<int>(state.range(0)));
    if (strangers.GetCount() != state.range(0))
        state.SkipWithError("the stranger's processes could not all be started");
    QList<uint32_t> const processes = System::Process::GetProcesses();
    QSet<uint32_t> const running(processes.begin(), processes.end());
    for (auto _ : state)
    {
        Update::Private::HeldMarks held;
        benchmark::DoNotOptimize(held.Read(running, Update::Private::InstalledPrograms(), {}));
    }
}

// The whole judgement of a folder holding the judged entries and more, each
// the stranger's own file named after one of its processes, as a start meets
// it: each such name costs the full look at its process.
void ContentJudgementBench_FolderOfTheStrangersMarks(benchmark::State& state)
{
    EnsureUsageFolder();
    StrangersProcesses const strangers(static_cast<int>(state.range(0)));
    if (strangers.GetCount() != state.range(0) || strangers.GetCount() == 0)
        state.SkipWithError("the stranger's processes could not all be started");
    QString const usage = System::ContentDirectory::GetUsageDirectory(CONTENT_NAME);
    int const names = Update::Private::ContentMarks::MAXIMUM_JUDGED_ENTRIES + 1000;
    for (int i = 0; i < names && strangers.GetCount() > 0; ++i)
    {
        QString const pid = QString::number(strangers.GetPids().at(i % strangers.GetCount()));
        QByteArray const name = QFile::encodeName(usage + "/Agent_" + pid + System::ContentDirectory::RandomSuffix());
        int const fd = ::open(name.constData(), O_WRONLY | O_CREAT, 0644);
        if (fd < 0 || ::fchown(fd, 65534, 65534) != 0)
            state.SkipWithError("the stranger's names could not be made");
        ::close(fd);
    }
    for (auto _ : state)
    {
        Update::Private::ContentMarks const marks({CONTENT_NAME}, System::Process::GetProcesses());
        benchmark::DoNotOptimize(marks.IsKept(CONTENT_NAME));
    }
    QDir(usage).removeRecursively();
}

} // namespace

BENCHMARK(ContentJudgementBench_BeyondTheJudgedEntries)
    ->Arg(0)
    ->Arg(1000)
    ->Arg(4000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(ContentJudgementBench_HeldMarksRead)
    ->Arg(0)
    ->Arg(1000)
    ->Arg(4000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(ContentJudgementBench_FolderOfTheStrangersMarks)
    ->Arg(1000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);
