/*
 * Covers the agent's first steps: construction, initialization with its refusals, and start.
 * Construction already talks to the skin, initialization loads plug-ins and script plug-ins and
 * registers services, and start writes the application properties and shows the main form. Skin
 * file, security, settings and clock are therefore prepared before MakeApplication, and the
 * results are read from journals, the property unit and the log. Refusals and start modes are
 * tables of parameters, with one named test for each row.
 */
#include "tests/AgentCore/AgentApplicationFixture.h"

#include "AgentFrame/Localization/ResourceManager.h"
#include "Basis/Plugin/InterfaceProvider.h"
#include "Basis/Security/SecurityConfiguration.h"
#include "Basis/System/DateTime.h"
#include "Basis/System/Environment.h"
#include "Basis/System/RegistryUtils.h"
#include "Basis/System/RuntimePaths.h"
#include "Basis/System/SynchronizeInvoke.h"
#include "Widgetry/GuiTestManager.h"
#include "Widgetry/GuiUnits/GuiScriptableUnit.h"
#include "tests/AgentCore/ManifestSigning.h"
#include "tests/support/QtPrinters.h"

#include <QFile>
#include <QFontInfo>
#include <QNetworkAccessManager>

namespace {

using namespace Zorv;
using Testing::AgentApplicationFixture;
using Testing::TakeStubPluginJournal;

using AgentApplicationInitializeTest = AgentApplicationFixture;

TEST_F(AgentApplicationInitializeTest, WiresSkinPluginsAndScriptPluginsInOrder)
{
    // Two folders should load, and one of them has its prefix in lower case. The others have a
    // leading dot, no prefix, or a hyphen in the name.
    for (char const* folder : {"JsPlugins.b", "jsplugins.A", ".JsPlugins.hidden", "Other", "JsPlugins.bad-name"})
    {
        // Takes the part after the last dot: "JsPlugins.b" gives "b", ".JsPlugins.hidden" gives
        // "hidden", and "Other" stays whole.
        QString const name = QString(folder).section('.', -1);
        MakeScriptPlugin(folder, name == "bad-name" ? "bad_name" : name);
    }
    System::Settings::SetGlobalBoolean("AssertEnabled", true);
    MakeApplication();
    // These calls are checked before initialize, so the constructor alone must have made them,
    // with the resources created before the extension starts.
    EXPECT_EQ(SkinJournal(),
              QStringList({"CreateAgentResourceManager(2)", "ResetAgentLocalizationManager(2)",
                           QString("InitializeAgentExtension(%1,0)").arg(System::RuntimePaths::GetUserDataDirectory())}));

    ASSERT_TRUE(application_->initialize(false, true));

    // During Initialize a plug-in finds both Properties units in the tree, but neither the actions
    // nor the content directory. Code in a plug-in's Initialize cannot count on those two.
    QString const sees = "sees Properties=1 UpdateProperties=1 Actions=0 ContentDirectory=0";
    EXPECT_EQ(TakeStubPluginJournal(),
              QStringList({"Messages CreateGuiPlugin", "Messages Initialize", "Messages " + sees,
                           "Update CreateGuiPlugin", "Update Initialize", "Update " + sees, "Summary CreateGuiPlugin",
                           "Summary Initialize", "Summary " + sees}));
    // A comes before b although b was made first. By plain character codes "JsPlugins.b" would
    // precede "jsplugins.A", so the order ignores case, as does the match of the prefix. The
    // plug-in that cannot load does not stop the others.
    EXPECT_EQ(ScriptText("journal.join()"), "A init,b init");
    QString const log = AgentLog();
    EXPECT_TRUE(log.contains("Application started"));
    EXPECT_TRUE(log.contains("Cannot load plugin bad-name"));
    EXPECT_FALSE(log.contains("Loading plugin hidden"));

    EXPECT_EQ(AppProperty("ContentDirectory").toString(), ContentDirectory());
    EXPECT_EQ(AppProperty("OsFullName").toString(), System::Environment::GetOperatingSystemFullName());
    EXPECT_EQ(AppProperty("ComputerModel").toString(), System::Environment::GetComputerModel());
    EXPECT_EQ(AppProperty("Language").toInt(), 2);
    EXPECT_EQ(AppProperty("LanguageName").toString(), "ru_ru");
    EXPECT_EQ(GuiUnits::GuiScriptableUnit::flashRequiredHtml_, "<html>FlashRequired_RU</html>");
    EXPECT_EQ(GuiUnits::GuiScriptableUnit::flashDownloadErrorHtml_, "<html>FlashDownloadError_RU</html>");
    EXPECT_TRUE(GuiUnits::GuiUnitsTree::Root()["App.Update.Properties"].GetUnit() != nullptr);
    EXPECT_TRUE(QFile::exists(UsageMark()));

    EXPECT_EQ(application_->styleSheet(), Testing::StubSkinStyleSheet);
    EXPECT_EQ(QFontInfo(QApplication::font("QAbstractButton")).family(), Testing::StubSkinFontFamily);
    EXPECT_NE(Plugin::InterfaceProvider::GetInterface<QNetworkAccessManager>(), nullptr);
    EXPECT_FALSE(Plugin::InterfaceProvider::GetInterface<Security::SecurityConfiguration>()->IsSecurityEnabled());
    ASSERT_EQ(Plugin::InterfaceProvider::GetInterface<System::SynchronizeInvoke>(), application_->getGuiInvoker());
    // The test runs on the GUI thread, where a call needs no handing over.
    EXPECT_FALSE(application_->getGuiInvoker()->InvokeRequired());
    EXPECT_EQ(AgentApplication::getInstance(), application_.data());
    // Initialization changes the working directory of the whole process, so relative paths start
    // from the install directory afterwards.
    EXPECT_EQ(QDir::currentPath(), System::RuntimePaths::GetInstallDirectory());
    EXPECT_TRUE(System::Assert::isEnabled_);
    EXPECT_TRUE(failures_.isEmpty());
}

// The second argument of initialize, true in the other tests, is false here and leaves the
// signature check on. Of two plug-ins that differ only in the signature, the unsigned one is
// logged and skipped while initialize still succeeds.
TEST_F(AgentApplicationInitializeTest, SecurityOnTrustsOnlyScriptPluginsSignedForTheBuild)
{
    MakeScriptPlugin("JsPlugins.Signed", "Signed");
    Testing::SignFolder(ContentDirectory() + "/JsPlugins.Signed");
    MakeScriptPlugin("JsPlugins.Unsigned", "Unsigned");
    MakeApplication();
    ASSERT_TRUE(application_->initialize(false, false));
    EXPECT_TRUE(Plugin::InterfaceProvider::GetInterface<Security::SecurityConfiguration>()->IsSecurityEnabled());
    EXPECT_EQ(ScriptText("journal.join()"), "Signed init");
    EXPECT_TRUE(AgentLog().contains("Cannot load plugin Unsigned"));
}

// One reason for initialize to return false. The failures must match what the fixture collected
// exactly, so an empty list means a refusal without a message.
struct AgentApplicationRefusalCase
{
    char const* name;
    char const* skin;
    bool minimized;
    bool trayIcon;
    QStringList failures;
};

class AgentApplicationRefusalTest : public AgentApplicationFixture,
                                    public testing::WithParamInterface<AgentApplicationRefusalCase>
{
};

TEST_P(AgentApplicationRefusalTest, InitializeReturnsFalse)
{
    AgentApplicationRefusalCase const& refusal = GetParam();
    // The constructor already calls the skin, so the library has to be chosen before the agent is
    // made.
    GuiExtensionsManager::SetLibraryFileName(refusal.skin);
    AgentSettings::SetShowTrayIcon(refusal.trayIcon);
    MakeApplication(refusal.minimized ? QStringList("/minimized") : QStringList());
    EXPECT_FALSE(application_->initialize(false, true));
    EXPECT_EQ(failures_, refusal.failures);
    // An empty journal shows that the refusal came before the first plug-in was created.
    EXPECT_TRUE(TakeStubPluginJournal().isEmpty());
}

// Only the font row expects a reported failure. A minimized start without a tray icon and a skin
// that does not bind are refused silently.
INSTANTIATE_TEST_SUITE_P(
    Cases, AgentApplicationRefusalTest,
    testing::Values(AgentApplicationRefusalCase{"MinimizedWithoutTrayIcon", Testing::StubSkinFileName, true, false, {}},
                    AgentApplicationRefusalCase{"MissingFont", "libVelantaStubSkinNoFonts.so", false, true,
                                                {"Can not load fonts"}},
                    AgentApplicationRefusalCase{"SkinNotBound", Testing::StubSkinFiveExportsFileName, false, true, {}}),
    [](testing::TestParamInfo<AgentApplicationRefusalCase> const& info) { return info.param.name; });

struct AgentApplicationStartCase
{
    char const* name;
    bool emulation;
    bool minimized;
};

class AgentApplicationStartTest : public AgentApplicationFixture,
                                  public testing::WithParamInterface<AgentApplicationStartCase>
{
protected:
    // The clock source is a plain function, so the time it returns lives in a static member that
    // the test can move.
    static qint64 Now() { return now_; }
    static qint64 now_;
};

qint64 AgentApplicationStartTest::now_ = 0;

// Starts the agent one minute before midnight on a clock it controls, checks the properties
// written by start, and then moves the clock to see the traffic date follow.
TEST_P(AgentApplicationStartTest, WritesTheAppPropertiesAndShowsTheMainForm)
{
    AgentApplicationStartCase const& start = GetParam();
    System::Settings::SetGlobalBoolean("EmulationEnabled", start.emulation);
    System::Settings::SetGlobalString("InstallationId", "install-1");
    System::RegistryUtils::WriteGlobalStringVariable("com.zorv", "MachineId", "machine-1");
    System::DateTime const evening(true, 2026, 3, 14, 23, 59, 0);
    now_ = evening.GetSeconds();
    System::DateTime::SetNowSource(&Now);
    // Only the first interval is short. The other two are one and five minutes, which keeps idle
    // handling out of this test.
    AgentApplication::SetTimerIntervals(10, 60000, 5 * 60000);
    MakeApplication(start.minimized ? QStringList("/minimized") : QStringList());
    ASSERT_TRUE(application_->initialize(false, true));
    // The action is recorded after initialize and before start, because start itself shows the
    // form. A minimized start must leave the list empty.
    Record<>("App.CompactForm.Actions.Show");

    application_->start(false);

    EXPECT_EQ(AppProperty("AppState").toInt(), 0);
    EXPECT_EQ(AppProperty("MachineId").toString(), "machine-1");
    EXPECT_EQ(AppProperty("InstallationId").toString(), "install-1");
    EXPECT_EQ(AppProperty("UserInstallationId").toString(), AgentSettings::GetUserInstallationId());
    EXPECT_EQ(AppProperty("IsTrayIconShown"), QVariant(true));
    EXPECT_EQ(AppProperty("IsNetworkNameHyperlinked"), QVariant(true));
    EXPECT_EQ(AppProperty("TrafficSampleDate").toDateTime(), static_cast<QDateTime>(evening.GetDate(true)));
    EXPECT_EQ(TakeCalls(), start.minimized ? QStringList() : QStringList("App.CompactForm.Actions.Show()"));
    EXPECT_EQ(GuiTestManager::getInstance()->isEnabled(), start.emulation);

    // From 23:59:00 on 14 March, 60 seconds lead to exactly 00:00:00 on the 15th, the value
    // awaited below. The agent gets no call here, so a timer has to notice the change.
    now_ += 60;
    System::DateTime const nextDay(true, 2026, 3, 15, 0, 0, 0);
    EXPECT_TRUE(Testing::RunUntil([&] { return AppProperty("TrafficSampleDate").toDateTime() == QDateTime(nextDay); }));
    // The clock source is static and would otherwise stay in force for later tests.
    System::DateTime::SetNowSource(nullptr);
}

// The rows are the four combinations of the two flags, which shows that neither changes the effect
// of the other.
INSTANTIATE_TEST_SUITE_P(Cases, AgentApplicationStartTest,
                         testing::Values(AgentApplicationStartCase{"Plain", false, false},
                                         AgentApplicationStartCase{"Emulation", true, false},
                                         AgentApplicationStartCase{"Minimized", false, true},
                                         AgentApplicationStartCase{"EmulationMinimized", true, true}),
                         [](testing::TestParamInfo<AgentApplicationStartCase> const& info) {
                             return info.param.name;
                         });

} // namespace
