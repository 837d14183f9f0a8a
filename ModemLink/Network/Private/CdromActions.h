#pragma once

#include <QString>
#include <QStringList>

namespace Zorv {
namespace Network {
namespace Private {

// What can be done to the CD-ROM a modem shows beside or before its modem
// identity. Volumes are device names ("sr0") as the CD-ROM lookup gives them.
class CdromActions
{
public:
    CdromActions() = default;
    virtual ~CdromActions() = default;
    CdromActions(CdromActions const&) = delete;
    CdromActions& operator=(CdromActions const&) = delete;

    // The media of the modem's CD-ROM drives (Device::FindCdromVolumes).
    virtual QStringList FindVolumes(QString const& usbIdPrefix, QString const& vendorName, QString const& productName);
    // Asks the stick for modem mode; the request is not known here, so this only says so.
    virtual void SetModemMode(QString const& volume);
    // Sends the USB device above the volume's drive the vendor request that
    // switches a router out of its storage mode; false when no USB device lies
    // above the volume or the device cannot be opened.
    virtual bool SendVendorModeSwitch(QString const& volume);
    // Unmounts the volume's mount points, then ejects the medium.
    virtual void Eject(QString const& volume);
    // Force-unmounts every mount point of the volume.
    virtual void ForceUnmount(QString const& volume);

    // The mount points of /dev/<volume> in a mountinfo text, in its order.
    static QStringList FindMountPoints(QString const& mountInfo, QString const& volume);
    // A plain device name: nothing that could lead out of /dev.
    static bool IsPlainVolumeName(QString const& volume);
};

} // namespace Private
} // namespace Network
} // namespace Zorv
