/*
 * Checks how a USB id prefix, a vendor and a product are turned into the names of CD-ROM media.
 * The matching rules run on hand-built drives, without any hardware. The full lookup then runs on
 * the machine's own device tree and, in a second process under umockdev-run, on a prepared one.
 * That last test starts itself again, so its body has a branch for each side.
 */
#include "ModemLink/Network/Device.h"
#include "ModemLink/Network/Private/CdromDrives.h"
#include "tests/support/CaseName.h"
#include "tests/support/UmockdevRun.h"

#include <gtest/gtest.h>

using Zorv::Network::Device;
using Zorv::Network::Private::CdromDrive;
using Zorv::Network::Private::MatchCdromVolumes;
using Zorv::Network::Private::ReadCdromDrives;
using Zorv::Testing::CaseName;
using Zorv::Testing::UmockdevRun;

namespace {

// Sets hasCharacteristics, without which a drive cannot pass the comparison of names. The flag of
// each medium tells whether its name may be returned: it is false for sdb, whose partitions are
// listed instead, and for sr1, which has no medium.
CdromDrive Drive(QString const& vendor, QString const& product, QList<CdromDrive::UsbIdentity> const& ancestors,
                 QList<CdromDrive::Medium> const& media)
{
    CdromDrive drive;
    drive.hasCharacteristics = true;
    drive.vendorName = vendor;
    drive.productName = product;
    drive.ancestors = ancestors;
    drive.media = media;
    return drive;
}

// Two modems in storage mode and a drive without a medium.
QList<CdromDrive> const Drives{
    Drive("ALCATEL", "Mass Storage", {{0, 0}, {0x1bbb, 0xf000}}, {{"sr0", true}}),
    Drive("QDL", "Mass storage", {{0x408, 0xf000}}, {{"sdb", false}, {"sdb1", true}, {"sdb2", true}}),
    Drive("ALCATEL", "Mass Storage", {{0x1bbb, 0xf000}}, {{"sr1", false}}),
};

// An empty prefix, vendor or product sets no condition.
struct LookupCase
{
    std::string name;
    QString prefix;
    QString vendor;
    QString product;
    QStringList names;
};

class CdromLookupTest : public testing::TestWithParam<LookupCase>
{
};

TEST_P(CdromLookupTest, FindsTheLeafMediaOfMatchingDrives)
{
    EXPECT_EQ(MatchCdromVolumes(Drives, GetParam().prefix, GetParam().vendor, GetParam().product), GetParam().names);
}

// Ids are written with four hex digits, so 0x408 is found as VID_0408, and case does not matter.
// The first drive matches through its second ancestor, 1bbb:f000. A prefix may end in the
// ampersand after the product id, but one that goes on with MI_00 is longer than the drive's text
// and finds nothing. The third drive fits several cases too, yet adds no name.
INSTANTIATE_TEST_SUITE_P(
    Cases, CdromLookupTest,
    testing::Values(LookupCase{"EverythingWithoutArguments", "", "", "", {"sr0", "sdb1", "sdb2"}},
                    LookupCase{"NamesIgnoreCase", "", "alcatel", "mass storage", {"sr0"}},
                    LookupCase{"CapitalHexPrefix", "USB\\VID_1BBB&PID_F000", "ALCATEL", "Mass Storage", {"sr0"}},
                    LookupCase{"PrefixWithAmpersand", "USB\\VID_1bbb&PID_f000&", "", "", {"sr0"}},
                    LookupCase{"LeadingZeros", "USB\\VID_0408&PID_f000", "QDL", "Mass storage", {"sdb1", "sdb2"}},
                    LookupCase{"LongerTextNeverMatches", "USB\\VID_0408&PID_f000&MI_00", "", "", {}},
                    LookupCase{"OtherProduct", "USB\\VID_1bbb&PID_f001", "", "", {}}),
    CaseName());

TEST(CdromLookupNamesTest, DriveWithoutCharacteristicsFailsTheNameTest)
{
    CdromDrive drive;
    drive.media = {{"sr0", true}};
    EXPECT_TRUE(MatchCdromVolumes({drive}, "", "ALCATEL", "Mass Storage").isEmpty());
    // With an empty product the vendor is not compared either, so even this drive without names is
    // found.
    EXPECT_EQ(MatchCdromVolumes({drive}, "", "ALCATEL", ""), QStringList({"sr0"}));
}

// The system's own device tree has no such modem.
TEST(CdromLookupSystemTest, RealTreeHasNoSuchDrive)
{
    // The ids and names are made up, so the expected result does not depend on the machine's
    // drives.
    EXPECT_TRUE(Device::FindCdromVolumes("USB\\VID_fffe&PID_fffd", "NoVendor", "NoProduct").isEmpty());
}


// A modem in storage mode with a disc, a second CD-ROM drive without one on
// another USB device, and a disk that is no CD-ROM, in umockdev's form.
char const PreparedDeviceTree[] = R"(P: /devices/pci0000:00/0000:00:14.0/usb1/1-2
E: SUBSYSTEM=usb
E: DEVTYPE=usb_device
A: idVendor=1bbb
A: idProduct=f000

P: /devices/pci0000:00/0000:00:14.0/usb1/1-2/1-2:1.0
E: SUBSYSTEM=usb
E: DEVTYPE=usb_interface

P: /devices/pci0000:00/0000:00:14.0/usb1/1-2/1-2:1.0/host6/target6:0:0/6:0:0:0
E: SUBSYSTEM=scsi
E: DEVTYPE=scsi_device
A: type=5
A: vendor=ALCATEL
A: model=Mass Storage

P: /devices/pci0000:00/0000:00:14.0/usb1/1-2/1-2:1.0/host6/target6:0:0/6:0:0:0/block/sr0
N: sr0
E: SUBSYSTEM=block
E: DEVTYPE=disk
A: size=2048

P: /devices/pci0000:00/0000:00:14.0/usb1/1-3
E: SUBSYSTEM=usb
E: DEVTYPE=usb_device
A: idVendor=0408
A: idProduct=f001

P: /devices/pci0000:00/0000:00:14.0/usb1/1-3/1-3:1.0/host7/target7:0:0/7:0:0:0
E: SUBSYSTEM=scsi
E: DEVTYPE=scsi_device
A: type=5
A: vendor=QDL
A: model=Mass storage

P: /devices/pci0000:00/0000:00:14.0/usb1/1-3/1-3:1.0/host7/target7:0:0/7:0:0:0/block/sr1
N: sr1
E: SUBSYSTEM=block
E: DEVTYPE=disk
A: size=0

P: /devices/pci0000:00/0000:00:17.0/ata1/host0/target0:0:0/0:0:0:0
E: SUBSYSTEM=scsi
E: DEVTYPE=scsi_device
A: type=0
A: vendor=ATA
A: model=Disk
)";

} // namespace

