#pragma once

#include "Basis/System/EventHandle.h"
#include "ModemLink/Network/DeviceManager.h"

#include <QStringList>

namespace Zorv {
namespace Testing {

// A real device manager with one registered kind, whose events are recorded
// as text: the state's short name ("Ready"), "ip ADDRESS" and "info".
class RecordedDeviceManager
{
public:
    explicit RecordedDeviceManager(Network::DEVICE_KIND kind)
        : manager(Network::DeviceManager::SignalThresholdsDelegate(&Thresholds)), kind_(kind)
    {
        manager.DeviceStateChanged.Add([this](Network::DEVICE_KIND, Network::DEVICE_STATE state) {
            Record(Network::DeviceStateHelper::DEVICE_STATE_ToString(state).remove("DEVICE_STATE_"));
        });
        manager.IpAddressChanged.Add([this](Network::DEVICE_KIND, QString address) { Record("ip " + address); });
        manager.DeviceInfoChanged.Add([this](Network::DEVICE_KIND) { Record("info"); });
    }

    ~RecordedDeviceManager() { manager.Stop(); }
    RecordedDeviceManager(RecordedDeviceManager const&) = delete;
    RecordedDeviceManager& operator=(RecordedDeviceManager const&) = delete;

    // Registers and starts the device, which then works on its own worker.
    Network::Device* Start()
    {
        manager.RegisterDevice(kind_);
        manager.Start();
        return manager.GetDevice(kind_);
    }

    // The events so far, once the worker has delivered what it had queued and
    // what that queued in turn: two state refreshes run there after them, and
    // their own events (the state as it stands) are left out.
    QStringList Take()
    {
        Network::Device* const device = manager.GetDevice(kind_);
        device->RefreshDeviceState();
        device->RefreshDeviceState();
        QString const state = Network::DeviceStateHelper::DEVICE_STATE_ToString(device->GetDeviceState())
                                  .remove("DEVICE_STATE_");
        System::CriticalSectionLock guard(lock_);
        QStringList taken = events_;
        events_.clear();
        taken.removeAt(taken.lastIndexOf(state));
        taken.removeAt(taken.lastIndexOf(state));
        return taken;
    }

    // Waits until the event has been raised; the events up to it are consumed.
    bool WaitFor(QString const& event)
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

    // Adds an event of the test's own, such as a completion it subscribed to.
    void Record(QString const& event)
    {
        System::CriticalSectionLock guard(lock_);
        events_ << event;
        arrived_.Set();
    }

    Network::DeviceManager manager;

private:
    static Network::SignalThresholds Thresholds(Network::DEVICE_MODEL) { return Network::SignalThresholds(-124, -11); }

    Network::DEVICE_KIND kind_;
    System::CriticalSection lock_;
    QStringList events_;
    System::EventHandle arrived_ = System::EventHandle::CreateAutoResetEvent();
};

} // namespace Testing
} // namespace Zorv
