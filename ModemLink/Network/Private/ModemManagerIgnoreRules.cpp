#include "ModemLink/Network/Private/ModemManagerIgnoreRules.h"

#include <QRegularExpression>

namespace Zorv {
namespace Network {
namespace Private {

namespace {

// Four digits are a whole id, fewer a prefix of one.
int const UsbIdDigits = 4;

} // namespace

bool ReadUsbIdMatch(QString const& devicePathPrefix, UsbIdMatch& match)
{
    static QRegularExpression const form("^USB\\\\VID_([0-9a-f]{4})&PID_([0-9a-f]{0,4})$",
                                         QRegularExpression::CaseInsensitiveOption);
    QRegularExpressionMatch const parts = form.match(devicePathPrefix);
    if (!parts.hasMatch())
        return false;
    match.vendor = parts.captured(1).toLower();
    match.product = parts.captured(2).toLower();
    if (match.product.size() < UsbIdDigits)
        match.product += '*';
    return true;
}

QString FormModemManagerIgnoreRules(QList<ComPortDeviceInfo> const& rows, QString& refused)
{
    // ATTRS looks at the event's device and its parents: the USB device itself,
    // its interfaces and every tty and network interface below it get the property.
    QString rules = "# The modems VelantaInternetService drives, made from its table of modems at build time:\n"
                    "# ModemManager leaves a device with ID_MM_DEVICE_IGNORE alone.\n";
    for (ComPortDeviceInfo const& row : rows)
    {
        for (QString const& prefix : row.devicePaths)
        {
            UsbIdMatch match;
            if (!ReadUsbIdMatch(prefix, match))
            {
                refused = prefix;
                return QString();
            }
            rules += QString("SUBSYSTEMS==\"usb\", ATTRS{idVendor}==\"%1\", ATTRS{idProduct}==\"%2\", "
                             "ENV{ID_MM_DEVICE_IGNORE}=\"1\"\n")
                         .arg(match.vendor, match.product);
        }
    }
    return rules;
}

} // namespace Private
} // namespace Network
} // namespace Zorv
