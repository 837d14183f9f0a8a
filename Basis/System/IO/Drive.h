#pragma once

#include <QList>
#include <QStringList>

namespace Zorv {
namespace System {
namespace IO {

enum DRIVE_DEVICE_TYPE
{
    DRIVE_DEVICE_TYPE_Unknown = 0,
    DRIVE_DEVICE_TYPE_Disk = 1,
    DRIVE_DEVICE_TYPE_CdRom = 2
};

// Drive letters do not exist on this platform: every query answers "no drive".
class Drive
{
public:
    // The value for a letter that names no drive.
    static constexpr int NoRootDirectory = 1;

    static bool IsReady(char /*letter*/) { return false; }
    static int GetDriveType(char /*letter*/) { return NoRootDirectory; }
    static QList<char> GetDrives() { return QList<char>(); }
    static bool Eject(char /*letter*/) { return false; }
    static QStringList GetDeviceParentIdsByVolumeLetter(QString const& /*volume*/, DRIVE_DEVICE_TYPE /*type*/)
    {
        return QStringList();
    }
};

} // namespace IO
} // namespace System
} // namespace Zorv
