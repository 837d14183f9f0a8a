#include "Basis/System/DevicePaths.h"

namespace Zorv {
namespace System {

namespace {

QString HexId(QString const& text)
{
    bool converted = false;
    uint const value = text.trimmed().toUInt(&converted, 16);
    return QString("%1").arg(converted ? value : 0u, 4, 16, QChar('0'));
}

// SCSI inquiry texts come padded with blanks to their field width.
QString PathPart(QString const& text)
{
    return text.trimmed().replace(' ', '_');
}

} // namespace

QString DevicePaths::FormUsbDevicePath(QString const& vendorId, QString const& productId)
{
    return QString("USB\\VID_%1&PID_%2").arg(HexId(vendorId), HexId(productId));
}

QString DevicePaths::FormCdromDevicePath(QString const& vendor, QString const& model, QString const& revision)
{
    return QString("USBSTOR\\CDROM&VEN_%1&PROD_%2&REV_%3").arg(PathPart(vendor), PathPart(model), PathPart(revision));
}

QString DevicePaths::FromDevice(QString const& subsystem, AttributeReader const& read)
{
    if (subsystem == "usb")
        return FormUsbDevicePath(read("idVendor"), read("idProduct"));
    if (subsystem == "scsi" && read("type").trimmed() == "5")
        return FormCdromDevicePath(read("vendor"), read("model"),
                                   read("rev"));
    return QString();
}

} // namespace System
} // namespace Zorv
