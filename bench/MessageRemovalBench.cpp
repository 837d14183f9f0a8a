// An agent removing 50 messages one call each from a store of 10,000, with
// the main service's reaction to each removal (the agents told, the store
// saved), until the store on disk holds the result. cpu_ms counts every
// thread of the process, a saver's as well. The reference, measured in the
// same run, is one save of the same store: compare the medians of
// MessageRemovalBench_FiftyRemovals and MessageRemovalBench_OneSave.
#include "Basis/Network/Messages/IncomingSmsMessages.h"
#include "ModemLink/Network/MessageManager.h"
#include "Service/MainService.h"
#include "Service/ServiceFacade.h"
#include "Service/ServiceSettings.h"
#include "bench/BenchProcess.h"
#include "tests/support/StoresFolder.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <ctime>

using namespace Zorv;
using Network::MessageManager;

namespace {

int const StoredMessages = 10000;
int const RemovedMessages = 50;

QList<QSharedPointer<Network::Messages::IncomingSimpleSmsMessage>>& Removed()
{
    static QList<QSharedPointer<Network::Messages::IncomingSimpleSmsMessage>> removed;
    return removed;
}

QSharedPointer<Network::Messages::IncomingSimpleSmsMessage> Sms(int i)
{
    auto sms = QSharedPointer<Network::Messages::IncomingSimpleSmsMessage>::create();
    sms->SetAddress("+7901" + QString::number(2000000 + i % 500));
    sms->SetContent(QString("Message %1 ").arg(i) + QString(140, QChar('x')));
    sms->SetTimeStamp(System::DateTime(1700000000 + i));
    return sms;
}

// The service's managers in this process, the store filled and saved before
// the main service follows its events.
MessageManager* EnsureService()
{
    static bool started = false;
    MessageManager* const messages = ServiceFacade::GetMessageManager();
    if (started)
        return messages;
    started = true;
    Bench::EnsureApplication("MessageRemovalBench");
    Bench::EnsureRoot();
    ServiceSettings::InitializeSettings();
    ServiceFacade::Initialize();
    ServiceFacade::InitializeManagers();
    Testing::MakeStoresFolder();
    ServiceFacade::GetMessageManager()->Load(MainService::GetStoreFile(MainService::MESSAGE_MANAGER_DATA_FILENAME));
    for (int i = 0; i < StoredMessages; ++i)
    {
        auto const sms = Sms(i);
        ServiceFacade::GetMessageManager()->AddMessage(sms);
        if (i < RemovedMessages)
            Removed() << sms;
    }
    ServiceFacade::GetMessageManager()->Save();
    MainService::GetInstance()->SubscribeManagerEvents();
    std::atexit([] {
        MainService::GetInstance()->UnsubscribeManagerEvents();
        ServiceFacade::Deinitialize();
    });
    return ServiceFacade::GetMessageManager();
}

// The store as saved: a store that saves later is waited for, one that saves
// at once has nothing left to wait for.
template <typename T>
auto WaitForTheSave(T& messages, int) -> decltype(messages.WaitForQueuedSave())
{
    messages.WaitForQueuedSave();
}

template <typename T>
void WaitForTheSave(T&, long)
{
}

double ProcessCpuMilliseconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return now.tv_sec * 1000.0 + now.tv_nsec / 1e6;
}

} // namespace

static void MessageRemovalBench_FiftyRemovals(benchmark::State& state)
{
    MessageManager* const messages = EnsureService();
    double cpu = 0;
    for (auto _ : state)
    {
        double const cpuBefore = ProcessCpuMilliseconds();
        for (auto const& sms : Removed())
            messages->RemoveMessage(sms->GetMessageId());
        WaitForTheSave(*messages, 0);
        cpu += ProcessCpuMilliseconds() - cpuBefore;
        // The same messages back, unseen by the service.
        state.PauseTiming();
        MainService::GetInstance()->UnsubscribeManagerEvents();
        for (auto const& sms : Removed())
            messages->AddMessage(sms);
        MainService::GetInstance()->SubscribeManagerEvents();
        state.ResumeTiming();
    }
    state.counters["cpu_ms"] = cpu / static_cast<double>(state.iterations());
}

static void MessageRemovalBench_OneSave(benchmark::State& state)
{
    MessageManager* const messages = EnsureService();
    for (auto _ : state)
        messages->Save();
}

BENCHMARK(MessageRemovalBench_OneSave)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();
BENCHMARK(MessageRemovalBench_FiftyRemovals)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();
