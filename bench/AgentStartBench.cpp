// An agent's start against a service holding 10,000 stored messages: from its
// "InitializeConnection" request to the answer, which comes after the whole
// state push. The first handshake's calls are the reference every later one
// must repeat, and the push must carry the store. The reference time,
// measured in the same run, encodes the main service's calls with the same
// values in process and sends nothing: compare the medians of
// AgentStartBench_Handshake and AgentStartBench_EncodePush.
#include "Basis/Communication/PipeProtocol.h"
#include "Basis/Communication/RemoteInvoker.h"
#include "Basis/Network/DeviceInfo.h"
#include "Basis/Network/Messages/IncomingSmsMessages.h"
#include "Basis/Network/NetworkStatistics.h"
#include "ModemLink/Network/Device.h"
#include "ModemLink/Network/DeviceManager.h"
#include "ModemLink/Network/MessageManager.h"
#include "ModemLink/Network/NetworkProfileManager.h"
#include "Service/Communication/AgentProxy.h"
#include "Service/Facilities/BalanceManager.h"
#include "Service/MainService.h"
#include "Service/ServiceFacade.h"
#include "Service/ServiceSettings.h"
#include "bench/AgentHandshake.h"
#include "bench/BenchProcess.h"
#include "tests/support/StoresFolder.h"

#include <QThread>
#include <benchmark/benchmark.h>
#include <cstdlib>

using namespace Zorv;
using Communication::AgentProxy;
using Communication::ProtocolMessage;
using Communication::RemoteInvoker;

