// The summary plug-in over the real agent and summary skins: the controller's
// states, the form it shows and hides, its buttons, the About tab's button
// and the application's lock; the plug-in's start, language and a missing skin.
#include "AgentCore/AgentSettings.h"
#include "Basis/Scripting/ScriptingHost.h"
#include "Basis/System/HttpUtils.h"
#include "Basis/System/Settings.h"
#include "Plugins/Summary/SummaryCore/GUI/SummaryController.h"
#include "Plugins/Summary/SummaryCore/Support/SummaryGenerator.h"
#include "Plugins/Summary/SummaryCore/SummaryPlugin.h"
#include "Plugins/Summary/SummaryFrame/Localization/SummaryLocalizationManager.h"
#include "Plugins/Summary/SummaryFrame/Localization/SummaryResourceManager.h"
#include "Plugins/Summary/SummaryFrame/Support/GuiUnits/SummaryFormUnit.h"
#include "Plugins/Summary/SummaryFrame/SummaryExtensionsManager.h"
#include "Widgetry/GUI/Form.h"
#include "Widgetry/GuiUnits/GuiAcceleratorUnit.h"
#include "tests/Plugins/Summary/SummaryCore/Support/ReportTestTools.h"
#include "tests/support/PluginEntryPoints.h"
#include "tests/support/RecordingProgram.h"
#include "tests/support/RunUntil.h"
#include "tests/support/SkinHarness.h"

#include <QNetworkAccessManager>
#include <QTest>
#include <QTemporaryDir>
#include <QUrl>
#include <gtest/gtest.h>

// As the controller registers the kinds with the script host.
Q_DECLARE_METATYPE(Zorv::Support::SUMMARY_KIND)

using namespace Zorv;
using Zorv::GuiUnits::Executable;
using Zorv::GuiUnits::GuiActionUnit;
using Zorv::Support::GuiUnits::SUMMARY_STATE;
using Zorv::Testing::RunUntil;

namespace {

// The agent's order: the plug-in starts over a units tree with the agent
// skin, and stops after the tree is gone.
class SummaryControllerTest : public Testing::SkinHarness
{
protected:
    SummaryControllerTest() : host_(nullptr, &network_)
    {
        static_cast<Plugin::InterfaceContainer*>(Plugin::InterfaceProvider::GetInstance())->AddInterface(&host_);
        AgentSettings::InitializeSettings();
        SummaryExtensionsManager::SetLibraryFileName("libSummarySkin.so");
        plugin_ = core_.Create();
        plugin_->Initialize();
        RecordActions({"OpenUrl"});
        Node("App.DetailedForm.Tabs.AboutTab.Actions")
            .AddChildUnit(new GuiActionUnit("ShowSummaryButton", System::Delegate<void(bool)>([this](bool shown) {
                                                calls_ << QString("ShowSummaryButton(%1)").arg(shown);
                                            })));
    }

    ~SummaryControllerTest() override
    {
        GuiUnits::GuiUnitsTree::DeleteInstance();
        plugin_->Deinitialize();
        core_.Dispose(plugin_);
        System::HttpUtils::SetTrustedCertificateFile(QString());
    }

    static GUI::SummaryController* Controller() { return SummaryPlugin::GetInstance()->GetSummaryController(); }
    static int State() { return Controller()->GetState(); }
    static Support::GuiUnits::SummaryFormUnit* FormUnit()
    {
        return Node("App.SummaryForm").GetUnit<Support::GuiUnits::SummaryFormUnit>();
    }
    static QString ResultCode()
    {
        return Node("App.SummaryForm.Views.ResultView.Properties")
            .GetUnit<GuiUnits::GuiPropertiesUnit>()
            ->GetPropertyVariant("Result")
            .toString();
    }
    static bool FormShown() { return FormUnit()->IsWidgetCreated() && FormUnit()->GetWidget()->isVisible(); }

    // The generator's events, as a run fires them.
    static void Fire(char const* event, int kind, QString const& id = QString())
    {
        Executable::ExecuteChildren(QString("App.Events.") + event, false, kind, id);
    }
    static void Click(char const* control)
    {
        Executable::ExecuteChildren(QString("App.SummaryForm.") + control + ".Events.Clicked");
    }

