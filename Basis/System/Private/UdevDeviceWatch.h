#pragma once

#include "Basis/System/DevicePaths.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QPair>

struct udev;
struct udev_device;
struct udev_monitor;

namespace Zorv {
namespace System {
namespace Private {

// Arrivals and removals of devices from a libudev monitor, each turned into a
// path text at its arrival. Attributes are gone when a device is removed, so a
// removal reports the path its arrival had, remembered by sysfs path.
class UdevDeviceWatch
{
public:
    // The device's subsystem, a reader of its sysfs attributes and one of its
    // properties; an empty result means no event for that device.
    using PathOf = std::function<QString(QString const& subsystem, DevicePaths::AttributeReader const& attribute,
                                         DevicePaths::AttributeReader const& property)>;
    using Handler = std::function<void(QString const&)>;
    // Subsystem and device type; an empty type matches every type.
    using Filter = QPair<QByteArray, QByteArray>;

    // Armed at once: events from now on wait in the monitor's socket.
    // source is "udev" (after udevd's rules) or "kernel".
    UdevDeviceWatch(QByteArray const& source, QList<Filter> const& filters, PathOf const& pathOf);
    ~UdevDeviceWatch();
    UdevDeviceWatch(UdevDeviceWatch const&) = delete;
    UdevDeviceWatch& operator=(UdevDeviceWatch const&) = delete;

    // -1 when the monitor could not be set up (logged).
    int GetDescriptor() const;
    // Every matching device present now, as an arrival.
    void ReportPresent(Handler const& inserted);
    // Every waiting event.
    void ReceiveWaiting(Handler const& inserted, Handler const& removed);

private:
    bool Matches(udev_device* device) const;
    void Arrived(udev_device* device, Handler const& inserted);

    udev* context_;
    udev_monitor* monitor_;
    QList<Filter> filters_;
    PathOf pathOf_;
    QHash<QString, QString> paths_;
};

} // namespace Private
} // namespace System
} // namespace Zorv