namespace {

int const StoredMessages = 10000;

// The service's managers and agent pipe in this process, the store filled
// before the fan-in is subscribed so that filling writes no file.
void EnsureService()
{
    static bool started = false;
    if (started)
        return;
    started = true;
    Bench::EnsureApplication("AgentStartBench");
    Bench::EnsureRoot();
    ServiceSettings::InitializeSettings();
    ServiceFacade::Initialize();
    ServiceFacade::InitializeManagers();
    Testing::MakeStoresFolder();
    Network::MessageManager* messages = ServiceFacade::GetMessageManager();
    messages->Load(MainService::GetStoreFile(MainService::MESSAGE_MANAGER_DATA_FILENAME));
    for (int i = 0; i < StoredMessages; ++i)
    {
        auto sms = QSharedPointer<Network::Messages::IncomingSimpleSmsMessage>::create();
        sms->SetAddress("+7901" + QString::number(2000000 + i % 500));
        sms->SetContent(QString("Message %1 ").arg(i) + QString(140, QChar('x')));
        sms->SetTimeStamp(System::DateTime(1700000000 + i));
        messages->AddMessage(sms);
    }
    ServiceFacade::GetDeviceManager()->Start();
    MainService::GetInstance()->SubscribeManagerEvents();
    AgentProxy::StartListening();
    std::atexit([] {
        AgentProxy::StopListening();
        MainService::GetInstance()->UnsubscribeManagerEvents();
        ServiceFacade::GetDeviceManager()->Stop();
        ServiceFacade::Deinitialize();
    });
}

void WaitUntilNoAgent()
{
    while (!AgentProxy::CopyInstances().isEmpty())
        QThread::usleep(100);
}

template <typename... A>
QSharedPointer<ProtocolMessage> Encode(char const* name, A const&... args)
{
    return RemoteInvoker::CreateMessage(RemoteInvoker::OneWayCall, 0, name, args...);
}

// A call whose one argument has its own serialiser.
template <typename T>
QSharedPointer<ProtocolMessage> EncodeSerialized(char const* name, T const& value)
{
    QSharedPointer<ProtocolMessage> message = Encode(name);
    T::Serialize(*message, value);
    return message;
}

// The push's calls with the values the service reads, encoded and dropped.
int EncodePush()
{
    Network::DeviceManager* devices = ServiceFacade::GetDeviceManager();
    Network::Device* main = devices->GetCurrentMainDevice();
    Network::Device* wifi = devices->GetCurrentWifiDevice();
    Network::Device* fixed = devices->GetCurrentFixedDevice();
    Facilities::BalanceManager* balance = ServiceFacade::GetBalanceManager();
    Network::NetworkProfileManager* profiles = ServiceFacade::GetNetworkProfileManager();
    System::DateTime const never;
    Network::NetworkStatistics const statistics;
    QSharedPointer<ProtocolMessage> const calls[] = {
        Encode("SetDeviceName", main->GetDeviceName()),
        Encode("SetDeviceCapabilities", main->IsReadyToConnectSupported(), main->IsManualScanSupported(),
               main->IsLedSupported(), main->IsTurnOffSupported(), wifi->IsTurnOffSupported(),
               fixed->IsTurnOffSupported()),
        Encode("SetSettings", ServiceSettings::IsAutoConnect(), ServiceSettings::IsLedTurnedOn(),
               ServiceSettings::IsSilentUpdate(), ServiceSettings::IsPreferWifi()),
        Encode("SetInstallationIds", ServiceSettings::GetMachineId(), ServiceSettings::GetInstallationId()),
        EncodeSerialized("SetDeviceInfoMain", main->GetDeviceInfo()),
        EncodeSerialized("SetDeviceInfoWifi", wifi->GetDeviceInfo()),
        EncodeSerialized("SetDeviceInfoFixed", fixed->GetDeviceInfo()),
        Encode("SetBalance", balance->GetCachedBalance(), balance->GetCachedBalanceTime()),
        Encode("SetConnectedTime", never),
        Encode("SetWifiConnectedTime", never),
        Encode("SetFixedConnectedTime", never),
        EncodeSerialized("SetNetworkStatisticsMain", statistics),
        EncodeSerialized("SetNetworkStatisticsWifi", statistics),
        EncodeSerialized("SetNetworkStatisticsFixed", statistics),
        Encode("SetTimeToStartConnecting", never),
        Encode("SetWifiState", Network::WIFI_STATE_DeviceAbsent),
        Encode("SetFixedState", Network::FIXED_STATE_DeviceAbsent),
        Encode("UpdateNetworkMessages", ServiceFacade::GetMessageManager()->GetMessages()),
        Encode("NotifyNetworkProfileListUpdated", profiles->GetAllProfiles()),
        Encode("NotifyNetworkProfileActivated", profiles->GetActiveProfileId()),
        Encode("SetState", MainService::GetInstance()->GetShownState()),
        Encode("SetSupportedDevicePaths", devices->GetSupportedDevicePaths()),
    };
    int bytes = 0;
    for (QSharedPointer<ProtocolMessage> const& call : calls)
        bytes += call->GetBufferLen();
    return bytes;
}

} // namespace

static void AgentStartBench_EncodePush(benchmark::State& state)
{
    EnsureService();
    int bytes = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(bytes = EncodePush());
    state.counters["push_KiB"] = bytes / 1024.0;
}

static void AgentStartBench_Handshake(benchmark::State& state)
{
    EnsureService();
    QStringList first;
    for (auto _ : state)
    {
        state.PauseTiming();
        auto client = std::make_unique<Bench::AgentHandshake>();
        state.ResumeTiming();
        int const calls = client->Handshake();
        state.PauseTiming();
        QStringList const names = client->PushedNames();
        client.reset();
        WaitUntilNoAgent();
        state.ResumeTiming();
        if (first.isEmpty())
            first = names;
        if (calls < 0 || names != first || !names.contains("UpdateNetworkMessages"))
        {
            state.SkipWithError("the push did not come whole");
            break;
        }
    }
    state.counters["pushed_calls"] = first.size();
}

BENCHMARK(AgentStartBench_EncodePush)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(AgentStartBench_Handshake)->Unit(benchmark::kMillisecond)->Iterations(20);
