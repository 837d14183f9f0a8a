#include "AgentCore/GuiPluginLibraries.h"

#include "tests/support/GuiApplicationFixture.h"
#include "tests/support/StubPluginJournal.h"

#include <QFile>
#include <QStringList>
#include <gtest/gtest.h>

namespace {

using Zorv::GuiPluginLibraries;

using GuiPluginLibrariesTest = Zorv::Testing::GuiApplicationFixture;
using Zorv::Testing::TakeStubPluginJournal;

TEST_F(GuiPluginLibrariesTest, LoadsInOrderSkipsFaultyLibrariesAndDisposesAllBeforeReleasingAny)
{
    GuiPluginLibraries::SetLibraryFileNames(
        {"libVelantaStubMessagesCore.so", "libNoSuchCore.so", "libVelantaTestPlugin.so", "libVelantaStubEmptyCore.so",
         "libVelantaStubThrowingCore.so", "libVelantaStubUpdateCore.so", "libVelantaStubGrumpyCore.so",
         "libVelantaStubSummaryCore.so"});
    GuiPluginLibraries libraries;

    libraries.Load();
    EXPECT_EQ(libraries.GetCount(), 4);
    EXPECT_EQ(TakeStubPluginJournal(),
              QStringList({"Messages CreateGuiPlugin", "Messages Initialize", "Empty CreateGuiPlugin", "Empty unloaded",
                           "Throwing CreateGuiPlugin", "Throwing Initialize", "Throwing DisposeGuiPlugin",
                           "Throwing unloaded", "Update CreateGuiPlugin", "Update Initialize",
                           "Grumpy CreateGuiPlugin", "Grumpy Initialize", "Summary CreateGuiPlugin",
                           "Summary Initialize"}));

    libraries.ChangeLanguage(Zorv::Localization::LANGUAGE_English);
    EXPECT_EQ(TakeStubPluginJournal(), QStringList({"Messages ChangeLanguage 1", "Update ChangeLanguage 1",
                                                        "Grumpy ChangeLanguage 1", "Summary ChangeLanguage 1"}));

    libraries.Unload();
    EXPECT_EQ(libraries.GetCount(), 0);
    EXPECT_EQ(TakeStubPluginJournal(),
              QStringList({"Messages Deinitialize", "Messages DisposeGuiPlugin", "Update Deinitialize",
                           "Update DisposeGuiPlugin", "Grumpy Deinitialize", "Grumpy DisposeGuiPlugin",
                           "Summary Deinitialize", "Summary DisposeGuiPlugin", "Messages unloaded", "Update unloaded",
                           "Grumpy unloaded", "Summary unloaded"}));
}

} // namespace
