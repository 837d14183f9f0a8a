#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>

namespace Zorv {
namespace Network {

// The kernel's view of network interfaces under <sysfs>/class/net. The sysfs
// root can be pointed at a prepared tree so that tests see any interface.
class NetworkInterfaceFiles
{
public:
    static QString GetSysfsRoot();
    // Empty restores /sys.
    static void SetSysfsRoot(QString const& root);

    // Interface names in directory order.
    static QStringList GetInterfaceNames();
    // The first listed interface whose name equals the adapter id or whose hardware
    // address equals the MAC text, both ignoring case; empty keys match nothing.
    static QString Find(QString const& macAddress, QString const& adapterId);

    // The link type (ARPHRD_*: 1 for Ethernet), or -1 when unreadable.
    static int ReadType(QString const& name);
    // Backed by hardware: a device that is not one of the kernel's virtual ones.
    static bool HasPhysicalDevice(QString const& name);
    // A Wi-Fi link, which also reports the Ethernet type.
    static bool IsWireless(QString const& name);

    // Administratively up and operationally running, as the IFF_UP and IFF_RUNNING flags say.
    static bool IsUpAndRunning(QString const& name);
    // Carrier present on the link.
    static bool HasCarrier(QString const& name);
    static bool TryReadByteCounters(QString const& name, long long& received, long long& sent);

    // Six-byte hardware address, or empty.
    static QByteArray ReadHardwareAddress(QString const& name);
    // Version of the driver's kernel module, when it publishes one.
    static QString ReadDriverVersion(QString const& name);
    // Maker and product: the USB strings, or the PCI ids.
    static QString ReadVendor(QString const& name);
    static QString ReadModel(QString const& name);
    // The vendor and product ids of the USB device the interface belongs to;
    // false for an interface of no USB device or with unreadable ids.
    static bool TryReadUsbIds(QString const& name, quint16& vendorId, quint16& productId);

private:
    static QString InterfacePath(QString const& name, QString const& file);
    static QString ReadValue(QString const& path);
    static QString ReadDeviceValue(QString const& name, char const* usbFile, char const* pciFile);
    // The folder of the USB device above the interface's function, or empty.
    static QString UsbDevicePath(QString const& name);
};

} // namespace Network
} // namespace Zorv
