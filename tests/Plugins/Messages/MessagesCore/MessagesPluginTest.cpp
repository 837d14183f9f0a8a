// The messages plug-in object as the agent drives it: the real skin bound by
// the real loader, the controller's 18 units, and an inert plug-in without skin.
#include "Plugins/Messages/MessagesCore/GUI/MessagesController.h"
#include "Plugins/Messages/MessagesCore/MessagesPlugin.h"
#include "Plugins/Messages/MessagesFrame/MessagesExtensionsManager.h"
#include "Plugins/Messages/MessagesSkin/Localization/VltMessagesLocalizationManager.h"
#include "Widgetry/GuiUnits/GuiActionUnit.h"
#include "Widgetry/GuiUnits/GuiPropertyChangeUnit.h"
#include "tests/support/PluginEntryPoints.h"
#include "tests/support/SkinHarness.h"

using Zorv::MessagesExtensionsManager;
using Zorv::MessagesPlugin;
using Zorv::GuiUnits::GuiActionUnit;
using Zorv::GuiUnits::GuiPropertyChangeUnit;
using namespace Zorv::Localization;
using namespace Zorv::Testing;

namespace {

// Creates and disposes the plug-in through the core library's entry points. The constructor stops
// short of Initialize, so a test can still choose the skin's file name or create a second plug-in
// first.
class MessagesPluginTest : public SkinHarness
{
protected:
    MessagesPluginTest()
    {
        // Hung in before the plug-in exists, so even the first creation of the tab is counted.
        Zorv::System::Delegate<void()> const created([this] { ++tabsCreated_; });
        Node("App.DetailedForm.Tabs.MessagesTab.Events.Created").AddChildUnit(new GuiActionUnit("Test", created));
        plugin_ = static_cast<MessagesPlugin*>(core_.Create());
    }

    // The agent's order: the tree, then the plug-in.
    ~MessagesPluginTest() override
    {
        Zorv::GuiUnits::GuiUnitsTree::DeleteInstance();
        // Asked for again instead of using plugin_, because a test may have disposed of the
        // recorded plug-in or deleted its own. A test may also have deinitialised it already, so
        // Deinitialize has to bear a second call, and Dispose a call with nothing recorded.
        if (MessagesPlugin* plugin = MessagesPlugin::GetInstance())
            plugin->Deinitialize();
        core_.Dispose(nullptr);
        // The file name is static and outlives the manager. Without this reset the test that names
        // a missing skin would leave the next one without a skin too.
        MessagesExtensionsManager::SetLibraryFileName("libMessagesSkin.so");
    }

