// The update check's catalogue cache with a catalogue at the fetch's 4 MiB
// cap: what a check from the cache reads (the tag, then the text once), what
// a fetched check writes (the text, then the tag), each call's read and
// written bytes and system calls from /proc/thread-self/io, beside the
// reference of a plain read of the same file; and the longest wait of a
// setting's read while another thread stores the cache again and again.
#include "Basis/System/Settings.h"
#include "Service/Update/Private/CatalogueCache.h"
#include "Service/Update/Private/UpdateDownloader.h"
#include "bench/BenchProcess.h"

#include <QElapsedTimer>
#include <QFile>
#include <atomic>
#include <benchmark/benchmark.h>
#include <thread>

using Zorv::Update::Private::CatalogueCache;
using Zorv::Update::Private::UpdateDownloader;

namespace {

QByteArray const Text(static_cast<int>(UpdateDownloader::MAX_CATALOGUE_BYTES), '\n');

// This thread's counters of /proc/thread-self/io by their names.
struct Io
{
    double readBytes = 0;
    double writtenBytes = 0;
    double reads = 0;
    double writes = 0;
};

Io ThisThreadIo()
{
    Io io;
    QFile file("/proc/thread-self/io");
    if (!file.open(QIODevice::ReadOnly))
        return io;
    for (QByteArray const& line : file.readAll().split('\n'))
    {
        QList<QByteArray> const parts = line.split(' ');
        double const value = parts.value(1).toDouble();
        if (parts.value(0) == "rchar:")
            io.readBytes = value;
        else if (parts.value(0) == "wchar:")
            io.writtenBytes = value;
        else if (parts.value(0) == "syscr:")
            io.reads = value;
        else if (parts.value(0) == "syscw:")
            io.writes = value;
    }
    return io;
}

// The private root, its settings and a cache at the cap, once for the run.
void StoreOnce()
{
    static bool const stored = [] {
        Zorv::Bench::EnsureRoot();
        Zorv::System::Settings::InitializeSettings("com.zorv.VelantaInternet");
        CatalogueCache::Store("cap", Text);
        return true;
    }();
    (void)stored;
}

// Each call's bytes and system calls, the reading of /proc itself left out.
template <typename Call>
void Measure(benchmark::State& state, Call const& call)
{
    Io const empty = [] {
        Io const before = ThisThreadIo();
        Io const after = ThisThreadIo();
        return Io{after.readBytes - before.readBytes, after.writtenBytes - before.writtenBytes,
                  after.reads - before.reads, after.writes - before.writes};
    }();
    Io total;
    for (auto _ : state)
    {
        state.PauseTiming();
        Io const before = ThisThreadIo();
        state.ResumeTiming();
        call();
        state.PauseTiming();
        Io const after = ThisThreadIo();
        total.readBytes += after.readBytes - before.readBytes - empty.readBytes;
        total.writtenBytes += after.writtenBytes - before.writtenBytes - empty.writtenBytes;
        total.reads += after.reads - before.reads - empty.reads;
        total.writes += after.writes - before.writes - empty.writes;
        state.ResumeTiming();
    }
    double const calls = static_cast<double>(state.iterations());
    state.counters["bytes_read"] = total.readBytes / calls;
    state.counters["reads"] = total.reads / calls;
    state.counters["bytes_written"] = total.writtenBytes / calls;
    state.counters["writes"] = total.writes / calls;
}

// The reference: the text file read whole as plain Qt reads it.
void CatalogueCacheBench_PlainRead(benchmark::State& state)
{
    StoreOnce();
    Measure(state, [] {
        QFile file(CatalogueCache::GetTextPath());
        file.open(QIODevice::ReadOnly);
        benchmark::DoNotOptimize(file.readAll());
    });
}

// A check from the cache: the tag before the meta file's request, then the text.
void CatalogueCacheBench_TagRead(benchmark::State& state)
{
    StoreOnce();
    Measure(state, [] { benchmark::DoNotOptimize(CatalogueCache().GetTag()); });
}

void CatalogueCacheBench_TextRead(benchmark::State& state)
{
    StoreOnce();
    CatalogueCache const cache;
    Measure(state, [&] { benchmark::DoNotOptimize(cache.ReadText()); });
}

// A fetched check that finds nothing new.
void CatalogueCacheBench_Store(benchmark::State& state)
{
    StoreOnce();
    Measure(state, [] { CatalogueCache::Store("cap", Text); });
}

// A setting's read, timed on this thread while another stores the cache.
void CatalogueCacheBench_SettingReadDuringStores(benchmark::State& state)
{
    StoreOnce();
    std::atomic<bool> stop{false};
    std::atomic<int> stores{0};
    std::thread writer([&] {
        while (!stop.load())
        {
            CatalogueCache::Store("cap", Text);
            ++stores;
        }
    });
    qint64 longest = 0;
    for (auto _ : state)
    {
        QElapsedTimer timer;
        timer.start();
        benchmark::DoNotOptimize(Zorv::System::Settings::GetGlobalBoolean("LogEnabled", false));
        longest = std::max(longest, timer.nsecsElapsed());
    }
    stop = true;
    writer.join();
    state.counters["longest_read_us"] = static_cast<double>(longest) / 1000.0;
    state.counters["stores"] = stores.load();
}

} // namespace

BENCHMARK(CatalogueCacheBench_PlainRead)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(CatalogueCacheBench_TagRead)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(CatalogueCacheBench_TextRead)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(CatalogueCacheBench_Store)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(CatalogueCacheBench_SettingReadDuringStores)
    ->Unit(benchmark::kMicrosecond)
    ->MinTime(2.0)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