// The libudev reader over a prepared device tree: the test runs itself again
// under umockdev-run, which shows the reader that tree instead of the machine's.
TEST(CdromLookupSystemTest, PreparedDeviceTreeIsRead)
{
    // This is the inner run. It has to return at its end, or it would start a further run of
    // itself.
    if (UmockdevRun::IsInside())
    {
        QList<CdromDrive> const drives = ReadCdromDrives();
        // The disk with type=0 is left out. The check is fatal because drives[0] is read next.
        ASSERT_EQ(drives.size(), 2);
        EXPECT_EQ(drives[0].vendorName, "ALCATEL");
        EXPECT_EQ(Device::FindCdromVolumes("USB\\VID_1BBB&PID_F000", "ALCATEL", "Mass Storage"), QStringList{"sr0"});
        // The ids fit this drive, but its sr1 has size=0 and therefore no medium to name.
        EXPECT_TRUE(Device::FindCdromVolumes("USB\\VID_0408&PID_f001", "QDL", "").isEmpty());
        // Here the product id differs: the tree has f001, not f000.
        EXPECT_TRUE(Device::FindCdromVolumes("USB\\VID_0408&PID_f000", "", "").isEmpty());
        return;
    }
    if (!UmockdevRun::IsAvailable())
        GTEST_SKIP() << "umockdev-run is missing (scripts/install-deps installs it)";
    // Starts as a failure, so a run that sets no exit code cannot look like a success.
    int exitCode = -1;
    // The second argument names this very test and must follow when the suite or test is renamed.
    QByteArray const output =
        UmockdevRun::Run(PreparedDeviceTree, "CdromLookupSystemTest.PreparedDeviceTreeIsRead", exitCode);
    EXPECT_EQ(exitCode, 0) << output.toStdString();
    // A filter that matches nothing also exits with 0, so the output must show that one test
    // really passed.
    EXPECT_TRUE(output.contains("[  PASSED  ] 1 test")) << output.toStdString();
}
