// The report generator's runs in the agent's surroundings: the real GUI
// invoker and units tree, the summary skin's script, a real local HTTPS
// server and small stand-ins for bash; the App events it fires are noted.
#include "AgentCore/AgentSettings.h"
#include "AgentCore/Communication/ServiceProxy.h"
#include "Basis/Communication/PipeProtocol.h"
#include "Basis/Communication/RemoteInvoker.h"
#include "Basis/System/HttpTimeouts.h"
#include "Basis/System/HttpUtils.h"
#include "Basis/System/RuntimePaths.h"
#include "Basis/System/Settings.h"
#include "Basis/Network/State.h"
#include "Plugins/Summary/SummaryCore/Support/ReportFolder.h"
#include "Plugins/Summary/SummaryCore/Support/SummaryGenerator.h"
#include "Plugins/Summary/SummaryFrame/Localization/SummaryResourceManager.h"
#include "Plugins/Summary/SummaryFrame/SummaryExtensionsManager.h"
#include "tests/Plugins/Summary/SummaryCore/Support/ReportTestTools.h"
#include "tests/support/LogCapture.h"
#include "tests/support/RecordingProgram.h"
#include "tests/support/RunUntil.h"
#include "tests/support/SkinHarness.h"
#include "tests/support/TestFiles.h"
#include "tests/support/TestPki.h"
#include "tools/ToolSupport/LocalHttpsServer.h"

#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>
#include <QTemporaryDir>
#include <QUrl>
#include <gtest/gtest.h>

using namespace Zorv;
using Zorv::GuiUnits::Executable;
using Zorv::GuiUnits::GuiActionUnit;
using Zorv::Support::SummaryGenerator;
using Zorv::Testing::HttpReply;
using Zorv::Testing::HttpRequest;
using Zorv::Testing::LocalHttpsServer;
using Zorv::Testing::ModeOf;
using Zorv::Testing::ReadTestFile;
using Zorv::Testing::RunUntil;

using Zorv::Testing::ReportTestImsi;

namespace {

// The service's end of the agent pipe as far as a report run asks it: the
// handshake and the cached targeting values.
class CachingService : public Communication::RemoteInvoker
{
public:
    explicit CachingService(QMap<QString, QString> const& cached) : cached_(cached)
    {
        Communication::PipeProtocol::StartListening(Pipe(), [this](QSharedPointer<Communication::Protocol> link) {
            QMutexLocker guard(&lock_);
            link_ = link;
            SetProtocol(link);
            link->Start();
        });
    }
    ~CachingService() override
    {
        Communication::PipeProtocol::StopListening(Pipe());
        QMutexLocker guard(&lock_);
        if (link_)
            link_->Disconnect();
        SetProtocol({});
    }

    void InitCallbacks() override
    {
        RegisterCallback<&CachingService::InitializeConnection>("InitializeConnection", this);
        RegisterCallback<&CachingService::GetCachedTargetingParameter>("GetCachedTargetingParameter", this);
    }

private:
    static QString Pipe() { return Communication::ServiceProxy::PIPE_NAME; }
    void InitializeConnection(QString, unsigned int, QString, bool) {}
    QString GetCachedTargetingParameter(QString key) { return cached_.value(key); }

    QMap<QString, QString> const cached_;
    QMutex lock_;
    QSharedPointer<Communication::Protocol> link_;
};

class SummaryGeneratorRunTest : public Testing::SkinHarness
{
protected:
    SummaryGeneratorRunTest() : pki_(tools_.path())
    {
        AgentSettings::InitializeSettings();
        SummaryExtensionsManager::SetLibraryFileName("libSummarySkin.so");
        SummaryExtensionsManager::CreateInstance();
        Localization::SummaryResourceManager::CreateInstance(Localization::LANGUAGE_English);
        System::Settings::SetGlobalString("DiagnosticsOperatorHost", "127.0.0.1");
        System::Settings::SetGlobalString("DiagnosticsReferenceHost", "127.0.0.1");
        System::Settings::SetGlobalDword("DiagnosticsScriptTimeLimitSeconds", 120);
        SetAppProperty("Imsi", ReportTestImsi);
        for (QString const& event : QStringList{"SummaryCollectingStarted", "SummaryCollectingCompleted",
                                                "SummarySendingStarted", "SummarySendingCompleted",
                                                "SummarySendingFailed"})
            Record("App.Events." + event, "Recorder");
        Record("App.SummaryForm.Actions.Show");
        Record("App.SummaryForm.Actions.Hide");
        SummaryGenerator::CreateInstance();
    }

