#include "ModemLink/Network/Private/SerialPortRecords.h"

#include "ModemLink/Network/Private/UdevPointers.h"

#include <QFileInfo>
#include <QStringList>
#include <dirent.h>
#include <mutex>

namespace Zorv {
namespace Network {
namespace Private {

namespace {

int NumberAttribute(udev_device* device, char const* name, int base, int missing)
{
    char const* value = device == nullptr ? nullptr : udev_device_get_sysattr_value(device, name);
    bool converted = false;
    int const number = value == nullptr ? missing : QString::fromUtf8(value).trimmed().toInt(&converted, base);
    return converted ? number : missing;
}

SerialPortRecord ReadRecord(udev_device* tty)
{
    SerialPortRecord record;
    record.node = QString::fromUtf8(udev_device_get_devnode(tty));
    // Parents belong to the child: they are not unreferenced here.
    udev_device* const usbInterface = udev_device_get_parent_with_subsystem_devtype(tty, "usb", "usb_interface");
    udev_device* const usbDevice = udev_device_get_parent_with_subsystem_devtype(tty, "usb", "usb_device");
    if (usbDevice == nullptr)
        return record;
    record.vendorId = NumberAttribute(usbDevice, "idVendor", 16, 0);
    record.productId = NumberAttribute(usbDevice, "idProduct", 16, 0);
    record.interfaceNumber = NumberAttribute(usbInterface, "bInterfaceNumber", 16, -1);
    record.usbDevice = QString::fromUtf8(udev_device_get_syspath(usbDevice));
    return record;
}

QList<SerialPortRecord> ReadTtys()
{
    UdevPointer context(udev_new(), &udev_unref);
    if (!context)
        return {};
    EnumeratePointer enumeration(udev_enumerate_new(context.get()), &udev_enumerate_unref);
    if (!enumeration || udev_enumerate_add_match_subsystem(enumeration.get(), "tty") < 0 ||
        udev_enumerate_scan_devices(enumeration.get()) < 0)
        return {};
    QList<SerialPortRecord> ports;
    udev_list_entry* entry;
    udev_list_entry_foreach(entry, udev_enumerate_get_list_entry(enumeration.get()))
    {
        DevicePointer device(udev_device_new_from_syspath(context.get(), udev_list_entry_get_name(entry)),
                             &udev_device_unref);
        // Virtual terminals and the like have no parent device: not serial ports.
        if (device && udev_device_get_devnode(device.get()) != nullptr && udev_device_get_parent(device.get()) != nullptr)
            ports << ReadRecord(device.get());
    }
    return ports;
}

// Each tty's name with the inode of its entry, which a device made anew gets
// anew (sysfs numbers its nodes without reuse): one folder read, where the
// udev enumeration reads several files of each tty and of its parents.
QStringList TtyIdentities()
{
    QStringList identities;
    DIR* const folder = ::opendir("/sys/class/tty");
    if (folder == nullptr)
        return identities;
    while (dirent const* entry = ::readdir(folder))
    {
        if (entry->d_name[0] != '.')
            identities << QString::fromUtf8(entry->d_name) + ':' + QString::number(entry->d_ino);
    }
    ::closedir(folder);
    identities.sort();
    return identities;
}

// The modem search looks once a second while no modem is open: the ttys are
// enumerated again only when the set of tty devices changed.
QList<SerialPortRecord> ReadTtysWhenChanged()
{
    static std::mutex lock;
    static QStringList lastIdentities;
    static QList<SerialPortRecord> lastTtys;
    QStringList identities = TtyIdentities();
    std::lock_guard<std::mutex> guard(lock);
    if (identities.isEmpty() || identities != lastIdentities)
    {
        lastTtys = ReadTtys();
        lastIdentities.swap(identities);
    }
    return lastTtys;
}

} // namespace

QList<SerialPortRecord> ReadSerialPorts(QString const& extraPorts)
{
    QList<SerialPortRecord> ports = ReadTtysWhenChanged();
    for (QString const& path : extraPorts.split(';', Qt::SkipEmptyParts))
    {
        SerialPortRecord extra;
        extra.node = path.trimmed();
        if (QFileInfo::exists(extra.node))
            ports.append(extra);
    }
    return ports;
}

} // namespace Private
} // namespace Network
} // namespace Zorv
