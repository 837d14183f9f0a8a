/*
 * Checks AgentSettings against the stores it reads: values are written directly through
 * RegistryUtils and Settings and read back through its getters, or the other way round.
 * InitializeSettings comes first in the tests that depend on stored values, since it also raises
 * the stored key version. One test goes on in a forked child to show that a created id outlasts
 * the process that made it.
 */
#include "AgentCore/AgentSettings.h"

#include "Basis/System/RegistryUtils.h"
#include "Basis/System/RuntimePaths.h"
#include "Basis/System/Settings.h"
#include "tests/support/ForkedChild.h"
#include "tests/support/GuiApplicationFixture.h"

#include <gtest/gtest.h>

namespace {

using AgentSettingsTest = Zorv::Testing::GuiApplicationFixture;

using Zorv::AgentSettings;
using Zorv::System::RegistryUtils;
using Zorv::System::Settings;

QString AgentSettingsStoredKeyVersion()
{
    // The default is a text no version can have, so a missing value is not taken for an empty one.
    return RegistryUtils::ReadUserStringVariable(AgentSettings::DOMAIN, "KeyVersion", "<absent>");
}

struct AgentSettingsKeyVersionCase
{
    // Null stands for no stored value at all, as on a first run.
    char const* stored;
    char const* expected;
};

TEST_F(AgentSettingsTest, KeyVersionIsRaisedOnlyWhenLower)
{
    // Versions are compared part by part: 2.3.5 is lower than 2.3.5.6606 and is raised, as is
    // 2.3.5.6605, while 3.0 is higher despite having fewer parts and stays.
    for (AgentSettingsKeyVersionCase const& c : {AgentSettingsKeyVersionCase{nullptr, "2.3.5.6606"},
                                                 AgentSettingsKeyVersionCase{"2.3.5", "2.3.5.6606"},
                                                 AgentSettingsKeyVersionCase{"2.3.5.6605", "2.3.5.6606"},
                                                 AgentSettingsKeyVersionCase{"2.3.5.6606", "2.3.5.6606"},
                                                 AgentSettingsKeyVersionCase{"3.0", "3.0"}})
    {
        // Each case starts from an absent value; without this the first case could meet a version
        // stored earlier, and a case would depend on the one before it.
        RegistryUtils::DeleteUserVariable(AgentSettings::DOMAIN, "KeyVersion");
        if (c.stored != nullptr)
            RegistryUtils::WriteUserStringVariable(AgentSettings::DOMAIN, "KeyVersion", c.stored);
        AgentSettings::InitializeSettings();
        EXPECT_EQ(AgentSettingsStoredKeyVersion(), c.expected) << (c.stored ? c.stored : "absent");
    }
}

// Nothing is written before InitializeSettings, so these are the values the getters give when the
// stores hold none.
TEST_F(AgentSettingsTest, DefaultsOfAFirstRun)
{
    AgentSettings::InitializeSettings();
    EXPECT_EQ(AgentSettings::GetStatPathID(), 4294967295u);
    EXPECT_EQ(AgentSettings::GetUpdatePathID(), 4294967295u);
    EXPECT_TRUE(AgentSettings::IsStatisticsEnabled());
    EXPECT_TRUE(AgentSettings::IsShowTrayIcon());
    EXPECT_FALSE(AgentSettings::IsAssertEnabled());
    EXPECT_FALSE(AgentSettings::IsLogEnabled());
    EXPECT_FALSE(AgentSettings::IsEmulationEnabled());
    EXPECT_EQ(AgentSettings::GetMachineId(), "");
    EXPECT_EQ(AgentSettings::GetInstallationId(), "");
}

TEST_F(AgentSettingsTest, ReadsTheValuesOthersWrite)
{
    // Initialized before the writes on purpose: the getters must give what was stored afterwards,
    // not what was there at the start.
    AgentSettings::InitializeSettings();
    // The machine id is read from the com.zorv domain, while the values below go through the
    // global Settings.
    RegistryUtils::WriteGlobalStringVariable("com.zorv", "MachineId", "machine-1");
    Settings::SetGlobalString("InstallationId", "install-1");
    Settings::SetGlobalBoolean("STCEnabled", false);
    Settings::SetGlobalDword("StatPathID", 7);
    AgentSettings::SetShowTrayIcon(false);
    EXPECT_EQ(AgentSettings::GetMachineId(), "machine-1");
    EXPECT_EQ(AgentSettings::GetInstallationId(), "install-1");
    EXPECT_FALSE(AgentSettings::IsStatisticsEnabled());
    EXPECT_EQ(AgentSettings::GetStatPathID(), 7u);
    EXPECT_FALSE(AgentSettings::IsShowTrayIcon());
}

TEST_F(AgentSettingsTest, LanguageIsStoredButStartsRussian)
{
    AgentSettings::InitializeSettings();
    AgentSettings::SetLanguage(Zorv::Localization::LANGUAGE_English);
    // The default of 0 differs from the expected 1, so the 1 must come from the store.
    EXPECT_EQ(RegistryUtils::ReadUserInt32Variable(AgentSettings::DOMAIN, "Language", 0), 1);
    // Setting the language changes the stored value, but GetLanguage still answers Russian in the
    // same process.
    EXPECT_EQ(AgentSettings::GetLanguage(), Zorv::Localization::LANGUAGE_Russian);
}

TEST_F(AgentSettingsTest, UserInstallationIdIsCreatedOnceAndSharedByLaterProcesses)
{
    AgentSettings::InitializeSettings();
    // Initializing does not create the id; the first call of the getter does, and the second call
    // must return the same one.
    EXPECT_EQ(Settings::GetUserString("UserInstallationId", QString()), "");
    QString const first = AgentSettings::GetUserInstallationId();
    EXPECT_FALSE(first.isEmpty());
    EXPECT_EQ(AgentSettings::GetUserInstallationId(), first);
    // A failed EXPECT in the child would not reach the parent's results, so the comparison comes
    // back as exit code 0 or 1.
    Zorv::Testing::ForkedChild child([&](Zorv::Testing::ChildChannel&) {
        AgentSettings::InitializeSettings();
        return AgentSettings::GetUserInstallationId() == first ? 0 : 1;
    });
    EXPECT_EQ(child.Wait(), 0);
}

TEST_F(AgentSettingsTest, InstallLocationIsTheSharedDataFolder)
{
    QString const location = AgentSettings::GetInstallLocation();
    EXPECT_TRUE(location.startsWith(Zorv::System::RuntimePaths::GetRoot() + "/")) << location.toStdString();
    // The trailing slash is part of the result, so callers append a folder name directly.
    EXPECT_EQ(location, Zorv::System::RuntimePaths::GetGlobalDataDirectory() + "/");
}

} // namespace
