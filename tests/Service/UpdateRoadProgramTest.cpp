// The service program on the whole update road: the device emulator's link
// comes up, the real FakeOperatorServer offers the build's demo catalogue (one
// hidden content item installed while the service runs and one setup, both
// signed by the build's content signer), and FakeAgent plays the agent of the
// console session.
#include "Basis/System/ContentDirectory.h"
#include "Basis/System/IO/Directory.h"
#include "Basis/System/Settings.h"
#include "Service/ServiceSettings.h"
#include "Service/Update/Private/UpdateHelper.h"
#include "tests/Service/ServiceProgramTools.h"
#include "tests/support/DeviceEmulatorProcess.h"
#include "tests/support/RunUntil.h"
#include "tests/support/TestRoot.h"

#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <csignal>
#include <memory>
#include <gtest/gtest.h>

namespace UpdateRoadProgramTesting {

using namespace Zorv;
using namespace Zorv::Testing;
using System::ContentDirectory;
using Update::Private::UpdateHelper;

// Each step of the road is waited for at most this long.
int const StepTimeLimitMilliseconds = 120000;
QString const CatalogueRequest = "FakeOperatorServer: GET /VLT/index2.xml?";

// The agent of the console session: it unlocks the SIM, connects and, once
// the silently downloaded setup is ready, agrees to its installation.
QStringList const AgentScript = {"expect SetState(15)",
                                 "send EnterDevicePassword s:7359",
                                 "expect ProcessEnterDevicePasswordSucceeded",
                                 "expect SetState(2)",
                                 "send StartConnecting",
                                 "expect SetState(8)",
                                 "expect ProcessUpdateResult(6)",
                                 "send ProcessUpdateInstallUserConfirmation",
                                 "expect InstallUpdate"};

// The "Item" entries of the event's update statistics reports the server kept.
QList<QDomElement> ReportedItems(QString const& reportFolder, QString const& eventName)
{
    QList<QDomElement> items;
    for (QString const& name : QDir(reportFolder).entryList({"report-*.xml"}, QDir::Files))
    {
        QFile file(reportFolder + "/" + name);
        QDomDocument report;
        if (!file.open(QIODevice::ReadOnly) || !report.setContent(file.readAll()) ||
            report.documentElement().tagName() != "UpdateStatisticsReport")
            continue;
        QDomElement const list =
            report.documentElement().firstChildElement(eventName + "Properties").firstChildElement("Items");
        for (QDomElement item = list.firstChildElement("Item"); !item.isNull(); item = item.nextSiblingElement("Item"))
            items << item;
    }
    return items;
}

// The road's start: the build's signed content installed, the server with
// the demo catalogue, the emulator's device and the service, and the agent
// playing its script.
class UpdateRoadProgramTest : public testing::Test
{
protected:
    void Start(QStringList const& serverOptions = {})
    {
        ServiceSettings::InitializeSettings();
        ASSERT_TRUE(QDir().mkpath(root_.GetPath() + "/bin"));
        ASSERT_TRUE(QFile::copy(GetBuildBinaryDirectory() + "/FakeSystemctl", root_.GetPath() + "/bin/systemctl"));
        // The build's signed content, as an installation has it.
        installLocation_ = ServiceSettings::GetInstallLocation();
        System::IO::Directory::Copy(GetBuildBinaryDirectory() + "/Content", installLocation_ + "Content", false);

        reports_ = root_.GetPath() + "/reports";
        server_ = std::make_unique<OperatorServerProcess>(
            QStringList{"--update-folder", GetBuildBinaryDirectory() + "/DemoUpdateCatalogue", "--statistics-folder",
                        reports_} +
            serverOptions);
        ASSERT_FALSE(server_->GetUrl().isEmpty()) << qPrintable(server_->GetStandardError());
        System::Settings::SetGlobalBoolean("LogEnabled", true);
        System::Settings::SetGlobalBoolean("EmulationEnabled", true);
        System::Settings::SetGlobalString("TrustedServerCertificateFile", VELANTA_TRUSTED_CERTIFICATE_FILE);
        System::Settings::SetGlobalString("UpdateServerUrl", server_->GetUrl());
        System::Settings::SetGlobalString("StatisticsServerUrl", server_->GetUrl());
        System::Settings::SetGlobalBoolean("STCEnabled", true);
        System::Settings::SetGlobalBoolean("SilentUpdate", true);
        // Only the link coming up starts a check: the schedule's timer stays out of the test.
        System::Settings::SetGlobalDword("UpdateTriggersInterval", 86400);
        emulator_ = std::make_unique<DeviceEmulatorProcess>(QStringList(), true);
        ASSERT_TRUE(emulator_->IsListening()) << qPrintable(emulator_->GetStandardError());

        service_.setProcessChannelMode(QProcess::ForwardedChannels);
        service_.start(GetBuildBinaryDirectory() + "/VelantaInternetService", QStringList());
        ASSERT_TRUE(service_.waitForStarted(60000));
        mark_ = "/Service_" + QString::number(service_.processId());
        ASSERT_TRUE(RunUntil([&] { return QFile::exists(ContentDirectory::GetUsageDirectory("Content") + mark_); }));

        agent_ = std::make_unique<FakeAgentProcess>(StepTimeLimitMilliseconds);
        ASSERT_TRUE(agent_->HasStarted()) << qPrintable(agent_->GetStandardError());
        for (QString const& line : AgentScript)
            agent_->Send(line);
    }

