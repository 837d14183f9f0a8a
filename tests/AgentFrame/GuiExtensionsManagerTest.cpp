#include "AgentFrame/Localization/LocalizationManager.h"
#include "AgentFrame/Localization/ResourceManager.h"
#include "tests/AgentFrame/StubSkinFixture.h"

using Zorv::GuiExtensionsManager;
using Zorv::Localization::LANGUAGE_Russian;
using Zorv::Localization::LocalizationManager;
using Zorv::Localization::ResourceManager;
using namespace Zorv::Testing;

namespace {

using GuiExtensionsManagerTest = StubSkinFixture;

bool AllEntryPointsSet(GuiExtensionsManager const& skin, bool set)
{
    QList<bool> const bound{skin.CreateAgentResourceManager != nullptr, skin.GetAgentResourceManager != nullptr,
                            skin.ResetAgentLocalizationManager != nullptr, skin.GetAgentLocalizationManager != nullptr,
                            skin.InitializeAgentExtension != nullptr, skin.DeinitializeAgentExtension != nullptr};
    return bound.count(set) == bound.size();
}

} // namespace

TEST_F(GuiExtensionsManagerTest, BindsAllSixEntryPointsOrNone)
{
    struct Case
    {
        char const* fileName;
        bool bound;
        char const* logLine; // an ERROR line expected before the report
    };
    Case const cases[] = {
        {StubSkinFileName, true, nullptr},
        {StubSkinFiveExportsFileName, false, nullptr},
        {"libNoSuchSkin.so", false, "Failed to load: "},
    };
    for (Case const& c : cases)
    {
        SCOPED_TRACE(c.fileName);
        int const reportsBefore = asserts_.GetReports().size();
        LoadSkin(c.fileName);
        GuiExtensionsManager* skin = GuiExtensionsManager::GetInstance();
        ASSERT_NE(skin, nullptr);
        EXPECT_EQ(skin->IsBound(), c.bound);
        EXPECT_TRUE(AllEntryPointsSet(*skin, c.bound));
        // A skin that does not bind is closed again.
        EXPECT_EQ(IsSkinMapped(), c.bound);

        QStringList const reports = asserts_.GetReports().mid(reportsBefore);
        if (c.bound)
        {
            EXPECT_TRUE(reports.isEmpty()) << reports.join("\n").toStdString();
        }
        else
        {
            ASSERT_EQ(reports.size(), 1);
            EXPECT_TRUE(reports[0].contains("\nGuiExtensionsManager.cpp(")) << reports[0].toStdString();
            EXPECT_TRUE(reports[0].contains("):\nCannot load AgentFrame extension")) << reports[0].toStdString();
        }
        if (c.logLine != nullptr)
        {
            EXPECT_TRUE(log_.ReadAll().contains(c.logLine + GuiExtensionsManager::GetLibraryPath() + ", error: '"))
                << log_.ReadAll().toStdString();
        }
        GuiExtensionsManager::DeleteInstance();
    }
}

TEST_F(GuiExtensionsManagerTest, ASecondInstanceIsReportedAndKeepsTheSkinLoaded)
{
    LoadSkin(StubSkinFileName);
    GuiExtensionsManager::CreateInstance();

    ASSERT_EQ(asserts_.GetReports().size(), 1);
    EXPECT_TRUE(asserts_.GetReports()[0].contains("Expression: instance_.isNull()"));
    EXPECT_TRUE(GuiExtensionsManager::GetInstance()->IsBound());
    EXPECT_TRUE(IsSkinMapped());
    ResourceManager::CreateInstance(LANGUAGE_Russian);
    EXPECT_EQ(StubJournal(), QStringList{"CreateAgentResourceManager(2)"});
}

TEST_F(GuiExtensionsManagerTest, GetInstanceBeforeCreationReportsAndGivesNull)
{
    EXPECT_EQ(GuiExtensionsManager::GetInstance(), nullptr);
    ASSERT_EQ(asserts_.GetReports().size(), 1);
    EXPECT_TRUE(asserts_.GetReports()[0].contains("Expression: !instance_.isNull()"));
}

TEST_F(GuiExtensionsManagerTest, ForwardersReachTheBoundSkinWhichStaysLoadedAfterDeinitialization)
{
    LoadSkin(StubSkinFileName);
    ResourceManager::CreateInstance(LANGUAGE_Russian);
    ResourceManager* resources = ResourceManager::GetInstance();
    ASSERT_NE(resources, nullptr);
    EXPECT_EQ(resources->GetLanguage(), LANGUAGE_Russian);

    LocalizationManager::ResetInstance(LANGUAGE_Russian);
    // The stub has no texts, and says so without an error.
    EXPECT_EQ(LocalizationManager::GetInstance(), nullptr);
    EXPECT_TRUE(ErrorLines().isEmpty());

    GuiExtensionsManager* skin = GuiExtensionsManager::GetInstance();
    skin->InitializeAgentExtension("/data", false);
    skin->DeinitializeAgentExtension();
    EXPECT_EQ(ResourceManager::GetInstance(), nullptr);
    EXPECT_TRUE(IsSkinMapped());
    EXPECT_EQ(StubJournal(), (QStringList{"CreateAgentResourceManager(2)", "ResetAgentLocalizationManager(2)",
                                          "InitializeAgentExtension(/data,0)", "DeinitializeAgentExtension()"}));
}

TEST_F(GuiExtensionsManagerTest, ForwardersWithoutABoundSkinCallNothingAndLogOneErrorEach)
{
    LoadSkin(StubSkinFiveExportsFileName);
    int const errorsBefore = ErrorLines().size();

    ResourceManager::CreateInstance(LANGUAGE_Russian);
    QStringList errors = ErrorLines().mid(errorsBefore);
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].contains("GuiExtensionsManager: ResourceManager::CreateInstance called while no skin is bound"));

    EXPECT_EQ(ResourceManager::GetInstance(), nullptr);
    errors = ErrorLines().mid(errorsBefore + 1);
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].contains("ResourceManager::GetInstance called while no skin is bound"));

    LocalizationManager::ResetInstance(LANGUAGE_Russian);
    EXPECT_EQ(LocalizationManager::GetInstance(), nullptr);
    errors = ErrorLines().mid(errorsBefore + 2);
    ASSERT_EQ(errors.size(), 2);
    EXPECT_TRUE(errors[0].contains("LocalizationManager::ResetInstance called while no skin is bound"));
    EXPECT_TRUE(errors[1].contains("LocalizationManager::GetInstance called while no skin is bound"));
}
