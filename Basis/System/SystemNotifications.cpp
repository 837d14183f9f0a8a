#include "Basis/System/SystemNotifications.h"

#include "Basis/System/Logger.h"
#include "Basis/System/Private/AddressChangeWatch.h"

#include <cerrno>
#include <cstring>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

namespace Zorv {
namespace System {

SystemNotifications::DeviceWatch SystemNotifications::DeviceWatch::UsbDevicesAndCdromDrives()
{
    // A CD-ROM drive is a SCSI device of type 5, as the CD-ROM lookup of the modems decides.
    return {"udev",
            {{"usb", "usb_device"}, {"scsi", "scsi_device"}},
            [](QString const& subsystem, DevicePaths::AttributeReader const& attribute,
               DevicePaths::AttributeReader const&) { return DevicePaths::FromDevice(subsystem, attribute); }};
}

SystemNotifications::SystemNotifications(Handlers const& handlers, bool watchDevices, bool watchAddresses,
                                         DeviceWatch const& deviceWatch)
    : handlers_(handlers), stopEvent_(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK))
{
    if (stopEvent_ < 0)
        LOG_ERROR("SystemNotifications: cannot create the stop event: " << std::strerror(errno));
    if (watchDevices)
        devices_ = std::make_unique<Private::UdevDeviceWatch>(deviceWatch.source, deviceWatch.filters,
                                                              deviceWatch.pathOf);
    if (watchAddresses)
        addresses_ = std::make_unique<Private::AddressChangeWatch>();
}

SystemNotifications::~SystemNotifications()
{
    if (stopEvent_ >= 0)
        ::close(stopEvent_);
}

void SystemNotifications::Stop()
{
    if (stopEvent_ < 0)
        return;
    uint64_t const one = 1;
    ssize_t const written = ::write(stopEvent_, &one, sizeof(one));
    (void)written;
}

bool SystemNotifications::IsStopRequested() const
{
    if (stopEvent_ < 0)
        return true;
    pollfd descriptor{stopEvent_, POLLIN, 0};
    return ::poll(&descriptor, 1, 0) == 1;
}

void SystemNotifications::Run()
{
    // Without its stop event the thread could never be ended.
    if (stopEvent_ < 0)
        return;
    if (devices_)
        devices_->ReportPresent(handlers_.deviceInserted);
    enum
    {
        StopSlot,
        DevicesSlot,
        AddressesSlot,
        SlotCount
    };
    pollfd descriptors[SlotCount] = {{stopEvent_, POLLIN, 0},
                                     {devices_ ? devices_->GetDescriptor() : -1, POLLIN, 0},
                                     {addresses_ ? addresses_->GetDescriptor() : -1, POLLIN, 0}};
    for (;;)
    {
        if (::poll(descriptors, SlotCount, -1) < 0)
        {
            if (errno == EINTR)
                continue;
            LOG_ERROR("SystemNotifications: cannot wait for notifications: " << std::strerror(errno));
            return;
        }
        for (pollfd& watch : descriptors)
        {
            // A broken socket would wake the loop forever.
            if ((watch.revents & (POLLERR | POLLHUP | POLLNVAL)) != 0 && (watch.revents & POLLIN) == 0)
            {
                LOG_ERROR("SystemNotifications: a watch failed and is given up");
                watch.fd = -1;
                watch.revents = 0;
            }
        }
        if (descriptors[DevicesSlot].revents != 0)
            devices_->ReceiveWaiting(handlers_.deviceInserted, handlers_.deviceRemoved);
        if (descriptors[AddressesSlot].revents != 0)
        {
            for (int changes = addresses_->Receive(); changes > 0; --changes)
                handlers_.ipAddressChanged();
        }
        if (descriptors[StopSlot].revents != 0)
            return;
    }
}

} // namespace System
} // namespace Zorv