    ~SummaryGeneratorRunTest() override
    {
        Communication::ServiceProxy::TryDisconnect();
        SummaryGenerator::DeleteInstance();
        SummaryGenerator::SetScriptInterpreter("/bin/bash");
        System::HttpUtils::SetTrustedCertificateFile(QString());
        System::HttpTimeouts::Default = savedTimeouts_;
        if (SummaryExtensionsManager* summary = SummaryExtensionsManager::GetBoundInstance("SummaryGeneratorRunTest"))
            summary->DeinitializeExtension();
        SummaryExtensionsManager::DeleteInstance();
    }

    static SummaryGenerator& Generator() { return *SummaryGenerator::GetInstance(); }

    // "Name(detailed,kind)" at path, or under the event node at path.
    void Record(QString const& path, QString const& unit = QString())
    {
        QString const name = path.mid(path.lastIndexOf('.') + 1);
        System::Delegate<void(bool, int, QString const&)> const note(
            [this, name](bool detailed, int kind, QString const& text) {
                events_ << QString("%1(%2,%3)").arg(name).arg(detailed).arg(kind);
                if (name == "SummaryCollectingCompleted")
                    text_ = text;
                if (name == "SummarySendingCompleted")
                    reportId_ = text;
            });
        QString const node = unit.isEmpty() ? path.left(path.lastIndexOf('.')) : path;
        Node(node).AddChildUnit(new GuiActionUnit(unit.isEmpty() ? name : unit, note));
    }

    bool WaitFor(QString const& event)
    {
        return RunUntil([&] { return events_.contains(event); });
    }

    QString Interpreter(QString const& name, QByteArray const& body) const
    {
        return Testing::WriteInterpreter(tools_.path(), name, body);
    }

    // Waits, in the background, until its marker file is gone.
    QString SleepingInterpreter() const
    {
        return Interpreter("sleeping", "touch " + Marker().toUtf8() + "\nexec sleep 600\n");
    }
    QString Marker() const { return tools_.path() + "/started"; }

    std::unique_ptr<LocalHttpsServer> Serve(Testing::HttpScript const& script)
    {
        pki_.CreateRoot("root");
        pki_.CreateIssued("server", "root", Zorv::Testing::CertificateUse::Server);
        System::HttpUtils::SetTrustedCertificateFile(pki_.CertificatePath("root"));
        auto server = Testing::ServeAs(pki_, "server", script);
        System::Settings::SetGlobalString("DiagnosticsUploadUrl", server->Url("/diag/"));
        return server;
    }

