#include "ModemLink/Network/Device.h"
#include "ModemLink/Network/Private/CdromDrives.h"
#include "tests/support/CaseName.h"

#include <gtest/gtest.h>

using Zorv::Network::Device;
using Zorv::Network::Private::CdromDrive;
using Zorv::Network::Private::MatchCdromVolumes;
using Zorv::Testing::CaseName;

namespace {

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
    EXPECT_EQ(MatchCdromVolumes({drive}, "", "ALCATEL", ""), QStringList({"sr0"}));
}

// The system's own device tree has no such modem.
TEST(CdromLookupSystemTest, RealTreeHasNoSuchDrive)
{
    EXPECT_TRUE(Device::FindCdromVolumes("USB\\VID_fffe&PID_fffd", "NoVendor", "NoProduct").isEmpty());
}

} // namespace
