#pragma once

#include "Basis/System/Environment.h"
#include "ModemLink/Network/DeviceManager.h"
#include "ModemLink/Network/Private/VadApi/VadApiDevice.h"
#include "tests/ModemLink/Network/Private/VadApi/FakeVadKit.h"
#include "tests/support/LogCapture.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/RecordedDeviceManager.h"

#include <QStringList>
#include <atomic>
#include <gtest/gtest.h>

namespace Zorv {
namespace Testing {

// The kit-bound device in a real device manager over the in-process fake kit,
// on a tick count the test sets. Its own poll is too slow to come during a
// test: tests run passes with Poll(). The manager's events are recorded as
// text: the state's short name, "info", "ip ADDRESS", "enter 1", "preference 0", ...
class VadApiFixture : public testing::Test
{
public:
    using Device = Network::Private::VadApiDevice;

    // No timer of the device comes by itself during a test (about three hours a "second").
    static constexpr int SlowSecondMilliseconds = 10000000;

    VadApiFixture()
    {
        ticks = 100000;
        kit.Reset();
        Network::Private::VadApiKit::SetInProcessEntryPoints(&FakeVadKit::EntryPoints());
        Device::SetSecondMilliseconds(SlowSecondMilliseconds);
        System::Environment::SetTickCountSource(&Ticks);
        RecordCompletions();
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

    void RecordCompletions()
    {
        using Network::DEVICE_KIND;
        auto const completion = [this](char const* name) {
            return [this, name](DEVICE_KIND, bool success) {
                recorded.Record(QString("%1 %2").arg(name).arg(success));
            };
        };
        manager.EnterPasswordCompleted.Add(completion("enter"));
        manager.ResetPasswordCompleted.Add(completion("reset"));
        manager.ChangePasswordCompleted.Add(completion("change"));
        manager.EnablePasswordCompleted.Add(completion("enable"));
        manager.DisablePasswordCompleted.Add(completion("disable"));
        manager.EnterCardUnlockCodeCompleted.Add(completion("unlock"));
        manager.ConnectionModePreferenceChangeCompleted.Add(completion("preference"));
        manager.NetworkSelectionCompleted.Add(completion("selection"));
        manager.NetworkListRetrievalCompleted.Add(
            [this](DEVICE_KIND, bool success, Network::DeviceEventSet::NetworkMap networks) {
                QStringList entries;
                for (auto entry = networks.constBegin(); entry != networks.constEnd(); ++entry)
                    entries << QString("%1=%2").arg(entry.key()).arg(entry.value());
                recorded.Record(QString("networks %1 [%2]").arg(success).arg(entries.join("; ")));
            });
    }

    // The events so far, once the device's worker has run what it had queued.
    QStringList TakeEvents() { return recorded.Take(); }
    bool WaitForEvent(QString const& event) { return recorded.WaitFor(event); }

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
    RecordedDeviceManager recorded{Network::DEVICE_KIND_Vad};
    Network::DeviceManager& manager = recorded.manager;
    Device* device = nullptr;
};

} // namespace Testing
} // namespace Zorv