    QStringList events_;
    QString text_;
    QString reportId_;
    QTemporaryDir tools_;
    Testing::TestPki pki_;
    System::HttpTimeouts const savedTimeouts_ = System::HttpTimeouts::Default;
};

TEST_F(SummaryGeneratorRunTest, AnInternalRunTellsItsStartAndTextAndLeavesTheFormAlone)
{
    Executable::Execute("App.Actions.GenerateSummary", false, 2);
    ASSERT_TRUE(WaitFor("SummaryCollectingCompleted(0,2)"));
    SummaryGenerator::DeleteInstance();
    EXPECT_EQ(events_, QStringList({"SummaryCollectingStarted(0,2)", "SummaryCollectingCompleted(0,2)"}));
    EXPECT_TRUE(text_.contains("Maker:")) << qPrintable(text_);
    EXPECT_TRUE(text_.endsWith("\n"));
}

TEST_F(SummaryGeneratorRunTest, ADiagnosticRunUploadsTheReportAndPassesOnTheId)
{
    auto server = Serve([](HttpRequest const&) { return HttpReply::Make(200, "OK\n12345\n"); });
    Executable::Execute("App.Actions.GenerateSummary", false, 1);
    ASSERT_TRUE(WaitFor("SummarySendingCompleted(0,1)"));
    EXPECT_EQ(events_, QStringList({"SummaryCollectingStarted(0,1)", "SummaryCollectingCompleted(0,1)",
                                    "SummarySendingStarted(0,1)", "SummarySendingCompleted(0,1)"}));
    EXPECT_EQ(reportId_, "12345");
    ASSERT_EQ(server->GetRequests().size(), 1);
    HttpRequest const request = server->GetRequests()[0];
    // Without a service link no targeting value is known; the device's own are not taken.
    EXPECT_EQ(request.target, "/diag/?report_type=short&cached_iccid=&cached_imei=&cached_imsi=&cached_mac="
                              "&cached_short_device_id=");
    EXPECT_EQ(request.body + "\n", text_.toUtf8());
    EXPECT_FALSE(log_.ReadAll().contains(ReportTestImsi));
}

TEST_F(SummaryGeneratorRunTest, WithNoDeviceAttachedTheUploadCarriesTheServicesCachedIdentities)
{
    SetAppProperty("Imsi", QString());
    CachingService service({{"cached_imsi", ReportTestImsi},
                            {"cached_imei", "356938035643809"},
                            {"cached_iccid", "89701010050000000001"},
                            {"cached_mac", "00:11:22:33:44:55"},
                            {"cached_short_device_id", "7F3A"}});
    Communication::ServiceProxy::TryConnect(false);
    auto server = Serve([](HttpRequest const&) { return HttpReply::Make(200, "OK\n12345\n"); });
    Executable::Execute("App.Actions.GenerateSummary", false, 1);
    ASSERT_TRUE(WaitFor("SummarySendingCompleted(0,1)"));
    ASSERT_EQ(server->GetRequests().size(), 1);
    EXPECT_EQ(server->GetRequests()[0].target,
              "/diag/?report_type=short&cached_iccid=89701010050000000001&cached_imei=356938035643809&cached_imsi=" +
                  ReportTestImsi.toUtf8() + "&cached_mac=00%3A11%3A22%3A33%3A44%3A55&cached_short_device_id=7F3A");
    EXPECT_FALSE(text_.contains(ReportTestImsi)) << qPrintable(text_);
    EXPECT_FALSE(log_.ReadAll().contains(ReportTestImsi));
    Communication::ServiceProxy::TryDisconnect();
}

TEST_F(SummaryGeneratorRunTest, AnUnknownMainStateEndsTheRunAsAFailedUploadWithAnError)
{
    SetAppProperty("AppState", static_cast<int>(Network::APP_STATE_Running));
    SetAppProperty("MainState", 20);
    Executable::Execute("App.Actions.GenerateSummary", true, 1);
    ASSERT_TRUE(WaitFor("SummarySendingFailed(1,1)"));
    EXPECT_EQ(events_, QStringList({"SummaryCollectingStarted(1,1)", "SummarySendingFailed(1,1)"}));
    EXPECT_TRUE(log_.ReadAll().contains("ERROR")) << qPrintable(log_.ReadAll());
    EXPECT_TRUE(asserts_.GetReports().join('\n').contains("Unexpected switch value")) << qPrintable(
        asserts_.GetReports().join('\n'));
}

TEST_F(SummaryGeneratorRunTest, ACancelDuringTheUploadDropsItsLateAnswerWhileTheNextRunGoesOn)
{
    System::HttpTimeouts::Default = System::HttpTimeouts(300, 300, 300, 300);
    auto server = Serve([](HttpRequest const&) {
        HttpReply reply = HttpReply::Make(200, "OK\n1\n");
        reply.ending = HttpReply::StallBeforeAnswer;
        return reply;
    });
    Executable::Execute("App.Actions.GenerateSummary", false, 1);
    ASSERT_TRUE(WaitFor("SummarySendingStarted(0,1)"));
    Executable::Execute("App.Actions.CancelSummaryGeneration", false);
    Executable::Execute("App.Actions.GenerateSummary", false, 2);
    ASSERT_TRUE(WaitFor("SummaryCollectingCompleted(0,2)"));
    SummaryGenerator::DeleteInstance();
    EXPECT_EQ(events_, QStringList({"SummaryCollectingStarted(0,1)", "SummaryCollectingCompleted(0,1)",
                                    "SummarySendingStarted(0,1)", "SummaryCollectingStarted(0,2)",
                                    "SummaryCollectingCompleted(0,2)"}));
}

TEST_F(SummaryGeneratorRunTest, ASecondStartOnlyShowsTheFormAndACancelKillsTheScriptSilently)
{
    SummaryGenerator::SetScriptInterpreter(SleepingInterpreter());
    Generator().GenerateSummary(true, Support::SUMMARY_KIND_Notepad);
    ASSERT_TRUE(RunUntil([&] { return QFile::exists(Marker()); }));
    Generator().GenerateSummary(false, Support::SUMMARY_KIND_DiagnosticReport);
    // Returns once the run has ended: nothing it could still call follows.
    Generator().Cancel(true);
    EXPECT_EQ(events_, QStringList({"SummaryCollectingStarted(1,0)", "Show(0,1)"}));
    EXPECT_TRUE(log_.ReadAll().contains("the script was cancelled"));
}

TEST_F(SummaryGeneratorRunTest, TheTimeLimitEndsTheScriptAndTheReportGoesOnWithoutIt)
{
    System::Settings::SetGlobalDword("DiagnosticsScriptTimeLimitSeconds", 1);
    SummaryGenerator::SetScriptInterpreter(SleepingInterpreter());
    Generator().GenerateSummary(true, Support::SUMMARY_KIND_Internal);
    ASSERT_TRUE(WaitFor("SummaryCollectingCompleted(1,2)"));
    EXPECT_TRUE(text_.endsWith("Maker:" + QString(32, ' ') + "Velanta\n")) << qPrintable(text_);
    EXPECT_TRUE(log_.ReadAll().contains("stopped at its time limit"));
}

TEST_F(SummaryGeneratorRunTest, ElevenDetailedRunsTakeTheTenOutputFilesInTurn)
{
    QString const journal = tools_.path() + "/journal";
    // "-s" "--" OUTPUT OPERATOR REFERENCE
    SummaryGenerator::SetScriptInterpreter(Interpreter(
        "naming", "cat > /dev/null\nbasename \"$3\" >> " + journal.toUtf8() + "\necho \"output of $3\" > \"$3\"\n"));
    for (int run = 0; run < 11; ++run)
    {
        Generator().GenerateSummary(true, Support::SUMMARY_KIND_Internal);
        ASSERT_TRUE(RunUntil([&] { return events_.count("SummaryCollectingCompleted(1,2)") == run + 1; }));
    }
    QStringList expected;
    for (int index : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 0})
        expected << QString("netinfo%1.txt").arg(index);
    EXPECT_EQ(QString::fromUtf8(ReadTestFile(journal)).split('\n', Qt::SkipEmptyParts), expected);
    QString const output = Generator().GetFolder() + "/netinfo0.txt";
    EXPECT_TRUE(text_.endsWith("Velanta\n\noutput of " + output + "\n\n")) << qPrintable(text_.right(200));
    EXPECT_EQ(ModeOf(output), 0600u);
}