    QString ServiceLog() const
    {
        QFile file(root_.GetPath() + "/var/log/velanta/VelantaInternetService.log");
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

    TestRoot root_;
    QString installLocation_;
    QString reports_;
    QString mark_;
    std::unique_ptr<OperatorServerProcess> server_;
    std::unique_ptr<DeviceEmulatorProcess> emulator_;
    QProcess service_;
    std::unique_ptr<FakeAgentProcess> agent_;
};

TEST_F(UpdateRoadProgramTest, TheDemoCatalogueInstallsContentReportsItAndHandsTheSetupToTheConsoleAgent)
{
    ASSERT_NO_FATAL_FAILURE(Start());
    // 1. The link comes up and the automatic check, silent by the setting, fetches the catalogue.
    ASSERT_TRUE(agent_->WaitForLine("SetState(8)", StepTimeLimitMilliseconds));
    QStringList const checks = server_->WaitForLines(CatalogueRequest, 1, StepTimeLimitMilliseconds);
    ASSERT_EQ(checks.size(), 1);
    EXPECT_TRUE(checks.first().endsWith("update_type=SDU")) << qPrintable(checks.first());

    // 2. The hidden item goes live in a new content directory while the service
    // runs, the agent is told, and the service moves its usage mark there.
    QString const newContent = installLocation_ + "Content.00000001";
    QStringList const notified = agent_->WaitForLines("NotifyContentUpdated(", 1, StepTimeLimitMilliseconds);
    ASSERT_EQ(notified.size(), 1) << qPrintable(agent_->GetLines("").join('\n'));
    EXPECT_EQ(notified.first(), "NotifyContentUpdated(\"" + newContent + "\", [\"DemoContent\"])");
    EXPECT_EQ(ContentDirectory::ChooseName(installLocation_), "Content.00000001");
    EXPECT_TRUE(QFile::exists(newContent + "/DemoContent/readme.txt"));
    EXPECT_TRUE(QFile::exists(newContent + "/NetworkConfig/META-INF/MANIFEST"));
    EXPECT_TRUE(RunUntil([&] {
        return QFile::exists(ContentDirectory::GetUsageDirectory("Content.00000001") + mark_) &&
               !QFile::exists(ContentDirectory::GetUsageDirectory("Content") + mark_);
    }));

    // 3. The change of the local registry reaches the statistics server as an update report.
    ASSERT_TRUE(server_->WaitUntil([&] { return !ReportedItems(reports_, "LocalRegistryChange").isEmpty(); },
                                 StepTimeLimitMilliseconds));
    QList<QDomElement> const changed = ReportedItems(reports_, "LocalRegistryChange");
    ASSERT_EQ(changed.size(), 1);
    EXPECT_EQ(changed.first().firstChildElement("Id").text(), "DemoContent");
    EXPECT_EQ(changed.first().firstChildElement("Type").text(), "Content");
    EXPECT_EQ(changed.first().firstChildElement("IsNew").text(), "true");
    EXPECT_EQ(server_->GetLines("FakeOperatorServer: report refused").size(), 0);

    // 4. The setup, downloaded silently, is offered to the console's agent, and
    // its agreement hands it the download folder and the verified entry action.
    QStringList const handedOver = agent_->WaitForLines("InstallUpdate(", 1, StepTimeLimitMilliseconds);
    ASSERT_EQ(handedOver.size(), 1) << qPrintable(agent_->GetLines("").join('\n'));
    QString const downloadFolder = UpdateHelper::GetDownloadUpdatePath();
    EXPECT_EQ(handedOver.first(),
              "InstallUpdate(\"" + downloadFolder + "\", \"./setup/VelantaInternetSetup.run\", true)");
    // The agent runs it as its user.
    EXPECT_EQ(QFile::permissions(downloadFolder + "/setup/VelantaInternetSetup.run") &
                  (QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther | QFile::WriteOther),
              QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther);
    EXPECT_EQ(agent_->GetLines("FAILED").size(), 0);

    ::kill(static_cast<pid_t>(service_.processId()), SIGTERM);
    ASSERT_TRUE(service_.waitForFinished(StepTimeLimitMilliseconds));
    EXPECT_EQ(service_.exitCode(), 0);
}

// The start removes a part file that no download record names; a stop while
// the server holds the sizing HEAD of the download unanswered cancels it: the
// download ends as cancelled, not at the exchange's time-outs.
TEST_F(UpdateRoadProgramTest, TheStartRemovesStrayPartFilesAndASigtermEndsTheSizingRequest)
{
    ServiceSettings::InitializeSettings();
    QString const stray = UpdateHelper::GetDownloadUpdatePath() + "/content/Gone.zip";
    ASSERT_TRUE(QDir().mkpath(QFileInfo(stray).path()));
    QFile planted(stray);
    ASSERT_TRUE(planted.open(QIODevice::WriteOnly) && planted.write("left by an earlier run") > 0);
    planted.close();
    QString const item = "/VLT/content/DemoContent.zip";
    ASSERT_NO_FATAL_FAILURE(Start({"--silent-path", item}));
    EXPECT_TRUE(RunUntil([&] { return !QFile::exists(stray); }));
    QStringList const sized = server_->WaitForLines("FakeOperatorServer: HEAD " + item, 1, StepTimeLimitMilliseconds);
    ASSERT_EQ(sized.size(), 1) << qPrintable(server_->GetLines("").join('\n'));

    ::kill(static_cast<pid_t>(service_.processId()), SIGTERM);
    ASSERT_TRUE(service_.waitForFinished(StepTimeLimitMilliseconds));
    EXPECT_EQ(service_.exitCode(), 0);
    QString const log = ServiceLog();
    EXPECT_TRUE(log.contains("downloadResult = UPDATE_DOWNLOAD_RESULT_Canceled")) << qPrintable(log.right(4000));
    EXPECT_FALSE(log.contains("timeout exceeded")) << qPrintable(log.right(4000));
}

} // namespace UpdateRoadProgramTesting
