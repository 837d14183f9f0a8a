#pragma once

#include <QString>
#include <QStringList>

namespace Zorv {
namespace Network {
namespace Private {

// What the kernel tells about an opened modem, read under the sysfs root of
// NetworkInterfaceFiles.
class ModemAdapterLookup
{
public:
    // The network interface of the USB device (a sysfs path) whose driver is one
    // of the listed ones, the last one listed winning; without a USB device every
    // interface counts. Empty when there is none or the list is empty.
    static QString RetrieveEthernetAdapterId(QString const& usbDevice, QStringList const& drivers);
    // The version of the kernel module that drives the port's tty; empty when it
    // publishes none.
    static QString RetrieveDriverVersionForComPort(QString const& portName);
};

} // namespace Private
} // namespace Network
} // namespace Zorv
