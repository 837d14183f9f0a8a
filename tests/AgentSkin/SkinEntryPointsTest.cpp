// The skin's six entry points and the life of its two managers.
#include "AgentSkin/AgentSkinExports.h"
#include "AgentSkin/Localization/VltLocalizationManager.h"
#include "AgentSkin/Localization/VltResourceManager.h"
#include "tests/support/AssertRecorder.h"
#include "tests/support/LogCapture.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/SkinHarness.h"

#include <dlfcn.h>

using Zorv::Localization::LANGUAGE;
using Zorv::Localization::LANGUAGE_English;
using Zorv::Localization::LANGUAGE_Russian;
using Zorv::Localization::VltLocalizationManager;
using Zorv::Localization::VltResourceManager;

namespace {

// Calls the skin's exported functions and checks how its resource and localization managers are
// created, replaced and deleted, using the recorded assertion reports as evidence. The managers
// are reached through static accessors and outlive a test body, so the first fixture deinitializes
// the skin after each test. The caption read here tells which language a text manager really
// holds; the cast is needed because the entry point returns the base type. The last test reaches
// the same managers through the harness's loader.
QString PhoneNumberCaption(Zorv::Localization::LocalizationManager* manager)
{
    return static_cast<VltLocalizationManager*>(manager)->AboutTab_PhoneNumberText.GetData()->value;
}

class SkinEntryPointsTest : public testing::Test
{
protected:
    // A destructor's body runs before the members are destroyed, so reports made while
    // deinitializing still reach the recorders below.
    ~SkinEntryPointsTest() override { DeinitializeAgentExtension(); }

    Zorv::Testing::LogCapture log_;
    Zorv::Testing::AssertRecorder asserts_;
};

TEST_F(SkinEntryPointsTest, AllSixNamesAreExportedUnmangled)
{
    // dlsym looks for the exact string, so a function exported under a C++ mangled name would not
    // be found, even though the direct calls in the other tests would still link.
    for (char const* name : {"CreateAgentResourceManager", "GetAgentResourceManager", "ResetAgentLocalizationManager",
                              "GetAgentLocalizationManager", "InitializeAgentExtension", "DeinitializeAgentExtension"})
        EXPECT_NE(dlsym(RTLD_DEFAULT, name), nullptr) << name;
}

TEST_F(SkinEntryPointsTest, DeinitializeWithoutCreationDoesNothing)
{
    // The fixture's destructor relies on this too, since several tests end with no manager left.
    EXPECT_NO_THROW(DeinitializeAgentExtension());
    EXPECT_NO_THROW(DeinitializeAgentExtension());
    EXPECT_EQ(asserts_.GetReports(), QStringList());
}

TEST_F(SkinEntryPointsTest, GettersWithoutManagersReportAndGiveNull)
{
    EXPECT_EQ(GetAgentResourceManager(), nullptr);
    EXPECT_EQ(GetAgentLocalizationManager(), nullptr);
    // One report for each getter. This is an ASSERT because first() below needs a list that is not
    // empty.
    ASSERT_EQ(asserts_.GetReports().size(), 2);
    EXPECT_TRUE(asserts_.GetReports().first().contains("!instance_.isNull()"));
}

TEST_F(SkinEntryPointsTest, ASecondCreationReportsOnceAndReplacesTheManager)
{
    CreateAgentResourceManager(LANGUAGE_English);
    Zorv::Localization::ResourceManager* first = GetAgentResourceManager();
    EXPECT_EQ(asserts_.GetReports(), QStringList());
    CreateAgentResourceManager(LANGUAGE_Russian);
    ASSERT_EQ(asserts_.GetReports().size(), 1);
    EXPECT_TRUE(asserts_.GetReports().first().contains("instance_.isNull()"));
    // The old pointer is only compared, not followed, since its manager has been replaced.
    EXPECT_NE(GetAgentResourceManager(), first);
    EXPECT_EQ(GetAgentResourceManager()->GetLanguage(), LANGUAGE_Russian);
}

TEST_F(SkinEntryPointsTest, DeleteInstanceTwiceDoesNothingTheSecondTime)
{
    CreateAgentResourceManager(LANGUAGE_English);
    VltResourceManager::DeleteInstance();
    VltResourceManager::DeleteInstance();
    // Checked before the getter below, which adds a report of its own when there is no manager.
    EXPECT_EQ(asserts_.GetReports(), QStringList());
    EXPECT_EQ(GetAgentResourceManager(), nullptr);
}

TEST_F(SkinEntryPointsTest, DeinitializeDeletesBothManagers)
{
    CreateAgentResourceManager(LANGUAGE_English);
    // Resetting also creates the text manager when there is none yet, so no separate creation call
    // is needed.
    ResetAgentLocalizationManager(LANGUAGE_English);
    DeinitializeAgentExtension();
    EXPECT_EQ(GetAgentResourceManager(), nullptr);
    EXPECT_EQ(GetAgentLocalizationManager(), nullptr);
}

TEST_F(SkinEntryPointsTest, ResetToRussianGivesANewManagerWithRussianTexts)
{
    ResetAgentLocalizationManager(LANGUAGE_English);
    Zorv::Localization::LocalizationManager* english = GetAgentLocalizationManager();
    EXPECT_EQ(PhoneNumberCaption(english), "Phone number:");
    // The English manager's pointer is not used after this call, which puts a new manager in its
    // place.
    ResetAgentLocalizationManager(LANGUAGE_Russian);
    Zorv::Localization::LocalizationManager* russian = GetAgentLocalizationManager();
    EXPECT_NE(russian, nullptr);
    EXPECT_EQ(russian->GetLanguage(), LANGUAGE_Russian);
    EXPECT_EQ(PhoneNumberCaption(russian), QString::fromUtf8("Номер телефона:"));
}

// Refused before anything is deleted, and nothing is thrown across the C boundary.
TEST_F(SkinEntryPointsTest, AnUnknownLanguageKeepsTheTextManager)
{
    ResetAgentLocalizationManager(LANGUAGE_Russian);
    Zorv::Localization::LocalizationManager* russian = GetAgentLocalizationManager();
    // The value 3 is no language the skin accepts. The same pointer and the Russian caption
    // afterwards show that the manager was neither replaced nor refilled.
    EXPECT_NO_THROW(ResetAgentLocalizationManager(static_cast<LANGUAGE>(3)));
    EXPECT_EQ(GetAgentLocalizationManager(), russian);
    EXPECT_EQ(PhoneNumberCaption(russian), QString::fromUtf8("Номер телефона:"));
}

class SkinThroughTheLoaderTest : public Zorv::Testing::SkinHarness
{
};

TEST_F(SkinThroughTheLoaderTest, TheLoaderBindsTheRealSkinAndReachesBothManagers)
{
    ASSERT_NE(Skin(), nullptr);
    // Equal pointers show that the loader and this test's direct calls share one set of managers.
    // A second copy of the skin with its own statics would give different ones.
    EXPECT_EQ(Resources(), VltResourceManager::GetInstance());
    EXPECT_EQ(Texts(), VltLocalizationManager::GetInstance());
    EXPECT_EQ(PhoneNumberCaption(Texts()), "Phone number:");
    EXPECT_EQ(asserts_.GetReports(), QStringList());
}

} // namespace