    PluginEntryPoints const core_{"libMessagesCore.so"};
    MessagesPlugin* plugin_ = nullptr;
    int tabsCreated_ = 0;
};

TEST_F(MessagesPluginTest, InitialisingHangsTheControllersEighteenUnitsIntoTheTree)
{
    // Creation alone records the plug-in, while the controller does not exist until Initialize.
    EXPECT_EQ(MessagesPlugin::GetInstance(), plugin_);
    EXPECT_EQ(plugin_->GetMessagesController(), nullptr);
    plugin_->Initialize();
    ASSERT_NE(plugin_->GetMessagesController(), nullptr);
    QString const tab = "App.DetailedForm.Tabs.MessagesTab.";
    // A listener hangs below the event it hears, under the name MessagesController. The fifteen
    // paths here, the Hide and Show actions and the property listener below make up the eighteen.
    for (QString const& path :
         {QString("App.Events.NetworkMessagesUpdated"), QString("App.Events.NetworkMessageAdded"),
          QString("App.Events.NetworkMessageUpdated"), QString("App.Events.NetworkMessageRemoved"),
          tab + "Controls.NewSmsButton.Events.Clicked", tab + "Controls.NewUssdButton.Events.Clicked",
          tab + "Events.OpenMessageRaised", tab + "Events.RemoveMessageRaised", tab + "Events.UnreadMessagesCountChanged",
          QString("App.DetailedForm.Controls.TabHeader.Events.Created"), QString("App.UssdForm.Events.BeforeHiding"),
          QString("App.UssdForm.Events.BeforeClosing"), QString("App.UssdForm.Events.SendRaised"),
          QString("App.UssdForm.Controls.CloseButton.Events.Clicked"), QString("App.NewSmsForm.Events.SendRaised")})
        EXPECT_NE(Node(path + ".MessagesController").GetUnit<GuiActionUnit>(), nullptr) << path.toStdString();
    EXPECT_NE(Node("App.UssdForm.Actions.Hide").GetUnit<GuiActionUnit>(), nullptr);
    EXPECT_NE(Node("App.UssdForm.Actions.Show").GetUnit<GuiActionUnit>(), nullptr);
    EXPECT_NE(Node("App.Properties.Events.PropertyChanged.MessagesController_AppState").GetUnit<GuiPropertyChangeUnit>(),
              nullptr);
    // The start state was applied once: the tab was emptied, which made it.
    EXPECT_EQ(tabsCreated_, 1);
    // The texts of the language the agent's settings hold.
    EXPECT_EQ(VltMessagesLocalizationManager::GetInstance()->GetLanguage(), LANGUAGE_Russian);

    // One call has to reach both of the skin's managers, the one for texts and the one for
    // resources, so each is asked for its language.
    plugin_->ChangeLanguage(LANGUAGE_English);
    EXPECT_EQ(VltMessagesLocalizationManager::GetInstance()->GetLanguage(), LANGUAGE_English);
    EXPECT_EQ(MessagesResourceManager::GetInstance()->GetLanguage(), LANGUAGE_English);
    plugin_->Deinitialize();
    EXPECT_EQ(plugin_->GetMessagesController(), nullptr);
    // Read after Deinitialize, so the check covers the whole life of the controller and not just
    // its start.
    EXPECT_EQ(asserts_.GetReports(), QStringList());
}

TEST_F(MessagesPluginTest, WithoutItsSkinThePluginStaysInert)
{
    // Set after Create and still in time, because the skin is not loaded before Initialize.
    MessagesExtensionsManager::SetLibraryFileName("libNoSuchMessagesSkin.so");
    plugin_->Initialize();
    EXPECT_EQ(plugin_->GetMessagesController(), nullptr);
    // One event stands for the rest: no listener was hung into the tree.
    EXPECT_EQ(Node("App.Events.NetworkMessageAdded").GetChildUnits().size(), 0);
    QString const log = log_.ReadAll();
    EXPECT_TRUE(log.contains("libNoSuchMessagesSkin.so is not bound; the plug-in stays inert")) << log.toStdString();
    // The failed binding makes a report of its own, so the count is taken after Initialize and the
    // later calls are measured against it.
    int const reports = asserts_.GetReports().size();
    plugin_->ChangeLanguage(LANGUAGE_English);
    plugin_->Deinitialize();
    EXPECT_EQ(asserts_.GetReports().size(), reports);
    // The forwarders log this text when they are called without a skin. Zero occurrences show that
    // the plug-in does not call them at all, rather than relying on them to do nothing.
    EXPECT_EQ(log_.ReadAll().count("called while no skin is bound"), 0);
}

TEST_F(MessagesPluginTest, TheLastCreatedPluginIsTheRecordedOneUntilDisposed)
{
    // The second creation takes over the record, although the first plug-in is still alive.
    MessagesPlugin* second = static_cast<MessagesPlugin*>(core_.Create());
    EXPECT_EQ(MessagesPlugin::GetInstance(), second);
    // Dispose is given null and acts on the recorded plug-in, here the second. The record then
    // becomes empty and does not fall back to the first, so the next Dispose finds nothing to do.
    core_.Dispose(nullptr);
    EXPECT_EQ(MessagesPlugin::GetInstance(), nullptr);
    core_.Dispose(nullptr);
    // The first one is the test's own now.
    delete plugin_;
}

} // namespace
