#include "Basis/System/Private/UdevDeviceWatch.h"

#include "Basis/System/Logger.h"

#include <libudev.h>
#include <memory>

namespace Zorv {
namespace System {
namespace Private {

namespace {

using EnumeratePointer = std::unique_ptr<udev_enumerate, decltype(&udev_enumerate_unref)>;
using DevicePointer = std::unique_ptr<udev_device, decltype(&udev_device_unref)>;

QString Text(char const* value)
{
    return value == nullptr ? QString() : QString::fromUtf8(value);
}

} // namespace

UdevDeviceWatch::UdevDeviceWatch(QByteArray const& source, QList<Filter> const& filters, PathOf const& pathOf)
    : context_(udev_new()), monitor_(nullptr), filters_(filters), pathOf_(pathOf)
{
    if (context_ != nullptr)
        monitor_ = udev_monitor_new_from_netlink(context_, source.constData());
    bool armed = monitor_ != nullptr;
    for (Filter const& filter : filters_)
    {
        armed = armed && udev_monitor_filter_add_match_subsystem_devtype(
                             monitor_, filter.first.constData(),
                             filter.second.isEmpty() ? nullptr : filter.second.constData()) >= 0;
    }
    armed = armed && udev_monitor_enable_receiving(monitor_) >= 0;
    if (!armed)
    {
        LOG_ERROR("UdevDeviceWatch: cannot watch " << QString::fromLatin1(source) << " device events; plugged devices go unnoticed");
        if (monitor_ != nullptr)
            udev_monitor_unref(monitor_);
        monitor_ = nullptr;
    }
}

UdevDeviceWatch::~UdevDeviceWatch()
{
    if (monitor_ != nullptr)
        udev_monitor_unref(monitor_);
    if (context_ != nullptr)
        udev_unref(context_);
}

int UdevDeviceWatch::GetDescriptor() const
{
    return monitor_ != nullptr ? udev_monitor_get_fd(monitor_) : -1;
}

bool UdevDeviceWatch::Matches(udev_device* device) const
{
    QByteArray const subsystem = udev_device_get_subsystem(device);
    QByteArray const type = udev_device_get_devtype(device);
    for (Filter const& filter : filters_)
    {
        if (filter.first == subsystem && (filter.second.isEmpty() || filter.second == type))
            return true;
    }
    return false;
}

void UdevDeviceWatch::Arrived(udev_device* device, Handler const& inserted)
{
    QString const path = pathOf_(
        Text(udev_device_get_subsystem(device)),
        [device](char const* name) { return Text(udev_device_get_sysattr_value(device, name)); },
        [device](char const* name) { return Text(udev_device_get_property_value(device, name)); });
    if (path.isEmpty())
        return;
    paths_.insert(Text(udev_device_get_syspath(device)), path);
    inserted(path);
}

void UdevDeviceWatch::ReportPresent(Handler const& inserted)
{
    if (monitor_ == nullptr)
        return;
    EnumeratePointer enumeration(udev_enumerate_new(context_), &udev_enumerate_unref);
    if (!enumeration)
        return;
    for (Filter const& filter : filters_)
        udev_enumerate_add_match_subsystem(enumeration.get(), filter.first.constData());
    if (udev_enumerate_scan_devices(enumeration.get()) < 0)
        return;
    udev_list_entry* entry;
    udev_list_entry_foreach(entry, udev_enumerate_get_list_entry(enumeration.get()))
    {
        DevicePointer device(udev_device_new_from_syspath(context_, udev_list_entry_get_name(entry)),
                             &udev_device_unref);
        if (device && Matches(device.get()))
            Arrived(device.get(), inserted);
    }
}

void UdevDeviceWatch::ReceiveWaiting(Handler const& inserted, Handler const& removed)
{
    if (monitor_ == nullptr)
        return;
    // The monitor's socket does not block: no device means nothing is waiting.
    for (;;)
    {
        DevicePointer device(udev_monitor_receive_device(monitor_), &udev_device_unref);
        if (!device)
            return;
        QByteArray const action = udev_device_get_action(device.get());
        if (action == "add")
        {
            Arrived(device.get(), inserted);
        }
        else if (action == "remove")
        {
            QString const path = paths_.take(Text(udev_device_get_syspath(device.get())));
            if (!path.isEmpty())
                removed(path);
        }
    }
}

} // namespace Private
} // namespace System
} // namespace Zorv
