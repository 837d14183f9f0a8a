#pragma once

#include "Basis/System/Environment.h"
#include "Basis/System/EventHandle.h"
#include "ModemLink/Network/DeviceManager.h"
#include "ModemLink/Network/Private/VadApi/VadApiDevice.h"
#include "tests/ModemLink/Network/Private/VadApi/FakeVadKit.h"
#include "tests/support/LogCapture.h"
#include "tests/support/QtPrinters.h"

#include <QStringList>
#include <atomic>
#include <gtest/gtest.h>

namespace Zorv {
namespace Testing {

// The kit-bound device in a real device manager over the in-process fake kit,
// on a tick count the test sets. Its own poll is too slow to come during a
// test: tests run passes with Poll(). The manager's events are recorded as
// text: the state's short name, "info", "enter true", "preference false", ...
class VadApiFixture : public testing::Test
{
public:
    using Device = Network::Private::VadApiDevice;

    // No timer of the device comes by itself during a test (about three hours a "second").
    static constexpr int SlowSecondMilliseconds = 10000000;

    VadApiFixture() : manager(Network::DeviceManager::SignalThresholdsDelegate(&Thresholds))
    {
        ticks = 100000;
        kit.Reset();
        Network::Private::VadApiKit::SetInProcessEntryPoints(&FakeVadKit::EntryPoints());
        Device::SetSecondMilliseconds(SlowSecondMilliseconds);
        System::Environment::SetTickCountSource(&Ticks);
        RecordEvents();
    }

    ~VadApiFixture() override
    {
        manager.Stop();
        Network::Private::VadApiKit::SetInProcessEntryPoints(nullptr);
        Device::SetSecondMilliseconds(1000);
        System::Environment::SetTickCountSource(nullptr);
    }

    // Registers and starts the device.
    void Start()
    {
        manager.RegisterDevice(Network::DEVICE_KIND_Vad);
        device = Device::GetInstance();
        manager.Start();
    }

    // Starts the device and polls until the modem is open and its SIM read.
    void StartWithModem()
    {
        Start();
        device->Poll();
        TakeEvents();
        kit.ClearCalls();
    }

    void RecordEvents()
    {
        using Network::DEVICE_KIND;
        manager.DeviceStateChanged.Add([this](DEVICE_KIND, Network::DEVICE_STATE state) {
            Record(Network::DeviceStateHelper::DEVICE_STATE_ToString(state).remove("DEVICE_STATE_"));
        });
        manager.DeviceInfoChanged.Add([this](DEVICE_KIND) { Record("info"); });
        auto const completion = [this](char const* name) {
            return [this, name](DEVICE_KIND, bool success) { Record(QString("%1 %2").arg(name).arg(success)); };
        };
        manager.EnterPasswordCompleted.Add(completion("enter"));
        manager.ResetPasswordCompleted.Add(completion("reset"));
        manager.ChangePasswordCompleted.Add(completion("change"));
        manager.EnablePasswordCompleted.Add(completion("enable"));
        manager.DisablePasswordCompleted.Add(completion("disable"));
        manager.EnterCardUnlockCodeCompleted.Add(completion("unlock"));
        manager.ConnectionModePreferenceChangeCompleted.Add(completion("preference"));
        manager.NetworkSelectionCompleted.Add(completion("selection"));
        manager.IpAddressChanged.Add([this](DEVICE_KIND, QString address) { Record("ip " + address); });
        manager.NetworkListRetrievalCompleted.Add(
            [this](DEVICE_KIND, bool success, Network::DeviceEventSet::NetworkMap networks) {
                QStringList entries;
                for (auto entry = networks.constBegin(); entry != networks.constEnd(); ++entry)
                    entries << QString("%1=%2").arg(entry.key()).arg(entry.value());
                Record(QString("networks %1 [%2]").arg(success).arg(entries.join("; ")));
            });
    }

    void Record(QString const& event)
    {
        System::CriticalSectionLock guard(lock_);
        events_ << event;
        arrived_.Set();
    }

    // Runs an empty call through the device's worker queue and waits for it.
    void FlushDeviceQueue()
    {
        struct QueueAccess : Network::Device
        {
            using Network::Device::GetWorkerQueue;
        };
        auto const getQueue = &QueueAccess::GetWorkerQueue;
        QSharedPointer<System::SingleThreadSynchronizeInvoke> const queue = (device->*getQueue)();
        if (!queue.isNull())
            queue->InvokeNowOrSync(System::Delegate<void()>([]() {}));
    }

    // The events raised so far, once everything the device's queue holds has run.
    QStringList TakeEvents()
    {
        FlushDeviceQueue();
        FlushDeviceQueue();
        System::CriticalSectionLock guard(lock_);
        QStringList taken = events_;
        events_.clear();
        return taken;
    }

    // Waits until the event has been raised; it and those before it are consumed.
    bool WaitForEvent(QString const& event)
    {
        for (;;)
        {
            {
                System::CriticalSectionLock guard(lock_);
                int const at = events_.indexOf(event);
                if (at >= 0)
                {
                    events_ = events_.mid(at + 1);
                    return true;
                }
            }
            if (!arrived_.WaitOne(60000))
                return false;
        }
    }

    Network::NetworkStatistics Statistics()
    {
        Network::NetworkStatistics statistics;
        device->UpdateNetworkStatisticsSignal(statistics);
        device->UpdateNetworkStatisticsConnectionMode(statistics);
        device->UpdateNetworkStatisticsPasswordProtectionMode(statistics);
        device->UpdateNetworkStatisticsPasswordsTriesRemained(statistics);
        device->UpdateNetworkStatisticsNetworkName(statistics);
        return statistics;
    }

    static uint32_t Ticks() { return ticks; }
    static inline std::atomic<uint32_t> ticks{0};

    LogCapture log;
    FakeVadKit& kit = FakeVadKit::Get();
    Network::DeviceManager manager;
    Device* device = nullptr;

private:
    static Network::SignalThresholds Thresholds(Network::DEVICE_MODEL) { return Network::SignalThresholds(-124, -11); }

    System::CriticalSection lock_;
    QStringList events_;
    System::EventHandle arrived_ = System::EventHandle::CreateAutoResetEvent();
};

} // namespace Testing
} // namespace Zorv
