/*
 * Calls the agent's public operations one by one and checks their traces: actions and events run
 * in the application tree, properties, stored settings, log lines, and the journals of the stub
 * skin and plug-ins. The fixture's recorders are placed at tree paths, and TakeCalls hands over
 * what has run since it was last asked, so each step is compared alone. Small units and a window
 * defined here take the place of skin parts. The shutdown test uses the plain fixture, as it must
 * set timers and plug-ins before the agent is made.
 */
#include "tests/AgentCore/AgentApplicationFixture.h"

#include "AgentCore/SecurityDigest.h"
#include "AgentFrame/Localization/ResourceManager.h"
#include "Basis/System/Logger.h"
#include "Basis/System/RegistryUtils.h"
#include "Basis/System/RuntimePaths.h"
#include "Widgetry/GuiUnits/GuiScriptableUnit.h"
#include "Widgetry/GuiUnits/UnitInterfaces.h"
#include "Widgetry/Localization/Localizable.h"
#include "tests/support/AssertRecorder.h"
#include "tests/support/QtPrinters.h"

#include <QClipboard>
#include <QFile>
#include <QMenu>
#include <QWidget>
#include <memory>

namespace {

using namespace Zorv;
using GuiUnits::GuiUnitsTree;
using Testing::TakeStubPluginJournal;

// A skin's status-bar flyout form, with its widget made or not.
class OperationsFlyoutUnit : public GuiUnits::GuiUnitBase, public GuiUnits::Widgetable
{
public:
    // The unit only keeps the pointer. Null means that the form is in the tree but has no widget
    // yet.
    explicit OperationsFlyoutUnit(QWidget* widget) : GuiUnitBase("FlyoutForm"), widget_(widget) {}
    QWidget* GetWidget() override { return widget_; }

private:
    QWidget* widget_;
};

// A skin's status-bar menu.
class OperationsMenuUnit : public GuiUnits::GuiUnitBase, public GuiUnits::Menuable
{
public:
    OperationsMenuUnit() : GuiUnitBase("Menu") {}
    QMenu* GetMenu() override { return &menu_; }
    // The delegate is ignored and the same member menu is handed out each time, so the pointer is
    // good only while the unit lives.
    QMenu* CreateMenu(System::Delegate<QAction*()> const&) override { return &menu_; }
    void UpdateState() override {}

private:
    QMenu menu_;
};

// A window that notes, when the language changes, what it finds already switched.
class OperationsLocalizedWidget : public QWidget, public Localization::Localizable
{
public:
    void updateLocalization() override
    {
        // Both values are read at the moment of the call, so the noted line shows what had been
        // switched before the windows were told. Reading the journal also empties it, which makes
        // the number count only entries added since the last reading.
        GuiUnits::GuiPropertiesUnit* properties =
            GuiUnitsTree::Root()["App.Properties"].GetUnit<GuiUnits::GuiPropertiesUnit>();
        seen_ << properties->GetPropertyVariant("LanguageName").toString() + " plug-ins:" +
                     QString::number(TakeStubPluginJournal().size());
    }
    QStringList seen_;
};

class AgentApplicationOperationsTest : public Testing::AgentApplicationFixture
{
protected:
    // Initialization fills the plug-in journal, so it is emptied here and the tests see only what
    // their own operations add.
    void SetUp() override
    {
        MakeApplication();
        ASSERT_TRUE(application_->initialize(false, true));
        TakeStubPluginJournal();
    }
};

TEST_F(AgentApplicationOperationsTest, FormsLockAndTrayGoThroughTheAppTree)
{
    // App.DetailedForm.Actions.Hide is left out on purpose: one case below hides the detailed form
    // when the tree has no such action.
    for (char const* path : {"App.CompactForm.Actions.Show", "App.CompactForm.Actions.Hide",
                             "App.DetailedForm.Actions.Show", "App.SystemTray.Actions.Show",
                             "App.SystemTray.Actions.Hide"})
        Record<>(path);
    Record<bool>("App.Events.LockRaised", "Subscriber");
    Record<>("App.Events.HideAllFormsRaised", "Subscriber");
    // Collects assertion reports during the cases, so that an operation whose action is absent is
    // shown to pass quietly and not only to record no call.
    Testing::AssertRecorder asserts;

    struct OperationCase
    {
        char const* name;
        std::function<void()> run;
        QStringList calls;
    };
    AgentApplication& app = *application_;
    // The order matters, because the cases share one agent. "Detailed show" sets
    // IsMainFormDetailed and the next case relies on it. Unlock comes after lock and "tray on"
    // after "tray off", which gives the final state checked after the loop.
    OperationCase const cases[] = {
        {"lock", [&] { app.lock(true); }, {"App.Events.LockRaised(true)"}},
        {"unlock", [&] { app.lock(false); }, {"App.Events.LockRaised(false)"}},
        {"hideAllForms", [&] { app.hideAllForms(); }, {"App.Events.HideAllFormsRaised()"}},
        {"compact show", [&] { app.showMainForm(); }, {"App.CompactForm.Actions.Show()"}},
        {"compact hide", [&] { app.hideMainForm(); }, {"App.CompactForm.Actions.Hide()"}},
        {"detailed show",
         [&] {
             AppProperties()->SetProperty("IsMainFormDetailed", true);
             app.showMainForm();
         },
         {"App.DetailedForm.Actions.Show()"}},
        {"detailed hide without an action", [&] { app.hideMainForm(); }, {}},
        {"tray off", [&] { app.showTrayIcon(false); }, {"App.SystemTray.Actions.Hide()"}},
        {"tray on", [&] { app.showTrayIcon(true); }, {"App.SystemTray.Actions.Show()"}},
    };
    for (OperationCase const& operation : cases)
    {
        operation.run();
        EXPECT_EQ(TakeCalls(), operation.calls) << operation.name;
    }
    EXPECT_FALSE(app.isLocked());
    EXPECT_EQ(AppProperty("IsAppLocked"), QVariant(false));
    EXPECT_EQ(AppProperty("IsTrayIconShown"), QVariant(true));
    EXPECT_TRUE(AgentSettings::IsShowTrayIcon());
    EXPECT_TRUE(asserts.GetReports().isEmpty()) << asserts.GetReports().join("\n").toStdString();

    // With no Properties unit under the compact form the answer is false, not an error. Adding the
    // unit and setting IsOpen is enough to change it.
    EXPECT_FALSE(app.isMainFormOpen());
    GuiUnitsTree::Root()["App.CompactForm"].AddChildUnit(new GuiUnits::GuiPropertiesUnit("Properties"));
    GuiUnitsTree::Root()["App.CompactForm.Properties"].GetUnit<GuiUnits::GuiPropertiesUnit>()->SetProperty("IsOpen",
                                                                                                        true);
    EXPECT_TRUE(app.isMainFormOpen());
}

// Each step adds a better choice and expects it to win. The flyout without a widget is passed over
// for the tray menu, then the compact form's Show action beats the menu, and last a flyout with a
// widget beats both.
TEST_F(AgentApplicationOperationsTest, DefaultFormIsTheFlyoutThenTheMainFormThenTheTrayMenu)
{
    Record<>("App.SystemTray.FlyoutForm.Actions.Show");
    Record<>("App.SystemTray.Menu.Actions.Show");
    GuiUnitsTree::Root()["App.SystemTray"].AddChildUnit(new OperationsMenuUnit());
    auto* flyout = new OperationsFlyoutUnit(nullptr);
    GuiUnitsTree::Root()["App.SystemTray"].AddChildUnit(flyout);

    application_->showDefaultForm();
    EXPECT_EQ(TakeCalls(), QStringList("App.SystemTray.Menu.Actions.Show()"));

    Record<>("App.CompactForm.Actions.Show");
    application_->showDefaultForm();
    EXPECT_EQ(TakeCalls(), QStringList("App.CompactForm.Actions.Show()"));

    QWidget window;
    // Both flyout units carry the name FlyoutForm, so the one without a widget is taken out before
    // its successor goes in.
    GuiUnitsTree::Root()["App.SystemTray"].RemoveChildUnit("FlyoutForm");
    GuiUnitsTree::Root()["App.SystemTray"].AddChildUnit(new OperationsFlyoutUnit(&window));
    application_->showDefaultForm();
    EXPECT_EQ(TakeCalls(), QStringList("App.SystemTray.FlyoutForm.Actions.Show()"));
}

// A restart needs two things at once: a notice naming the widgets' content, and a user who has
// been away long enough. IdleTimerRoutine is called directly, so the test does not wait for a
// timer.
TEST_F(AgentApplicationOperationsTest, NewWidgetContentRestartsTheIdleAgentMinimized)
{
    Record<QStringList>("App.Actions.RestartAgent");
    application_->notifyContentUpdated("/any", {"Content.3/jsplugins.zorvwidgets", "JsPlugins.Other"});
    application_->IdleTimerRoutine();
    EXPECT_EQ(TakeCalls(), QStringList());

    application_->notifyContentUpdated("/any", {"Content.3/JsPlugins.ZorvWidgets/entry.js"});
    application_->IdleTimerRoutine();
    EXPECT_EQ(TakeCalls(), QStringList()) << "the user is not away yet";

    // A third interval of 0 makes the user count as away at once. No new notice is sent, so the
    // restart shows that the earlier one was remembered through the idle check that did nothing.
    AgentApplication::SetTimerIntervals(5000, 60000, 0);
    application_->IdleTimerRoutine();
    EXPECT_EQ(TakeCalls(), QStringList("App.Actions.RestartAgent(/minimized)"));
    EXPECT_TRUE(AgentLog().contains("Restart agent for new content applying"));
}

// The digest must equal what SecurityDigest computes, repeat for equal input, and differ when one
// letter changes, as "abc" and "abd" do.
TEST_F(AgentApplicationOperationsTest, EncryptIsTheUsersKeyedDigest)
{
    QString const digest = application_->securityEncrypt("abc");
    EXPECT_EQ(digest, SecurityDigest::Compute("abc"));
    EXPECT_EQ(application_->securityEncrypt("abc"), digest);
    EXPECT_NE(application_->securityEncrypt("abd"), digest);
}

// The text is read back through this process's own clipboard object, so no other program takes
// part.
TEST_F(AgentApplicationOperationsTest, ClipboardTakesAndDropsText)
{
    application_->clipboardSetText("+7 900 000-00-00");
    EXPECT_EQ(QApplication::clipboard()->text(), "+7 900 000-00-00");
    application_->clipboardClear();
    EXPECT_EQ(QApplication::clipboard()->text(), "");
}

// Tries an unsupported language first, which must leave everything as it was, and then a supported
// one, which must have reached the properties and plug-ins by the time a window is told.
TEST_F(AgentApplicationOperationsTest, ChangeLanguageSwitchesEverythingBeforeTheWindows)
{
    OperationsLocalizedWidget window;
    QStringList const skinBefore = SkinJournal();

    application_->changeLanguage(static_cast<Localization::LANGUAGE>(3));
    EXPECT_EQ(SkinJournal(), skinBefore);
    EXPECT_EQ(AppProperty("Language").toInt(), 2);
    // The read returns its default of 0, so the refused language was not stored, although the
    // Language property holds 2.
    EXPECT_EQ(System::RegistryUtils::ReadUserInt32Variable(AgentSettings::DOMAIN, "Language", 0), 0);
    EXPECT_TRUE(window.seen_.isEmpty());
    EXPECT_TRUE(AgentLog().contains("language 3 is not supported"));

    application_->changeLanguage(Localization::LANGUAGE_English);
    EXPECT_EQ(SkinJournal(), skinBefore + QStringList("ResetAgentLocalizationManager(1)"));
    EXPECT_EQ(Localization::ResourceManager::GetInstance()->GetLanguage(), Localization::LANGUAGE_English);
    EXPECT_EQ(System::RegistryUtils::ReadUserInt32Variable(AgentSettings::DOMAIN, "Language", 0), 1);
    EXPECT_EQ(GuiUnits::GuiScriptableUnit::flashRequiredHtml_, "<html>FlashRequired_EN</html>");
    EXPECT_EQ(AppProperty("Language").toInt(), 1);
    EXPECT_EQ(AppProperty("LanguageName").toString(), "en_us");
    // One entry means the window was told once. By then LanguageName was already en_us and the
    // plug-ins had written three journal entries.
    EXPECT_EQ(window.seen_, QStringList("en_us plug-ins:3"));
}

using AgentApplicationShutdownTest = Testing::AgentApplicationFixture;

// Runs an agent with fast timers, proves that they tick, cleans up and then looks for traces of
// each stage: no late calls, no tree, scripts ended after the tree, plug-ins unloaded after that,
// and the skin closed last.
TEST_F(AgentApplicationShutdownTest, StopsTimersThenTreeThenScriptsThenPluginsThenSkin)
{
    // The script text pushes the type of ApplicationTree.App into the journal. The "undefined"
    // found after "T deinit" below shows that the tree was gone when the text ran.
    MakeScriptPlugin("JsPlugins.T", "T", "journal.push(typeof ApplicationTree.App);");
    // Timers of 1 ms and an idle limit of 0 make the restart request come almost at once, which
    // proves that the idle timer is running before the clean-up.
    AgentApplication::SetTimerIntervals(1, 1, 0);
    MakeApplication();
    ASSERT_TRUE(application_->initialize(false, true));
    application_->start(false);
    application_->notifyContentUpdated("", {"JsPlugins.ZorvWidgets"});
    Record<QStringList>("App.Actions.RestartAgent");
    ASSERT_TRUE(Testing::RunUntil([this] { return !calls_.isEmpty(); })) << "the idle check runs";
    TakeStubPluginJournal();
    QString const usageMark = UsageMark();
    ASSERT_TRUE(QFile::exists(usageMark));
    Testing::AssertRecorder asserts;

    application_->cleanUp();
    // Drops what was recorded up to the end of the clean-up, so that only a timer still alive
    // could fill the list again.
    calls_.clear();
    // A timer left running would now reach the deleted tree, which reports.
    for (int round = 0; round < 3; ++round)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);

    EXPECT_EQ(GuiUnitsTree::GetInstance(), nullptr);
    EXPECT_TRUE(calls_.isEmpty());
    EXPECT_EQ(ScriptText("journal.join()"), "T init,T deinit,undefined");
    // Each plug-in is deinitialized and disposed in turn, in the order of loading. The libraries
    // are unloaded only after the last plug-in has been disposed.
    EXPECT_EQ(TakeStubPluginJournal(),
              QStringList({"Messages Deinitialize", "Messages DisposeGuiPlugin", "Update Deinitialize",
                           "Update DisposeGuiPlugin", "Summary Deinitialize", "Summary DisposeGuiPlugin",
                           "Messages unloaded", "Update unloaded", "Summary unloaded"}));
    EXPECT_EQ(SkinJournal().last(), "DeinitializeAgentExtension()");
    EXPECT_FALSE(QFile::exists(usageMark));
    EXPECT_TRUE(AgentLog().contains("Application closed"));
    EXPECT_TRUE(asserts.GetReports().isEmpty()) << asserts.GetReports().join("\n").toStdString();
}

} // namespace