TEST_F(SummaryGeneratorRunTest, TheEditorGetsAPrivateCopyThatGoesWithTheGenerator)
{
    Testing::RecordingProgram editor("xdg-open");
    Generator().GenerateSummary(false, Support::SUMMARY_KIND_Notepad);
    ASSERT_TRUE(editor.WaitForCalls(1));
    EXPECT_EQ(events_, QStringList({"SummaryCollectingStarted(0,0)", "SummaryCollectingCompleted(0,0)", "Hide(0,0)"}));
    ASSERT_EQ(editor.GetCalls().size(), 1);
    QString const copy = QUrl(editor.GetCalls()[0]).toLocalFile();
    QString const folder = Generator().GetFolder();
    EXPECT_EQ(QFileInfo(copy).absolutePath(), folder);
    EXPECT_TRUE(folder.startsWith(System::RuntimePaths::GetUserDataDirectory() + "/"));
    EXPECT_EQ(ModeOf(copy), 0600u);
    EXPECT_EQ(ModeOf(folder), 0700u);
    EXPECT_EQ(QString::fromLocal8Bit(ReadTestFile(copy)), text_);

    SummaryGenerator::DeleteInstance();
    EXPECT_FALSE(QFileInfo::exists(folder));
}

// A desktop without the opener: the report is not shown, and the log says why
// and where its copy is, for the user to open by hand.
TEST_F(SummaryGeneratorRunTest, WithoutTheOpenerTheReportsCopyIsLoggedAsNotShown)
{
    Testing::LogCapture log;
    Testing::RecordingProgram nothing;
    Generator().GenerateSummary(false, Support::SUMMARY_KIND_Notepad);
    QString const expected = "ERROR DesktopLaunch: cannot start the program 'xdg-open'; nothing shows the file, "
                             "which is at " + Generator().GetFolder() + "/VLT_Summary_";
    EXPECT_TRUE(RunUntil([&] { return log.ReadAll().contains(expected); })) << qPrintable(log.ReadAll());
}

TEST_F(SummaryGeneratorRunTest, ALaterStartLeavesTheRunningGeneratorsFolderAlone)
{
    QString const folder = Generator().GetFolder();
    Support::ReportFolder::RemoveLeftovers(System::RuntimePaths::GetUserDataDirectory());
    EXPECT_EQ(ModeOf(folder), 0700u);
    EXPECT_EQ(ModeOf(folder + "/in-use"), 0600u);
}

TEST_F(SummaryGeneratorRunTest, DestructionWhileARunWaitsForTheGuiThreadEndsIt)
{
    // The run's first GUI call waits for this thread, which goes straight on
    // to destroy the generator.
    Generator().GenerateSummary(false, Support::SUMMARY_KIND_Internal);
    SummaryGenerator::DeleteInstance();
    EXPECT_EQ(events_, QStringList({"SummaryCollectingStarted(0,2)"}));
}

} // namespace

