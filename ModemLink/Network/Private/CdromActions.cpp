#include "ModemLink/Network/Private/CdromActions.h"

#include "ModemLink/Network/Device.h"
#include "Basis/System/Logger.h"
#include "ModemLink/Network/Private/UdevPointers.h"

#include <QFile>
#include <QRegularExpression>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <libusb.h>
#include <linux/cdrom.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <unistd.h>

namespace Zorv {
namespace Network {
namespace Private {

namespace {

char const* const ShortName = "CdromActions";

// The storage-to-network switch request: device to host, vendor, device; no data.
uint8_t const ModeSwitchRequestType = 0xC0;
uint8_t const ModeSwitchRequest = 0xFF;
// A router that does not answer within a second is not switching.
unsigned int const ModeSwitchTimeoutMilliseconds = 1000;

// Bus and address of the USB device above a block device.
bool FindUsbDeviceAbove(QString const& volume, int& busNumber, int& deviceAddress)
{
    UdevPointer udev(udev_new(), &udev_unref);
    if (!udev)
        return false;
    DevicePointer block(udev_device_new_from_subsystem_sysname(udev.get(), "block", volume.toUtf8().constData()),
                        &udev_device_unref);
    if (!block)
        return false;
    udev_device* const usb = udev_device_get_parent_with_subsystem_devtype(block.get(), "usb", "usb_device");
    if (usb == nullptr)
        return false;
    char const* const bus = udev_device_get_sysattr_value(usb, "busnum");
    char const* const address = udev_device_get_sysattr_value(usb, "devnum");
    if (bus == nullptr || address == nullptr)
        return false;
    bool busOk = false;
    bool addressOk = false;
    busNumber = QString::fromLatin1(bus).trimmed().toInt(&busOk);
    deviceAddress = QString::fromLatin1(address).trimmed().toInt(&addressOk);
    return busOk && addressOk;
}

bool SendModeSwitch(int busNumber, int deviceAddress)
{
    libusb_context* context = nullptr;
    if (libusb_init(&context) != 0)
        return false;
    libusb_device** devices = nullptr;
    ssize_t const count = libusb_get_device_list(context, &devices);
    bool sent = false;
    for (ssize_t i = 0; i < count; ++i)
    {
        if (libusb_get_bus_number(devices[i]) != busNumber || libusb_get_device_address(devices[i]) != deviceAddress)
            continue;
        libusb_device_handle* handle = nullptr;
        if (libusb_open(devices[i], &handle) == 0)
        {
            // The router drops off the bus as it switches; the answer tells nothing.
            libusb_control_transfer(handle, ModeSwitchRequestType, ModeSwitchRequest, 0, 0, nullptr, 0,
                                    ModeSwitchTimeoutMilliseconds);
            libusb_close(handle);
            sent = true;
        }
        break;
    }
    if (devices != nullptr)
        libusb_free_device_list(devices, 1);
    libusb_exit(context);
    return sent;
}

// mountinfo writes space, tab, newline and backslash as three octal digits.
QString DecodeMountInfoField(QString const& field)
{
    QString text;
    for (int i = 0; i < field.size(); ++i)
    {
        if (field.at(i) == '\\' && i + 3 < field.size())
        {
            bool isOctal = false;
            int const code = field.mid(i + 1, 3).toInt(&isOctal, 8);
            if (isOctal)
            {
                text += QChar(code);
                i += 3;
                continue;
            }
        }
        text += field.at(i);
    }
    return text;
}

QStringList ReadMountPoints(QString const& volume)
{
    QFile file("/proc/self/mountinfo");
    if (!file.open(QIODevice::ReadOnly))
    {
        LOG_WARN(ShortName << ": Cannot read the mount table: " << file.errorString());
        return QStringList();
    }
    return CdromActions::FindMountPoints(QString::fromUtf8(file.readAll()), volume);
}

void Unmount(QString const& volume, int flags)
{
    for (QString const& mountPoint : ReadMountPoints(volume))
    {
        if (::umount2(QFile::encodeName(mountPoint).constData(), flags | UMOUNT_NOFOLLOW) != 0)
        {
            LOG_WARN(ShortName << ": Cannot unmount " << mountPoint << " of /dev/" << volume << ": "
                               << std::strerror(errno));
        }
        else
        {
            LOG_INFO(ShortName << ": Unmounted " << mountPoint << " of /dev/" << volume);
        }
    }
}

} // namespace

QStringList CdromActions::FindVolumes(QString const& usbIdPrefix, QString const& vendorName,
                                      QString const& productName)
{
    return Device::FindCdromVolumes(usbIdPrefix, vendorName, productName);
}

void CdromActions::SetModemMode(QString const& volume)
{
    LOG_INFO(ShortName << ": Modem mode request for /dev/" << volume << " not available");
}

bool CdromActions::SendVendorModeSwitch(QString const& volume)
{
    if (!IsPlainVolumeName(volume))
    {
        LOG_WARN(ShortName << ": Not a device name: " << volume);
        return false;
    }
    int busNumber = 0;
    int deviceAddress = 0;
    if (!FindUsbDeviceAbove(volume, busNumber, deviceAddress))
        return false;
    return SendModeSwitch(busNumber, deviceAddress);
}

void CdromActions::Eject(QString const& volume)
{
    if (!IsPlainVolumeName(volume))
    {
        LOG_WARN(ShortName << ": Not a device name: " << volume);
        return;
    }
    Unmount(volume, 0);
    QByteArray const node = QFile::encodeName("/dev/" + volume);
    int const fd = ::open(node.constData(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0 || ::ioctl(fd, CDROMEJECT, 0) != 0)
        LOG_WARN(ShortName << ": Cannot eject /dev/" << volume << ": " << std::strerror(errno));
    else
        LOG_INFO(ShortName << ": Ejected /dev/" << volume);
    if (fd >= 0)
        ::close(fd);
}

void CdromActions::ForceUnmount(QString const& volume)
{
    if (!IsPlainVolumeName(volume))
    {
        LOG_WARN(ShortName << ": Not a device name: " << volume);
        return;
    }
    Unmount(volume, MNT_FORCE);
}

QStringList CdromActions::FindMountPoints(QString const& mountInfo, QString const& volume)
{
    QString const source = "/dev/" + volume;
    QStringList mountPoints;
    for (QString const& line : mountInfo.split('\n', Qt::SkipEmptyParts))
    {
        QStringList const fields = line.split(' ');
        int const separator = fields.indexOf("-");
        // id, parent, device, root, mount point, options, optional fields, "-", type, source
        if (separator < 6 || separator + 2 >= fields.size())
            continue;
        if (DecodeMountInfoField(fields.at(separator + 2)) == source)
            mountPoints << DecodeMountInfoField(fields.at(4));
    }
    return mountPoints;
}

bool CdromActions::IsPlainVolumeName(QString const& volume)
{
    static QRegularExpression const plain("^[A-Za-z0-9][A-Za-z0-9_.-]*$");
    return plain.match(volume).hasMatch() && !volume.contains("..");
}

} // namespace Private
} // namespace Network
} // namespace Zorv
