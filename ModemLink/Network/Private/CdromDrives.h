#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace Zorv {
namespace Network {
namespace Private {

// What the CD-ROM lookup needs to know of one drive, read from the device tree.
struct CdromDrive
{
    struct UsbIdentity
    {
        int vendorId = 0;
        int productId = 0;
    };

    struct Medium
    {
        QString name;
        bool isLeaf = false;
    };

    // False when the drive reports neither a vendor nor a product name.
    bool hasCharacteristics = false;
    QString vendorName;
    QString productName;
    // One entry per ancestor, nearest first; 0 where an ancestor has no id.
    QList<UsbIdentity> ancestors;
    // Block devices below the drive, in tree order.
    QList<Medium> media;
};

// The media names of the drives that pass the name and USB tests.
QStringList MatchCdromVolumes(QList<CdromDrive> const& drives, QString const& usbIdPrefix, QString const& vendorName,
                              QString const& productName);

// Every CD-ROM drive of the system, in device-tree order (libudev).
QList<CdromDrive> ReadCdromDrives();

} // namespace Private
} // namespace Network
} // namespace Zorv
