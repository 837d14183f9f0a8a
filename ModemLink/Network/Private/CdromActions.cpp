#include "ModemLink/Network/Private/CdromActions.h"

#include "ModemLink/Network/Device.h"
#include "Basis/System/Logger.h"

#include <QFile>
#include <QRegularExpression>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <linux/cdrom.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <unistd.h>

namespace Zorv {
namespace Network {
namespace Private {

namespace {

char const* const ShortName = "CdromActions";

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
