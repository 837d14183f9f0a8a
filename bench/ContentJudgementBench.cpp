// The start's judgement of the usage folders while a stranger runs many
// processes: it looks up the running programs' own mark names and reads the
// open files of the processes that run an installed program. The argument is
// the stranger's processes (uid 65534, each waiting on a pipe); run as root,
// which may start them. HeldMarksRead is the open files' part alone;
// FolderOfTheStrangersMarks the whole judgement of a folder the stranger
// filled with its own marks; CleanUpHoldsTheLock the start's whole clean-up
// under the content lock, of N folders each filled with M such names.
#include "Basis/System/ContentDirectory.h"
#include "Basis/System/Process.h"
#include "Service/ServiceSettings.h"
#include "Service/Update/Private/ContentMarks.h"
#include "Service/Update/Private/HeldMarks.h"
#include "Service/Update/Private/ProcessFacts.h"
#include "Service/Update/UpdatesManager.h"
#include "bench/BenchProcess.h"
#include "tests/support/SleepingProcesses.h"

#include <benchmark/benchmark.h>
#include <QDir>
#include <fcntl.h>
#include <unistd.h>

using namespace Zorv;

namespace {

QString const CONTENT_NAME = "Content.00000001";

// The names of the stranger's flood in a folder: as many as a stranger writes
// in two seconds, more than a start goes through.
int const FLOOD_NAMES = 101000;

// The stranger's processes while the clean-up of a flood runs: a thousand.
int const FLOOD_PROCESSES = 1000;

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

// Empty files of uid 65534 in the folder, "Agent_<pid>.<random>" naming the
// pids in turn; false when one could not be made.
bool FillWithStrangersNames(QString const& usage, int names, QList<pid_t> const& pids)
{
    for (int i = 0; i < names; ++i)
    {
        QString const pid = QString::number(pids.at(i % pids.size()));
        QByteArray const name = QFile::encodeName(usage + "/Agent_" + pid + System::ContentDirectory::RandomSuffix());
        int const fd = ::open(name.constData(), O_WRONLY | O_CREAT, 0644);
        bool const made = fd >= 0 && ::fchown(fd, 65534, 65534) == 0;
        ::close(fd);
        if (!made)
            return false;
    }
    return true;
}

// A start's judgement of the one folder, with what it reads of the processes.
bool IsKept()
{
    Update::Private::ProcessFacts processes;
    return Update::Private::ContentMarks({CONTENT_NAME}, processes, {}, true).IsKept(CONTENT_NAME);
}

void ContentJudgementBench_Judgement(benchmark::State& state)
{
    EnsureUsageFolder();
    Testing::SleepingProcesses const strangers(static_cast<int>(state.range(0)), true);
    if (strangers.GetCount() != state.range(0))
        state.SkipWithError("the stranger's processes could not all be started");
    for (auto _ : state)
        benchmark::DoNotOptimize(IsKept());
}

void ContentJudgementBench_HeldMarksRead(benchmark::State& state)
{
    EnsureUsageFolder();
    Testing::SleepingProcesses const strangers(static_cast<int>(state.range(0)), true);
    if (strangers.GetCount() != state.range(0))
        state.SkipWithError("the stranger's processes could not all be started");
    QList<uint32_t> const listed = System::Process::GetProcesses();
    for (auto _ : state)
    {
        Update::Private::ProcessFacts processes(listed);
        Update::Private::HeldMarks held;
        benchmark::DoNotOptimize(held.Read(processes, {}));
    }
}

// The whole judgement of a folder of the stranger's flood, each name the
// stranger's own file named after one of its processes, as a start meets it.
void ContentJudgementBench_FolderOfTheStrangersMarks(benchmark::State& state)
{
    EnsureUsageFolder();
    Testing::SleepingProcesses const strangers(static_cast<int>(state.range(0)), true);
    QString const usage = System::ContentDirectory::GetUsageDirectory(CONTENT_NAME);
    if (strangers.GetCount() != state.range(0) || strangers.GetCount() == 0 ||
        !FillWithStrangersNames(usage, FLOOD_NAMES, strangers.GetPids()))
        state.SkipWithError("the stranger's processes or names could not all be made");
    for (auto _ : state)
        benchmark::DoNotOptimize(IsKept());
    QDir(usage).removeRecursively();
}

// The start's clean-up as the service runs it, under the content lock: the
// time is the lock's hold. The arguments: that many numbered directories,
// the newest among them, whose usage folders hold that many of the
// stranger's names each, of that many processes of its and of pid 1 in turn.
// Each round fills them anew, and takes away what the start left, untimed.
void ContentJudgementBench_CleanUpHoldsTheLock(benchmark::State& state)
{
    EnsureUsageFolder();
    int const folders = static_cast<int>(state.range(0));
    int const names = static_cast<int>(state.range(1));
    Testing::SleepingProcesses const strangers(static_cast<int>(state.range(2)), true);
    QList<pid_t> const named = strangers.GetPids() + QList<pid_t>{1};
    QString const installLocation = ServiceSettings::GetInstallLocation();
    if (strangers.GetCount() != state.range(2))
        state.SkipWithError("the stranger's processes could not all be started");
    for (auto _ : state)
    {
        state.PauseTiming();
        for (int number = 1; number <= folders; ++number)
        {
            QString const name = QString("Content.%1").arg(number, 8, 10, QChar('0'));
            QString const usage = System::ContentDirectory::GetUsageDirectory(name);
            QDir().mkpath(installLocation + name);
            System::ContentDirectory::CreateUsageDirectory(usage);
            if (!FillWithStrangersNames(usage, names, named))
                state.SkipWithError("the stranger's names could not be made");
        }
        state.ResumeTiming();
        Update::UpdatesManager::DeleteOutdatedContent();
        state.PauseTiming();
        QDir(System::ContentDirectory::GetUsageRoot()).removeRecursively();
        for (QString const& name : QDir(installLocation).entryList({"Content.*", ".outdated.*"}, QDir::Dirs | QDir::Hidden))
            QDir(installLocation + name).removeRecursively();
        state.ResumeTiming();
    }
}

} // namespace

BENCHMARK(ContentJudgementBench_Judgement)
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
// Folders, names a folder, the stranger's processes: four folders as an
// honest start meets them; one flooded; all four.
BENCHMARK(ContentJudgementBench_CleanUpHoldsTheLock)
    ->Args({4, 0, 0})
    ->Args({1, FLOOD_NAMES, FLOOD_PROCESSES})
    ->Args({4, FLOOD_NAMES, FLOOD_PROCESSES})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);
