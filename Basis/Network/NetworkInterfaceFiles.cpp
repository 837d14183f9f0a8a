#include "Basis/Network/NetworkInterfaceFiles.h"

#include "Basis/System/OverridableText.h"
#include "Basis/System/RuntimePaths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <net/if.h>

namespace Zorv {
namespace Network {

namespace {

System::OverridableText& Root()
{
    static System::OverridableText root("/sys");
    return root;
}

// Values are one short line; a bound keeps a strange file from filling memory.
qint64 const MaxValueBytes = 4096;

} // namespace

QString NetworkInterfaceFiles::GetSysfsRoot()
{
    return Root().Get();
}

void NetworkInterfaceFiles::SetSysfsRoot(QString const& root)
{
    Root().Set(root);
}

QString NetworkInterfaceFiles::InterfacePath(QString const& name, QString const& file)
{
    return GetSysfsRoot() + "/class/net/" + name + "/" + file;
}

QString NetworkInterfaceFiles::ReadValue(QString const& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.read(MaxValueBytes)).trimmed();
}

QStringList NetworkInterfaceFiles::GetInterfaceNames()
{
    QDir const folder(GetSysfsRoot() + "/class/net");
    return folder.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::System, QDir::Unsorted);
}

QString NetworkInterfaceFiles::Find(QString const& macAddress, QString const& adapterId)
{
    bool const byName = System::RuntimePaths::IsPlainFileName(adapterId);
    if (!byName && macAddress.isEmpty())
        return QString();
    for (QString const& name : GetInterfaceNames())
    {
        if (byName && name.compare(adapterId, Qt::CaseInsensitive) == 0)
            return name;
        if (!macAddress.isEmpty() &&
            ReadValue(InterfacePath(name, "address")).compare(macAddress, Qt::CaseInsensitive) == 0)
            return name;
    }
    return QString();
}

int NetworkInterfaceFiles::ReadType(QString const& name)
{
    bool ok = false;
    int const type = ReadValue(InterfacePath(name, "type")).toInt(&ok);
    return ok ? type : -1;
}

bool NetworkInterfaceFiles::HasPhysicalDevice(QString const& name)
{
    QString const device = QFileInfo(InterfacePath(name, "device")).canonicalFilePath();
    return !device.isEmpty() && !device.contains("/devices/virtual/");
}

bool NetworkInterfaceFiles::IsWireless(QString const& name)
{
    return QFileInfo::exists(InterfacePath(name, "wireless")) || QFileInfo::exists(InterfacePath(name, "phy80211"));
}

bool NetworkInterfaceFiles::IsUpAndRunning(QString const& name)
{
    bool ok = false;
    unsigned const flags = ReadValue(InterfacePath(name, "flags")).toUInt(&ok, 16);
    if (!ok || (flags & IFF_UP) == 0)
        return false;
    // The kernel reports an interface as running when its operational state is up or
    // not known (loopback and most virtual links never report one).
    QString const state = ReadValue(InterfacePath(name, "operstate"));
    return state == "up" || state == "unknown";
}

bool NetworkInterfaceFiles::HasCarrier(QString const& name)
{
    return ReadValue(InterfacePath(name, "carrier")) == "1";
}

bool NetworkInterfaceFiles::TryReadByteCounters(QString const& name, long long& received, long long& sent)
{
    bool receivedOk = false;
    bool sentOk = false;
    long long const in = ReadValue(InterfacePath(name, "statistics/rx_bytes")).toLongLong(&receivedOk);
    long long const out = ReadValue(InterfacePath(name, "statistics/tx_bytes")).toLongLong(&sentOk);
    if (!receivedOk || !sentOk)
        return false;
    received = in;
    sent = out;
    return true;
}

QByteArray NetworkInterfaceFiles::ReadHardwareAddress(QString const& name)
{
    QStringList const parts = ReadValue(InterfacePath(name, "address")).split(':');
    if (parts.size() != 6)
        return QByteArray();
    QByteArray bytes;
    for (QString const& part : parts)
    {
        bool ok = false;
        unsigned const value = part.toUInt(&ok, 16);
        if (!ok || part.length() != 2)
            return QByteArray();
        bytes.append(static_cast<char>(value));
    }
    return bytes;
}

QString NetworkInterfaceFiles::ReadDriverVersion(QString const& name)
{
    return ReadValue(InterfacePath(name, "device/driver/module/version"));
}

QString NetworkInterfaceFiles::UsbDevicePath(QString const& name)
{
    QString const device = QFileInfo(InterfacePath(name, "device")).canonicalFilePath();
    // A USB network function sits below the USB device that carries the ids.
    return device.isEmpty() ? QString() : QFileInfo(device).path();
}

QString NetworkInterfaceFiles::ReadDeviceValue(QString const& name, char const* usbFile, char const* pciFile)
{
    QString const device = QFileInfo(InterfacePath(name, "device")).canonicalFilePath();
    if (device.isEmpty())
        return QString();
    // A USB network function sits below the USB device that carries the strings.
    QString const usbValue = ReadValue(QFileInfo(device).path() + "/" + usbFile);
    return usbValue.isEmpty() ? ReadValue(device + "/" + pciFile) : usbValue;
}

bool NetworkInterfaceFiles::TryReadUsbIds(QString const& name, quint16& vendorId, quint16& productId)
{
    QString const usbDevice = UsbDevicePath(name);
    if (usbDevice.isEmpty())
        return false;
    // Four hexadecimal digits each, as the kernel writes them.
    QString const vendorText = ReadValue(usbDevice + "/idVendor");
    QString const productText = ReadValue(usbDevice + "/idProduct");
    bool vendorOk = false;
    bool productOk = false;
    ushort const vendor = vendorText.toUShort(&vendorOk, 16);
    ushort const product = productText.toUShort(&productOk, 16);
    if (!vendorOk || !productOk || vendorText.size() != 4 || productText.size() != 4)
        return false;
    vendorId = vendor;
    productId = product;
    return true;
}

QString NetworkInterfaceFiles::ReadVendor(QString const& name)
{
    return ReadDeviceValue(name, "manufacturer", "vendor");
}

QString NetworkInterfaceFiles::ReadModel(QString const& name)
{
    return ReadDeviceValue(name, "product", "device");
}

} // namespace Network
} // namespace Zorv
