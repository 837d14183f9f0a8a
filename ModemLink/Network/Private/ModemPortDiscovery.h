#pragma once

#include "ModemLink/Network/Private/ComPortDeviceInfo.h"
#include "ModemLink/Network/Private/SerialPortRecords.h"

#include <QSet>
#include <functional>

namespace Zorv {
namespace Network {
namespace Private {

// The supported modem found among the serial ports.
struct ModemPortChoice
{
    bool found = false;
    ComPortDeviceInfo row;
    QString atPort;
    // The dialer's port; empty when the modem has none.
    QString dataPort;
    // Sysfs path of the modem's USB device; empty for an extra port.
    QString usbDevice;
};

// Whether the tty at the node answers as an AT port.
using AtPortProbe = std::function<bool(QString const& node)>;

// The modem of the first port in list order that passes an enabled row, with
// the first such row. A port with USB ids must match the row's paths; its
// modem's AT port is the tty of the row's interface number, or, where the row
// gives none, the first of the modem's own ttys that answers the probe. A port
// without ids is matched by name.
ModemPortChoice FindModemPort(QList<SerialPortRecord> const& ports, QList<ComPortDeviceInfo> const& rows,
                              QSet<DEVICE_MODEL> const& enabledModels, AtPortProbe const& probe);

// Sends "AT" and waits up to the given time for "OK"; false while another
// holds the port's lock.
bool ProbeAtPort(QString const& node, int waitMilliseconds);

} // namespace Private
} // namespace Network
} // namespace Zorv
