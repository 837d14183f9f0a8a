#pragma once

#include <QList>
#include <QString>

namespace Zorv {
namespace Network {
namespace Private {

// One serial port of the system as the modem search sees it.
struct SerialPortRecord
{
    QString node;
    // 0 when the port has none (not a USB port, or a listed extra port).
    int vendorId = 0;
    int productId = 0;
    // USB interface number; -1 when none.
    int interfaceNumber = -1;
    // Sysfs path of the USB device the port belongs to; empty when none.
    QString usbDevice;
};

// The ttys of the system (libudev, read again only when a tty device came or
// went), then the extra ports of the text ("a;b") that exist, without ids.
QList<SerialPortRecord> ReadSerialPorts(QString const& extraPorts);

} // namespace Private
} // namespace Network
} // namespace Zorv
