#include "ModemLink/Network/Private/CdromDrives.h"

#include "ModemLink/Network/Device.h"
#include "ModemLink/Network/Private/UdevPointers.h"

namespace Zorv {
namespace Network {
namespace Private {

namespace {

bool PassesNameTest(CdromDrive const& drive, QString const& vendorName, QString const& productName)
{
    if (vendorName.isEmpty() || productName.isEmpty())
        return true;
    return drive.hasCharacteristics && drive.vendorName.compare(vendorName, Qt::CaseInsensitive) == 0 &&
           drive.productName.compare(productName, Qt::CaseInsensitive) == 0;
}

QString FormUsbId(CdromDrive::UsbIdentity const& identity)
{
    return QString("USB\\VID_%0&PID_%1&")
        .arg(identity.vendorId, 4, 16, QChar('0'))
        .arg(identity.productId, 4, 16, QChar('0'));
}

bool PassesUsbTest(CdromDrive const& drive, QString const& usbIdPrefix)
{
    if (usbIdPrefix.isEmpty())
        return true;
    for (CdromDrive::UsbIdentity const& identity : drive.ancestors)
    {
        if (FormUsbId(identity).startsWith(usbIdPrefix, Qt::CaseInsensitive))
            return true;
    }
    return false;
}

QString Attribute(udev_device* device, char const* name)
{
    char const* value = udev_device_get_sysattr_value(device, name);
    return value == nullptr ? QString() : QString::fromUtf8(value).trimmed();
}

int HexAttribute(udev_device* device, char const* name)
{
    bool converted = false;
    int const value = Attribute(device, name).toInt(&converted, 16);
    return converted ? value : 0;
}

QList<CdromDrive::UsbIdentity> ReadAncestors(udev_device* device)
{
    QList<CdromDrive::UsbIdentity> ancestors;
    // Parents belong to the child: they are not unreferenced here.
    for (udev_device* parent = udev_device_get_parent(device); parent != nullptr;
         parent = udev_device_get_parent(parent))
    {
        CdromDrive::UsbIdentity identity;
        identity.vendorId = HexAttribute(parent, "idVendor");
        identity.productId = HexAttribute(parent, "idProduct");
        ancestors << identity;
    }
    return ancestors;
}

// Block devices below the drive; a medium is present when its size is not 0,
// and a whole disk with partitions is no leaf.
QList<CdromDrive::Medium> ReadMedia(udev* context, udev_device* drive)
{
    EnumeratePointer enumeration(udev_enumerate_new(context), &udev_enumerate_unref);
    if (!enumeration || udev_enumerate_add_match_subsystem(enumeration.get(), "block") < 0 ||
        udev_enumerate_add_match_parent(enumeration.get(), drive) < 0 ||
        udev_enumerate_scan_devices(enumeration.get()) < 0)
        return {};
    struct Block
    {
        QString path;
        QString name;
        bool present;
    };
    QList<Block> blocks;
    udev_list_entry* entry;
    udev_list_entry_foreach(entry, udev_enumerate_get_list_entry(enumeration.get()))
    {
        DevicePointer device(udev_device_new_from_syspath(context, udev_list_entry_get_name(entry)),
                             &udev_device_unref);
        if (!device)
            continue;
        QString const size = Attribute(device.get(), "size");
        blocks.append({QString::fromUtf8(udev_device_get_syspath(device.get())),
                       QString::fromUtf8(udev_device_get_sysname(device.get())), !size.isEmpty() && size != "0"});
    }
    QList<CdromDrive::Medium> media;
    for (Block const& block : blocks)
    {
        bool hasChild = false;
        for (Block const& other : blocks)
            hasChild = hasChild || (other.present && other.path.startsWith(block.path + "/"));
        media.append({block.name, block.present && !hasChild});
    }
    return media;
}

} // namespace

QStringList MatchCdromVolumes(QList<CdromDrive> const& drives, QString const& usbIdPrefix, QString const& vendorName,
                              QString const& productName)
{
    QStringList names;
    for (CdromDrive const& drive : drives)
    {
        if (!PassesNameTest(drive, vendorName, productName) || !PassesUsbTest(drive, usbIdPrefix))
            continue;
        for (CdromDrive::Medium const& medium : drive.media)
        {
            if (medium.isLeaf && !medium.name.isEmpty())
                names << medium.name;
        }
    }
    return names;
}

QList<CdromDrive> ReadCdromDrives()
{
    UdevPointer context(udev_new(), &udev_unref);
    if (!context)
        return {};
    EnumeratePointer enumeration(udev_enumerate_new(context.get()), &udev_enumerate_unref);
    // SCSI type 5: a CD or DVD drive.
    if (!enumeration || udev_enumerate_add_match_subsystem(enumeration.get(), "scsi") < 0 ||
        udev_enumerate_add_match_sysattr(enumeration.get(), "type", "5") < 0 ||
        udev_enumerate_scan_devices(enumeration.get()) < 0)
        return {};
    QList<CdromDrive> drives;
    udev_list_entry* entry;
    udev_list_entry_foreach(entry, udev_enumerate_get_list_entry(enumeration.get()))
    {
        DevicePointer device(udev_device_new_from_syspath(context.get(), udev_list_entry_get_name(entry)),
                             &udev_device_unref);
        if (!device)
            continue;
        CdromDrive drive;
        drive.hasCharacteristics = udev_device_get_sysattr_value(device.get(), "vendor") != nullptr ||
                                   udev_device_get_sysattr_value(device.get(), "model") != nullptr;
        drive.vendorName = Attribute(device.get(), "vendor");
        drive.productName = Attribute(device.get(), "model");
        drive.ancestors = ReadAncestors(device.get());
        drive.media = ReadMedia(context.get(), device.get());
        drives << drive;
    }
    return drives;
}

} // namespace Private

QStringList Device::FindCdromVolumes(QString const& usbIdPrefix, QString const& vendorName,
                                     QString const& productName)
{
    return Private::MatchCdromVolumes(Private::ReadCdromDrives(), usbIdPrefix, vendorName, productName);
}

} // namespace Network
} // namespace Zorv
