#pragma once

#include "Basis/System/Private/UdevDeviceWatch.h"

#include <functional>
#include <memory>

namespace Zorv {
namespace System {

namespace Private {
class AddressChangeWatch;
} // namespace Private

// The watch of plugged devices and address changes that a service runs on a
// thread of its own. Both watches are armed at construction; Run reports the
// devices present, then every change, until Stop, which may come from any
// thread at any time, also before Run: Run then reports what is already
// waiting and returns.
class SystemNotifications
{
public:
    struct Handlers
    {
        std::function<void(QString const&)> deviceInserted;
        std::function<void(QString const&)> deviceRemoved;
        std::function<void()> ipAddressChanged;
    };

    // Which devices are watched and how they are named.
    struct DeviceWatch
    {
        QByteArray source;
        QList<Private::UdevDeviceWatch::Filter> filters;
        Private::UdevDeviceWatch::PathOf pathOf;

        // USB devices and CD-ROM drives after udevd's rules, named as DevicePaths says.
        static DeviceWatch UsbDevicesAndCdromDrives();
    };

    SystemNotifications(Handlers const& handlers, bool watchDevices, bool watchAddresses,
                        DeviceWatch const& deviceWatch = DeviceWatch::UsbDevicesAndCdromDrives());
    ~SystemNotifications();
    SystemNotifications(SystemNotifications const&) = delete;
    SystemNotifications& operator=(SystemNotifications const&) = delete;

    void Run();
    void Stop();
    bool IsStopRequested() const;

private:
    Handlers handlers_;
    std::unique_ptr<Private::UdevDeviceWatch> devices_;
    std::unique_ptr<Private::AddressChangeWatch> addresses_;
    int stopEvent_;
};

} // namespace System
} // namespace Zorv
