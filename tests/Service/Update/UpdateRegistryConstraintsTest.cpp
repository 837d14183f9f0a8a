/*
 * Checks how UpdateRegistry::CheckConstraints decides whether a set of named texts holds on a
 * machine. Constant constraints, set for the class before each test, describe the machine itself,
 * and a registry can be given further constraint maps through SetConstraintConfiguration. A name
 * may be met by a constant or by a map, but the names of one query must be met together with a
 * single map.
 */
#include "Basis/System/OsRelease.h"
#include "tests/Service/Update/RegistryDocuments.h"

namespace UpdateRegistryTesting {

using namespace Zorv;
using Zorv::Update::ConstraintMap;

ConstraintMap::mapped_type Text(char const* value)
{
    return ConstraintMap::mapped_type(new Update::StringConstraint(value, Qt::CaseSensitive));
}

class UpdateRegistryConstraintsTest : public testing::Test
{
protected:
    // The constants are set through the class, not through a registry object, so they are renewed
    // before each test and apply to the registries created in it.
    void SetUp() override
    {
        // What the service passes on Debian 12: os-release says "12".
        UpdateRegistry::SetConstantConstraints(System::OsRelease::VersionFromId("12"),
                                               System::Version("15.08.05.3030"), 64, "LINUX");
    }
};

TEST_F(UpdateRegistryConstraintsTest, ConstantConstraintsBoundTheMachinesValues)
{
    struct Case
    {
        char const* name;
        char const* text;
        bool holds;
    };
    // The upper bounds are exclusive and the lower ones inclusive. "12" reads as 12.-1.-1, which
    // lies below 12.0.0: as a maximum it fails, as a minimum it holds. Parts compare as numbers,
    // so 15.08.05 equals 15.8.5. Unknown names fail, and the case of names and of OsType counts.
    Case const cases[] = {
        // 12.0.0 against texts whose missing parts read as -1.
        {"OsVersionMax", "12", false},
        {"OsVersionMax", "12.0", false},
        {"OsVersionMax", "12.0.0", false},
        {"OsVersionMax", "12.0.1", true},
        {"OsVersionMax", "12.1", true},
        {"OsVersionMax", "13", true},
        {"OsVersionMin", "12", true},
        {"OsVersionMin", "12.0.0", true},
        {"OsVersionMin", "12.0.1", false},
        {"OsVersionMin", "11.7", true},
        {"ApplicationPackageVersionMax", "15.08.05.3030", false},
        {"ApplicationPackageVersionMax", "15.8.5.3031", true},
        {"ApplicationPackageVersionMin", "15.08.05.3030", true},
        {"ApplicationPackageVersionMin", "15.8.5.3030", true},
        {"ApplicationPackageVersionMin", "15.8.6", false},
        {"OsType", "LINUX", true},
        {"OsType", "Linux", false},
        {"OsType", "MAC", false},
        {"OsBitness", "64", true},
        {"OsBitness", "32", false},
        {"OsBitness", "sixty-four", false},
        {"SecondsSinceLastPlugged_1", "3600", false},
        {"osType", "LINUX", false},
    };
    UpdateRegistry registry;
    for (Case const& c : cases)
        EXPECT_EQ(registry.CheckConstraints({{c.name, c.text}}), c.holds) << c.name << " " << c.text;
    EXPECT_TRUE(registry.CheckConstraints({}));
    EXPECT_TRUE(registry.CheckConstraints({{"OsType", "LINUX"}, {"OsBitness", "64"}}));
    EXPECT_FALSE(registry.CheckConstraints({{"OsType", "LINUX"}, {"OsBitness", "32"}}));
}

TEST_F(UpdateRegistryConstraintsTest, OneConfigurationMapMustMeetEveryName)
{
    UpdateRegistry registry;
    registry.SetConstraintConfiguration({{{"A", Text("a")}}, {{"B", Text("b")}}});
    EXPECT_TRUE(registry.CheckConstraints({}));
    EXPECT_TRUE(registry.CheckConstraints({{"A", "a"}}));
    EXPECT_TRUE(registry.CheckConstraints({{"B", "b"}}));
    EXPECT_FALSE(registry.CheckConstraints({{"A", "a"}, {"B", "b"}})) << "A and B are met in different maps";
    EXPECT_FALSE(registry.CheckConstraints({{"A", "x"}}));
    // The constant constraint is tried first; the map's own one still meets the name.
    EXPECT_TRUE(registry.CheckConstraints({{"A", "a"}, {"OsType", "LINUX"}}));
    // The new configuration replaces the maps for A and B. OsType can now be met in two ways, by
    // the constant LINUX or by the map's mac, which ignores case.
    registry.SetConstraintConfiguration({{{"OsType", ConstraintMap::mapped_type(
                                                         new Update::StringConstraint("mac", Qt::CaseInsensitive))}}});
    EXPECT_TRUE(registry.CheckConstraints({{"OsType", "MAC"}}));
    EXPECT_TRUE(registry.CheckConstraints({{"OsType", "LINUX"}}));
    EXPECT_FALSE(registry.CheckConstraints({{"OsType", "WINDOWS"}}));
}

TEST_F(UpdateRegistryConstraintsTest, ADeviceModelsPlugTimeMeetsItsNameOnlyThroughTheConfiguration)
{
    UpdateRegistry registry;
    QMap<QString, QString> const recent{{"SecondsSinceLastPlugged_3", "3600"}};
    EXPECT_FALSE(registry.CheckConstraints(recent));
    // One empty map adds nothing, so the device's name still fails, but it does not get in the way
    // of the constants either.
    registry.SetConstraintConfiguration({ConstraintMap()});
    EXPECT_FALSE(registry.CheckConstraints(recent));
    EXPECT_TRUE(registry.CheckConstraints({{"OsBitness", "64"}})) << "constants alone, through the empty map";
    EXPECT_FALSE(registry.CheckConstraints({{"OsBitness", "32"}}));
    // The plug time is set to now, so the seconds passed are about 0, and 0 is less than the 3600
    // asked for.
    registry.SetConstraintConfiguration(
        {{{"SecondsSinceLastPlugged_3",
           ConstraintMap::mapped_type(new Update::SecondsTillNowConstraint(System::DateTime::Now(),
                                                                           Update::ORDER_KIND_Less))}}});
    EXPECT_TRUE(registry.CheckConstraints(recent));
    EXPECT_TRUE(registry.CheckConstraints({{"SecondsSinceLastPlugged_3", "3600"}, {"OsType", "LINUX"}}));
    EXPECT_FALSE(registry.CheckConstraints({{"SecondsSinceLastPlugged_3", "3600"}, {"OsType", "MAC"}}));
}

} // namespace UpdateRegistryTesting
