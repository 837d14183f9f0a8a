#pragma once

#include "ModemLink/Network/Private/ComPortDeviceInfo.h"

#include <QString>

namespace Zorv {
namespace Network {
namespace Private {

// A USB identity as udev matches it: lower-case hexadecimal as sysfs gives
// idVendor and idProduct, the product a glob when its prefix stops inside it.
struct UsbIdMatch
{
    QString vendor;
    QString product;
};

// "USB\VID_xxxx&PID_" followed by up to four hexadecimal digits; false for any other text.
bool ReadUsbIdMatch(QString const& devicePathPrefix, UsbIdMatch& match);

// udev rules that give every device of the rows, its ports and interfaces the
// property ID_MM_DEVICE_IGNORE, so that ModemManager leaves them to the
// service; empty, with the prefix in refused, when a row's prefix is no USB identity.
QString FormModemManagerIgnoreRules(QList<ComPortDeviceInfo> const& rows, QString& refused);

} // namespace Private
} // namespace Network
} // namespace Zorv
