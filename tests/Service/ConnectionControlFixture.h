#pragma once

#include "Basis/System/DateTime.h"
#include "Basis/System/Environment.h"
#include "ModemLink/Network/DeviceManager.h"
#include "Service/ConnectionTimings.h"
#include "Service/MainService.h"
#include "Service/ServiceFacade.h"
#include "Service/ServiceSettings.h"
#include "tests/support/LogCapture.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/KeptDeviceFactories.h"
#include "tests/support/ScriptedDevice.h"
#include "tools/FakeAgent/FakeAgentClient.h"

#include <QTextStream>
#include <QThread>
#include <gtest/gtest.h>
#include <algorithm>
#include <atomic>
#include <functional>
#include <memory>

namespace ConnectionControlTesting {

using namespace Zorv;
using Network::DEVICE_KIND;
using Network::DEVICE_STATE;
using Network::STATE;
using Testing::ScriptedDevice;

// The clocks the service reads: seconds since 1970 and the tick count.
constexpr qint64 ClockStartSeconds = 1700000000;
constexpr uint32_t ClockStartTicks = 1000000;
inline std::atomic<qint64> clockSeconds{ClockStartSeconds};
inline std::atomic<uint32_t> clockTicks{ClockStartTicks};

inline qint64 ClockNow()
{
    return clockSeconds.load();
}

inline uint32_t ClockTicks()
{
    return clockTicks.load();
}

// The service reads the clocks from their start: what an earlier test
// advanced them to is no later test's past.
inline void UseStartedClocks()
{
    clockSeconds = ClockStartSeconds;
    clockTicks = ClockStartTicks;
    System::DateTime::SetNowSource(&ClockNow);
    System::Environment::SetTickCountSource(&ClockTicks);
}

// Timers that never fire while a test runs; a test fires a routine itself
// or shortens the one it waits for.
inline ConnectionTimings HeldTimings()
{
    ConnectionTimings timings;
    timings.connectionFailDisplay = 3600000;
    timings.scanToConnectPause = 0;
    timings.turnOnAfterAdoption = 3600000;
    timings.connectingLimit = 3600000;
    timings.statisticsUpdate = 3600000;
    return timings;
}

// The call as the agent printed it, shortened to its name; "SetState" keeps its value.
inline QString Brief(QString const& call)
{
    if (call.startsWith("SetState("))
        return call;
    return call.left(call.indexOf(QRegExp("[ (]")));
}

inline QStringList Briefs(QStringList const& calls)
{
    QStringList briefs;
    for (QString const& call : calls)
        briefs << Brief(call);
    return briefs;
}

// The service started in the test process with scripted devices (the serial
// modem, a second main kind and a Wi-Fi kind) and one agent on the real agent
// pipe. Timers are held unless a test shortens them before Start.
class ConnectionControlFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        UseStartedClocks();
        ConnectionTimings::Set(HeldTimings());
        for (DEVICE_KIND kind : {Network::DEVICE_KIND_ComPort, Network::DEVICE_KIND_Vad, Network::DEVICE_KIND_Airport})
            ScriptedDevice::RegisterKind(kind);
    }

    void TearDown() override
    {
        agent_.reset();
        if (started_)
            service_->StopOnOwnQueue();
        MainService::DestroyInstance();
        ConnectionTimings::Set(keptTimings_);
        System::Environment::SetTickCountSource(nullptr);
        System::DateTime::SetNowSource(nullptr);
    }

    void Start()
    {
        service_->StartOnOwnQueue();
        started_ = true;
        devices_ = ServiceFacade::GetDeviceManager();
        modem_ = ScriptedDevice::Of(*devices_, Network::DEVICE_KIND_ComPort);
        second_ = ScriptedDevice::Of(*devices_, Network::DEVICE_KIND_Vad);
        agent_ = ConnectAgent(agentOutput_);
        ASSERT_TRUE(agent_);
    }

    // A further agent on the pipe, listed after those before it; null when it cannot connect.
    static std::unique_ptr<Testing::FakeAgentClient> ConnectAgent(QTextStream& output)
    {
        Testing::FakeAgentClient::Options options;
        options.pipeName = "Velanta_VelantaInternet_Service_Agent_Pipe";
        options.timeLimitMilliseconds = 60000;
        auto agent = std::make_unique<Testing::FakeAgentClient>(options, output);
        return agent->Connect() ? std::move(agent) : nullptr;
    }

    // Starts with one of the held timers shortened.
    void StartWith(int ConnectionTimings::*timer, int milliseconds)
    {
        ConnectionTimings timings = HeldTimings();
        timings.*timer = milliseconds;
        ConnectionTimings::Set(timings);
        Start();
    }

    // Lets every report raised so far and what it led to run to its end.
    void Settle()
    {
        for (int round = 0; round < 4; ++round)
        {
            modem_->Drain();
            second_->Drain();
            service_->InvokeOnQueue(System::Delegate<void()>([] {}));
        }
    }

    // Lets the service finish its work, then waits for the agent to hold every
    // call made so far: the answer comes after them. The request's own
    // "SetSettings" and answer come last.
    void SyncAgent()
    {
        Settle();
        EXPECT_TRUE(agent_->RunLine("request SetPreferWifi b:" + QString(syncPreferWifi_ ? "true" : "false")));
    }

    // What the agent received while the action and its consequences ran. An
    // action sends its agent calls as requests, so that the service has taken
    // them before the sync; their answers are left out.
    QStringList CallsOf(std::function<void()> const& action)
    {
        SyncAgent();
        int const mark = agent_->GetSeen().size();
        action();
        SyncAgent();
        QStringList const seen = agent_->GetSeen();
        QStringList calls = seen.mid(mark, seen.size() - mark - 2);
        calls.erase(std::remove_if(calls.begin(), calls.end(),
                                   [](QString const& call) { return call.startsWith("answer "); }),
                    calls.end());
        return calls;
    }

    // The modem as the main device in the given state, reached by its reports.
    void AdoptModem(DEVICE_STATE state)
    {
        modem_->Report(state);
        Settle();
    }

    // Runs a queue operation of the service and waits for it.
    void OnQueue(void (MainService::*operation)())
    {
        service_->InvokeOnQueue(System::Delegate<void()>(service_, operation));
        Settle();
    }

    void SetState(STATE state)
    {
        OnQueue([state](MainService* service) { service->Invoker_SetState(state); });
    }

    // Runs any work on the service queue and waits for it.
    void OnQueue(std::function<void(MainService*)> const& work)
    {
        MainService* const service = service_;
        service_->InvokeOnQueue(System::Delegate<void()>([service, work] { work(service); }));
        Settle();
    }

    // Where the calls still to come begin.
    int AgentMark()
    {
        SyncAgent();
        return agent_->GetSeen().size();
    }

    // Waits for the agent to receive the call, as printed, after the mark.
    bool AgentReceives(QString const& call, int mark)
    {
        for (int i = 0; i < 60000; ++i)
        {
            if (agent_->GetSeen().mid(mark).contains(call))
                return true;
            QThread::msleep(1);
        }
        return false;
    }

    ConnectionTimings const keptTimings_ = ConnectionTimings::Get();
    MainService* service_ = MainService::GetInstance();
    Network::DeviceManager* devices_ = nullptr;
    ScriptedDevice* modem_ = nullptr;
    ScriptedDevice* second_ = nullptr;
    QString agentText_;
    QTextStream agentOutput_{&agentText_};
    Testing::KeptDeviceFactories const kept_{Network::DEVICE_KIND_ComPort, Network::DEVICE_KIND_Vad,
                                             Network::DEVICE_KIND_Airport};
    std::unique_ptr<Testing::FakeAgentClient> agent_;
    Testing::LogCapture log_;
    bool started_ = false;
    // The setting that the synchronising request writes.
    bool syncPreferWifi_ = false;
};

} // namespace ConnectionControlTesting
