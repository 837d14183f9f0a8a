/*
 * Checks two text helpers of CdromActions: which mount points a volume has according to mount
 * table text, and which volume names count as plain. Both are called with literal strings, so no
 * drive is needed.
 */
#include "ModemLink/Network/Private/CdromActions.h"
#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

namespace {

using Zorv::Network::Private::CdromActions;

TEST(CdromActionsTest, MountPointsOfTheVolumeComeFromTheMountTable)
{
    QString const mountInfo =
        "22 1 8:1 / / rw,relatime shared:1 - ext4 /dev/sda1 rw\n"
        "41 22 11:0 / /media/user/Velanta\\040Modem ro,nosuid shared:30 - iso9660 /dev/sr0 ro\n"
        "42 22 11:0 / /mnt/cd ro - iso9660 /dev/sr0 ro\n"
        "43 22 11:1 / /mnt/other ro - iso9660 /dev/sr01 ro\n"
        "broken line\n";
    // The device is compared whole, so sr01 does not count as sr0; the octal escape \040 comes
    // back as a space, and the short last line is skipped.
    EXPECT_EQ(CdromActions::FindMountPoints(mountInfo, "sr0"), (QStringList{"/media/user/Velanta Modem", "/mnt/cd"}));
    EXPECT_TRUE(CdromActions::FindMountPoints(mountInfo, "sr9").isEmpty());
}

TEST(CdromActionsTest, OnlyPlainDeviceNamesAreTouched)
{
    EXPECT_TRUE(CdromActions::IsPlainVolumeName("sr0"));
    EXPECT_TRUE(CdromActions::IsPlainVolumeName("sdb1"));
    for (char const* name : {"", "../sda", "sr0/..", "/dev/sr0", "sr0 x", "-f"})
        EXPECT_FALSE(CdromActions::IsPlainVolumeName(name)) << name;
}

} // namespace
