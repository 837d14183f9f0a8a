#pragma once

#include <QString>
#include <functional>

namespace Zorv {
namespace System {

// The texts by which the device layer knows a plugged USB device or CD-ROM
// drive: "USB\VID_12d1&PID_1506" and "USBSTOR\CDROM&VEN_ABC&PROD_X&REV_1.0".
class DevicePaths
{
public:
    // A device attribute's text; empty when the device does not have it.
    using AttributeReader = std::function<QString(char const* name)>;

    // Ids as hexadecimal text (sysfs "idVendor"); missing or not a number counts as 0.
    static QString FormUsbDevicePath(QString const& vendorId, QString const& productId);
    // Texts as sysfs gives them, blank-padded; a missing text counts as empty.
    static QString FormCdromDevicePath(QString const& vendor, QString const& model, QString const& revision);

    // The path of a device of the "usb" or "scsi" subsystem; empty for a SCSI
    // device that is no CD-ROM drive (type 5) or whose type cannot be read.
    static QString FromDevice(QString const& subsystem, AttributeReader const& read);
};

} // namespace System
} // namespace Zorv