    QNetworkAccessManager network_;
    Testing::PluginEntryPoints const core_{"libSummaryCore.so"};
    Scripting::ScriptingHost host_;
    GuiPlugin* plugin_ = nullptr;
};

TEST_F(SummaryControllerTest, TheGeneratorsEventsMoveTheFormThroughItsStates)
{
    EXPECT_EQ(State(), 0);
    Fire("SummaryCollectingStarted", Support::SUMMARY_KIND_DiagnosticReport);
    EXPECT_EQ(State(), 1);
    EXPECT_TRUE(FormShown());
    FormUnit()->GetWidget()->hide();
    Fire("SummarySendingStarted", Support::SUMMARY_KIND_DiagnosticReport);
    EXPECT_EQ(State(), 2);
    EXPECT_FALSE(FormShown()) << "sending shows no hidden form";
    Fire("SummarySendingFailed", Support::SUMMARY_KIND_DiagnosticReport);
    EXPECT_EQ(State(), 3);
    EXPECT_TRUE(FormShown());
    Fire("SummarySendingCompleted", Support::SUMMARY_KIND_DiagnosticReport, "12345");
    EXPECT_EQ(State(), 5);
    EXPECT_EQ(ResultCode(), "12345");
    Executable::Execute("App.SummaryForm.Actions.SetSendingCanceledState");
    EXPECT_EQ(State(), 4);
    EXPECT_EQ(asserts_.GetReports(), QStringList());
}

TEST_F(SummaryControllerTest, InternalRunsNeverTouchTheForm)
{
    for (char const* event :
         {"SummaryCollectingStarted", "SummarySendingStarted", "SummarySendingFailed", "SummarySendingCompleted"})
        Fire(event, Support::SUMMARY_KIND_Internal);
    EXPECT_EQ(State(), 0);
    EXPECT_FALSE(FormUnit()->IsWidgetCreated());
    EXPECT_EQ(host_.getEngine()->toScriptValue(Support::SUMMARY_KIND_Internal).toInt32(), 2);
}

TEST_F(SummaryControllerTest, TheCancelButtonActsOnlyWhileCollectingOrSending)
{
    for (int state : {0, 3, 4, 5})
    {
        if (state == 3)
            Fire("SummarySendingFailed", 1);
        if (state == 4)
            Executable::Execute("App.SummaryForm.Actions.SetSendingCanceledState");
        if (state == 5)
            Fire("SummarySendingCompleted", 1, "7");
        bool const shown = FormShown();
        Click("Views.ProgressView.Controls.CancelButton");
        EXPECT_EQ(State(), state);
        EXPECT_EQ(FormShown(), shown) << state;
    }
    Fire("SummaryCollectingStarted", 1);
    Click("Views.ProgressView.Controls.CancelButton");
    EXPECT_EQ(State(), 1);
    EXPECT_FALSE(FormShown());
    Fire("SummarySendingStarted", 1);
    Click("Views.ProgressView.Controls.CancelButton");
    EXPECT_EQ(State(), 4);
    EXPECT_TRUE(FormShown());
}

TEST_F(SummaryControllerTest, ShowSummaryOpensTheEditorOnlyAfterAFailedOrCancelledUpload)
{
    Testing::RecordingProgram editor("xdg-open");
    Fire("SummaryCollectingStarted", 1);
    Click("Views.InformationalView.Controls.ShowSummaryButton");
    Fire("SummarySendingCompleted", 1, "7");
    Click("Views.InformationalView.Controls.ShowSummaryButton");
    EXPECT_EQ(editor.GetCalls(), QStringList());
    EXPECT_TRUE(FormShown());
    for (int state : {3, 4})
    {
        if (state == 3)
            Fire("SummarySendingFailed", 1);
        else
            Executable::Execute("App.SummaryForm.Actions.SetSendingCanceledState");
        Click("Views.InformationalView.Controls.ShowSummaryButton");
        EXPECT_TRUE(editor.WaitForCalls(state - 2));
        EXPECT_EQ(editor.GetCalls().size(), state - 2);
        EXPECT_FALSE(FormShown());
    }
}

TEST_F(SummaryControllerTest, OnlyARaisedLockClosesTheForm)
{
    Fire("SummaryCollectingStarted", 0);
    Executable::ExecuteChildren("App.Events.LockRaised", false);
    EXPECT_TRUE(FormShown());
    Executable::ExecuteChildren("App.Events.LockRaised", true);
    EXPECT_FALSE(FormShown());
    EXPECT_EQ(State(), 1);
}

TEST_F(SummaryControllerTest, TheAboutTabGetsItsButtonWhichStartsAPlainSummaryForTheEditor)
{
    Testing::RecordingProgram editor("xdg-open");
    Executable::ExecuteChildren("App.DetailedForm.Tabs.AboutTab.Events.Created");
    EXPECT_EQ(calls_, QStringList({"ShowSummaryButton(1)"}));
    Executable::ExecuteChildren("App.DetailedForm.Tabs.AboutTab.Controls.SummaryButton.Events.Clicked");
    EXPECT_EQ(State(), 1);
    EXPECT_TRUE(editor.WaitForCalls(1));
    EXPECT_FALSE(FormShown());
    Executable::ExecuteChildren("App.SummaryForm.Controls.UrlLabel.Events.LinkClicked", QString("ignored"));
    EXPECT_EQ(calls_.last(), "OpenUrl(https://www.velanta.invalid/)");
}

TEST_F(SummaryControllerTest, ADiagnosticReportEndsWithTheServersIdInTheResultView)
{
    QTemporaryDir folder;
    Testing::TestPki pki(folder.path());
    pki.CreateRoot("root");
    pki.CreateIssued("server", "root", Zorv::Testing::CertificateUse::Server);
    System::HttpUtils::SetTrustedCertificateFile(pki.CertificatePath("root"));
    auto server = Testing::ServeAs(pki, "server", [](Testing::HttpRequest const&) {
        return Testing::HttpReply::Make(200, "OK\n4711\n");
    });
    System::Settings::SetGlobalString("DiagnosticsUploadUrl", server->Url("/diag/"));
    Executable::Execute("App.Actions.GenerateSummary", false, 1);
    EXPECT_TRUE(RunUntil([] { return State() == 5; }));
    EXPECT_TRUE(FormShown());
    EXPECT_EQ(ResultCode(), "4711");
}

TEST_F(SummaryControllerTest, ALanguageSwitchReachesBothSummaryManagers)
{
    plugin_->ChangeLanguage(Localization::LANGUAGE_Russian);
    EXPECT_EQ(Localization::SummaryResourceManager::GetInstance()->GetLanguage(), Localization::LANGUAGE_Russian);
    EXPECT_EQ(Localization::SummaryLocalizationManager::GetInstance()->GetLanguage(), Localization::LANGUAGE_Russian);
}

TEST_F(SummaryControllerTest, CtrlShiftDigitsStartTheFourSummariesOnAFocusedForm)
{
    // Nothing leaves the machine: the upload meets a closed loopback port.
    System::Settings::SetGlobalString("DiagnosticsUploadUrl", "https://127.0.0.1:9/diag/");
    Support::SummaryGenerator::SetScriptInterpreter("/bin/true");
    Testing::RecordingProgram editor("xdg-open");
    Node("App.Events.SummaryCollectingStarted")
        .AddChildUnit(new GuiActionUnit("Note", System::Delegate<void(bool, int)>([this](bool detailed, int kind) {
                                            calls_ << QString("Started(%1,%2)").arg(detailed).arg(kind);
                                        })));
    GUI::Form form(nullptr, "App.TestForm", "");
    GuiUnits::AddAccelerators("App", &form);
    form.show();
    Qt::KeyboardModifiers const ctrlShift = Qt::ControlModifier | Qt::ShiftModifier;
    struct
    {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        char const* started;
    } const cases[] = {{Qt::Key_5, ctrlShift, "Started(0,0)"}, {Qt::Key_6, ctrlShift, "Started(1,0)"},
                       {Qt::Key_9, ctrlShift, "Started(0,1)"}, {Qt::Key_0, ctrlShift, "Started(1,1)"},
                       {Qt::Key_9, Qt::ControlModifier, nullptr},  {Qt::Key_9, ctrlShift | Qt::AltModifier, nullptr}};
    for (auto const& c : cases)
    {
        calls_.clear();
        QTest::keyClick(&form, c.key, c.modifiers);
        Support::SummaryGenerator::GetInstance()->Cancel(true);
        EXPECT_EQ(calls_, c.started != nullptr ? QStringList{c.started} : QStringList()) << c.key << c.modifiers;
    }
    Support::SummaryGenerator::SetScriptInterpreter("/bin/bash");
}

TEST(SummaryPluginTest, WithoutItsSkinThePluginStaysInert)
{
    Testing::LogCapture log;
    SummaryExtensionsManager::SetLibraryFileName("libNoSuchSummarySkin.so");
    Testing::PluginEntryPoints const core("libSummaryCore.so");
    GuiPlugin* plugin = core.Create();
    plugin->Initialize();
    EXPECT_EQ(SummaryPlugin::GetInstance()->GetSummaryController(), nullptr);
    EXPECT_EQ(Support::SummaryGenerator::GetInstance(), nullptr);
    plugin->ChangeLanguage(Localization::LANGUAGE_Russian);
    plugin->Deinitialize();
    core.Dispose(plugin);
    EXPECT_EQ(SummaryPlugin::GetInstance(), nullptr);
    EXPECT_TRUE(log.ReadAll().contains("cannot be loaded")) << qPrintable(log.ReadAll());
    SummaryExtensionsManager::SetLibraryFileName("libSummarySkin.so");
}

} // namespace

