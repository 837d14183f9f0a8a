// How long a line holds the log, which every thread that logs waits for: one
// that takes a 2 MiB log past its cap, which cuts the log before it is
// written, and, as the reference, one below the cap. Compare the medians of
// LogCutBench_LineThatCuts and LogCutBench_LineBelowTheCap.
#include "Basis/System/Logger.h"
#include "Basis/System/RuntimePaths.h"
#include "bench/BenchProcess.h"

#include <QFile>
#include <benchmark/benchmark.h>

using Zorv::System::Logger;

namespace {

int const Cap = 2 * 1024 * 1024;

QString LogPath()
{
    Zorv::Bench::EnsureRoot();
    return Zorv::System::RuntimePaths::GetRoot() + "/bench.log";
}

// A log of 100-byte lines SPARE bytes under the cap, the logger on it.
void FillLog(QString const& path, int spare)
{
    QByteArray const line = QByteArray(99, 'x') + '\n';
    QByteArray content;
    while (content.size() + line.size() <= Cap - spare)
        content += line;
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(content);
    Logger* logger = Logger::GetInstance();
    logger->SetFilename(path);
    logger->SetMaxSize(Cap);
    logger->SetLogEnabled(true);
}

void LogCutBench_LineThatCuts(benchmark::State& state)
{
    QString const path = LogPath();
    for (auto _ : state)
    {
        state.PauseTiming();
        FillLog(path, 10);
        state.ResumeTiming();
        LOG_INFO("Bench: the line past the cap");
    }
}

void LogCutBench_LineBelowTheCap(benchmark::State& state)
{
    QString const path = LogPath();
    FillLog(path, Cap / 2);
    for (auto _ : state)
        LOG_INFO("Bench: a line below the cap");
}

} // namespace

BENCHMARK(LogCutBench_LineThatCuts)->Unit(benchmark::kMicrosecond)->Iterations(200)->UseRealTime();
BENCHMARK(LogCutBench_LineBelowTheCap)->Unit(benchmark::kMicrosecond)->Iterations(2000)->UseRealTime();
