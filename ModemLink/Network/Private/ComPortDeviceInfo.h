#pragma once

#include "Basis/Network/DeviceModel.h"

#include <QList>
#include <QRegExp>
#include <QString>
#include <QStringList>

namespace Zorv {
namespace Network {
namespace Private {

// One supported modem model: its USB identities, the names of its serial ports
// and the drivers of its network interface.
struct ComPortDeviceInfo
{
    DEVICE_MODEL deviceModel = DEVICE_MODEL_Unknown;
    // "USB\VID_xxxx&PID_x…" prefixes; a prefix may stop inside the product id.
    QStringList devicePaths;
    // The data (dial-up) port's name; empty for a modem used only over Ethernet.
    QRegExp modemPortPattern;
    // Searched in a port's name to find the AT port.
    QRegExp atPortPattern;
    // Driver classes of the modem's Ethernet interface on the other platform.
    QStringList ethernetDriverClasses;
    // USB interface numbers of the AT and the data tty; -1 where not known, and
    // the ports are then told apart by asking them.
    int atInterfaceNumber = -1;
    int dataInterfaceNumber = -1;
    // Kernel drivers of the modem's network interface here.
    QStringList networkDrivers;
};

// The table of supported modems, in matching order.
QList<ComPortDeviceInfo> const& GetSupportedModemDevices();

// The path begins with one of the prefixes, letter case ignored.
bool IsSupportedDevicePath(QString const& path, QStringList const& prefixes);
// "USB\VID_%0&PID_%1" with four or more lower-case hexadecimal digits each.
QString FormUsbDevicePath(int vendorId, int productId);

} // namespace Private
} // namespace Network
} // namespace Zorv
