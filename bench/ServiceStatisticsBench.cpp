// The service's statistics work of one second against a full day of data
// (three devices, each on one base station for a stay of 288 five-minute
// intervals): the update timer routine and the three connected updates, run
// on a queue of their own. The reference, in the same run, is an empty entry
// on the same queue: compare the medians of ServiceStatisticsBench_OneSecond
// and ServiceStatisticsBench_EmptyTick (process CPU time); _OneSecondInline is the
// work alone on the calling thread. The flush of that day is
// ServiceStatisticsBench_Flush, with the file size as a counter.
#include "Basis/Network/NetworkStatistics.h"
#include "Basis/System/DateTime.h"
#include "Basis/System/Environment.h"
#include "Basis/System/IO/Directory.h"
#include "Basis/System/IO/File.h"
#include "Basis/System/SingleThreadSynchronizeInvoke.h"
#include "Service/ServiceFacade.h"
#include "Service/ServiceSettings.h"
#include "Service/Statistics/ServiceStatisticsManager.h"
#include "bench/BenchProcess.h"

#include <benchmark/benchmark.h>
#include <atomic>
#include <memory>

using namespace Zorv;
using Statistics::ServiceStatisticsManager;

namespace {

int const IntervalsPerDay = 288;
int const SecondsPerInterval = 300;

std::atomic<qint64> benchSeconds{1700000000};
std::atomic<uint32_t> benchTicks{1000000};

qint64 BenchNow()
{
    return benchSeconds.load();
}

uint32_t BenchTicks()
{
    return benchTicks.load();
}

Network::NetworkStatistics Link(QString const& bsid, QString const& ip)
{
    Network::NetworkStatistics link;
    link.baseStationId = bsid;
    link.ipAddress = ip;
    link.connectionMode = Network::DEVICE_CONNECTION_MODE_Lte;
    link.signalStrength = -75;
    link.signalQuality = 14;
    link.referenceSignalStrength = -98;
    link.referenceSignalQuality = -9.5;
    link.transmitPower = 10.0;
    link.currentIncomingSpeed = 12.5;
    link.currentOutgoingSpeed = 2.25;
    return link;
}

struct Day
{
    std::unique_ptr<ServiceStatisticsManager> manager;
    QSharedPointer<System::SingleThreadSynchronizeInvoke> queue;
    Network::NetworkStatistics main = Link("0A:0B:0C:0D:0E:0F", "10.0.0.2");
    Network::NetworkStatistics wifi = Link("11:22:33:44:55:66", "192.168.1.20");
    Network::NetworkStatistics fixed = Link("", "192.168.2.20");

    void OneSecond()
    {
        ++benchSeconds;
        benchTicks += 1000;
        main.IncreaseTraffic(1500000, 280000);
        manager->Invoker_UpdateStatisticsTimerRoutine();
        manager->UpdateMainDeviceConnectionInfoConnected("main", main);
        manager->UpdateWifiDeviceConnectionInfoConnected("wifi", wifi);
        manager->UpdateFixedDeviceConnectionInfoConnected("fixed", fixed);
    }
};

// The service's managers in this process and a manager with a day behind it.
// It is not started: no pings, and no timer of its own runs beside the measurement.
Day& TheDay()
{
    static Day* day = nullptr;
    if (day)
        return *day;
    Bench::EnsureApplication("ServiceStatisticsBench");
    Bench::EnsureRoot();
    System::DateTime::SetNowSource(&BenchNow);
    System::Environment::SetTickCountSource(&BenchTicks);
    ServiceSettings::InitializeSettings();
    ServiceFacade::Initialize();
    ServiceFacade::InitializeManagers();
    System::IO::Directory::Create(ServiceStatisticsManager::GetStatDir(), true);
    day = new Day;
    day->manager = std::make_unique<ServiceStatisticsManager>();
    // The day fills one report period exactly; the measured seconds run in the next one.
    benchSeconds = System::DateTime(true, 2026, 3, 2, 6, 0, 0).GetSeconds();
    day->manager->CalculateReportTimes(System::DateTime(BenchNow()));
    day->queue.reset(new System::SingleThreadSynchronizeInvoke("ServiceStatisticsBench"));
    for (int second = 0; second < IntervalsPerDay * SecondsPerInterval; ++second)
        day->OneSecond();
    day->manager->CalculateReportTimes(System::DateTime(BenchNow()));
    return *day;
}

// First, while the data are exactly the day.
void ServiceStatisticsBench_Flush(benchmark::State& state)
{
    Day& day = TheDay();
    for (auto _ : state)
        day.manager->SerializeRawStatistics();
    state.counters["FileBytes"] =
        static_cast<double>(System::IO::File::GetLength(ServiceStatisticsManager::GetRawStatisticsPath()));
}
BENCHMARK(ServiceStatisticsBench_Flush)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void ServiceStatisticsBench_OneSecond(benchmark::State& state)
{
    Day& day = TheDay();
    System::Delegate<void()> const work([&day] { day.OneSecond(); });
    for (auto _ : state)
        day.queue->InvokeNowOrSync(work);
}
// Fixed iterations: all runs together stay well inside the next period, so the day is never cleared.
BENCHMARK(ServiceStatisticsBench_OneSecond)->MeasureProcessCPUTime()->Iterations(3000)->Repetitions(5)->ReportAggregatesOnly(true);

// The same work on the calling thread: its own cost without the queue's round trip.
void ServiceStatisticsBench_OneSecondInline(benchmark::State& state)
{
    Day& day = TheDay();
    for (auto _ : state)
        day.OneSecond();
}
BENCHMARK(ServiceStatisticsBench_OneSecondInline)->Iterations(3000)->Repetitions(5)->ReportAggregatesOnly(true);

void ServiceStatisticsBench_EmptyTick(benchmark::State& state)
{
    Day& day = TheDay();
    System::Delegate<void()> const nothing([] {});
    for (auto _ : state)
        day.queue->InvokeNowOrSync(nothing);
}
BENCHMARK(ServiceStatisticsBench_EmptyTick)->MeasureProcessCPUTime()->Iterations(3000)->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace
