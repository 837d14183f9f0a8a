#include "AgentCore/GuiPluginLibraries.h"

#include "Basis/System/RuntimePaths.h"

#include <QFile>
#include <QStringList>
#include <gtest/gtest.h>

namespace {

using Zorv::GuiPluginLibraries;

// What the stub cores wrote since the last call.
QStringList GuiPluginLibrariesJournal()
{
    QFile journal(Zorv::System::RuntimePaths::GetRoot() + "/plugin-journal");
    if (!journal.open(QIODevice::ReadOnly))
        return {};
    QStringList const lines = QString::fromUtf8(journal.readAll()).split('\n', Qt::SkipEmptyParts);
    journal.remove();
    return lines;
}

TEST(GuiPluginLibrariesTest, LoadsInOrderSkipsFaultyLibrariesAndDisposesAllBeforeReleasingAny)
{
    GuiPluginLibraries::SetLibraryFileNames(
        {"libVelantaStubMessagesCore.so", "libNoSuchCore.so", "libVelantaTestPlugin.so", "libVelantaStubEmptyCore.so",
         "libVelantaStubThrowingCore.so", "libVelantaStubUpdateCore.so", "libVelantaStubGrumpyCore.so",
         "libVelantaStubSummaryCore.so"});
    GuiPluginLibraries libraries;

    libraries.Load();
    EXPECT_EQ(libraries.GetCount(), 4);
    EXPECT_EQ(GuiPluginLibrariesJournal(),
              QStringList({"Messages CreateGuiPlugin", "Messages Initialize", "Empty CreateGuiPlugin", "Empty unloaded",
                           "Throwing CreateGuiPlugin", "Throwing Initialize", "Throwing DisposeGuiPlugin",
                           "Throwing unloaded", "Update CreateGuiPlugin", "Update Initialize",
                           "Grumpy CreateGuiPlugin", "Grumpy Initialize", "Summary CreateGuiPlugin",
                           "Summary Initialize"}));

    libraries.ChangeLanguage(Zorv::Localization::LANGUAGE_English);
    EXPECT_EQ(GuiPluginLibrariesJournal(), QStringList({"Messages ChangeLanguage 1", "Update ChangeLanguage 1",
                                                        "Grumpy ChangeLanguage 1", "Summary ChangeLanguage 1"}));

    libraries.Unload();
    EXPECT_EQ(libraries.GetCount(), 0);
    EXPECT_EQ(GuiPluginLibrariesJournal(),
              QStringList({"Messages Deinitialize", "Messages DisposeGuiPlugin", "Update Deinitialize",
                           "Update DisposeGuiPlugin", "Grumpy Deinitialize", "Grumpy DisposeGuiPlugin",
                           "Summary Deinitialize", "Summary DisposeGuiPlugin", "Messages unloaded", "Update unloaded",
                           "Grumpy unloaded", "Summary unloaded"}));
}

} // namespace
