#pragma once

#include "Basis/System/EventHandle.h"
#include "ModemLink/Network/DeviceManager.h"
#include "ModemLink/Network/Private/EmulatedWifiDevice.h"
#include "ModemLink/Network/Private/Facilities/DeviceEmulatorCalls.h"
#include "ModemLink/Network/Private/Facilities/DeviceEmulatorProxy.h"
#include "tests/support/DeviceEmulatorProcess.h"
#include "tests/support/LogCapture.h"

#include <QStringList>
#include <atomic>
#include <gtest/gtest.h>
#include <memory>

namespace Zorv {
namespace Testing {

// The real emulated Wi-Fi device in a started device manager, and the link to
// the real emulator program; the manager's events are recorded.
class EmulatedWifiFixture : public testing::Test
{
protected:
    using DEVICE_STATE = Network::DEVICE_STATE;
    using Proxy = Network::Private::Facilities::DeviceEmulatorProxy;

    EmulatedWifiFixture() : manager(Network::DeviceManager::SignalThresholdsDelegate(&Thresholds))
    {
        manager.DeviceStateChanged.Add([this](Network::DEVICE_KIND kind, DEVICE_STATE state) {
            if (kind == Network::DEVICE_KIND_EmulatedWifi)
                Record(Network::DeviceStateHelper::DEVICE_STATE_ToString(state).remove("DEVICE_STATE_"));
        });
        manager.IpAddressChanged.Add([this](Network::DEVICE_KIND, QString address) { Record("ip " + address); });
        manager.RegisterDevice(Network::DEVICE_KIND_EmulatedWifi);
        manager.Start();
        wifi = Network::Private::EmulatedWifiDevice::GetInstance();
    }

    ~EmulatedWifiFixture() override { manager.Stop(); }

    static Network::SignalThresholds Thresholds(Network::DEVICE_MODEL) { return Network::SignalThresholds(-124, -11); }

    // Starts the emulator with the scenario and opens the link to it.
    void Link(QStringList const& scenario = {})
    {
        emulator.reset(new DeviceEmulatorProcess(scenario));
        ASSERT_TRUE(emulator->IsListening());
        ASSERT_TRUE(Proxy::TryConnect(Network::Private::Facilities::DeviceEmulatorCalls::PipeName, "1.0",
                                      System::Delegate<void()>([this] {
                                          ++disconnects;
                                          disconnected.Set();
                                      })));
        ASSERT_TRUE(emulator->WaitForLine("InitializeConnection \"1.0\""));
    }

    void Record(QString const& event)
    {
        System::CriticalSectionLock guard(lock);
        events << event;
        eventArrived.Set();
    }

    // The events raised so far, once the device's worker has delivered them.
    QStringList TakeEvents()
    {
        wifi->RefreshDeviceState();
        System::CriticalSectionLock guard(lock);
        QStringList taken = events;
        events.clear();
        taken.removeLast(); // the refresh's own
        return taken;
    }

    // Waits until the event has been raised; the events up to it are consumed.
    bool WaitForEvent(QString const& event)
    {
        for (;;)
        {
            {
                System::CriticalSectionLock guard(lock);
                int const at = events.indexOf(event);
                if (at >= 0)
                {
                    events = events.mid(at + 1);
                    return true;
                }
            }
            if (!eventArrived.WaitOne(60000))
                return false;
        }
    }

    // The states pushed to the emulator, repeats in a row counted once: an
    // unavailable device also pushes its state when it is refreshed.
    static QStringList Collapsed(QStringList const& states)
    {
        QStringList collapsed;
        for (QString const& state : states)
        {
            if (collapsed.isEmpty() || collapsed.last() != state)
                collapsed << state;
        }
        return collapsed;
    }

    QStringList PushedStates() const
    {
        QStringList states;
        for (QString const& line : emulator->GetLines("SetWifiState "))
            states << line.mid(QString("SetWifiState \"").size()).chopped(1);
        return Collapsed(states);
    }

    // Waits until the pushes, collapsed, are the expected ones.
    bool WaitForPushes(QStringList const& expected)
    {
        return emulator->WaitUntil([&] { return PushedStates() == Collapsed(expected); });
    }

    LogCapture log;
    Network::DeviceManager manager;
    Network::Private::EmulatedWifiDevice* wifi = nullptr;
    std::unique_ptr<DeviceEmulatorProcess> emulator;
    std::atomic<int> disconnects{0};
    System::EventHandle disconnected = System::EventHandle::CreateAutoResetEvent();
    System::CriticalSection lock;
    QStringList events;
    System::EventHandle eventArrived = System::EventHandle::CreateAutoResetEvent();
};

} // namespace Testing
} // namespace Zorv
