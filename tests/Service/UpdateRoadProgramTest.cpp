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
#include <QProcess>
#include <csignal>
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

TEST(UpdateRoadProgramTest, TheDemoCatalogueInstallsContentReportsItAndHandsTheSetupToTheConsoleAgent)
{
    TestRoot root;
    ServiceSettings::InitializeSettings();
    ASSERT_TRUE(QDir().mkpath(root.GetPath() + "/bin"));
    ASSERT_TRUE(QFile::copy(GetBuildBinaryDirectory() + "/FakeSystemctl", root.GetPath() + "/bin/systemctl"));
    // The build's signed content, as an installation has it.
    QString const installLocation = ServiceSettings::GetInstallLocation();
    System::IO::Directory::Copy(GetBuildBinaryDirectory() + "/Content", installLocation + "Content", false);

    QString const reports = root.GetPath() + "/reports";
    OperatorServerProcess server({"--update-folder", GetBuildBinaryDirectory() + "/DemoUpdateCatalogue",
                                  "--statistics-folder", reports});
    ASSERT_FALSE(server.GetUrl().isEmpty()) << qPrintable(server.GetStandardError());
    System::Settings::SetGlobalBoolean("LogEnabled", true);
    System::Settings::SetGlobalBoolean("EmulationEnabled", true);
    System::Settings::SetGlobalString("TrustedServerCertificateFile", VELANTA_TRUSTED_CERTIFICATE_FILE);
    System::Settings::SetGlobalString("UpdateServerUrl", server.GetUrl());
    System::Settings::SetGlobalString("StatisticsServerUrl", server.GetUrl());
    System::Settings::SetGlobalBoolean("STCEnabled", true);
    System::Settings::SetGlobalBoolean("SilentUpdate", true);
    // Only the link coming up starts a check: the schedule's timer stays out of the test.
    System::Settings::SetGlobalDword("UpdateTriggersInterval", 86400);
    DeviceEmulatorProcess emulator({}, true);
    ASSERT_TRUE(emulator.IsListening()) << qPrintable(emulator.GetStandardError());

    QProcess service;
    service.setProcessChannelMode(QProcess::ForwardedChannels);
    service.start(GetBuildBinaryDirectory() + "/VelantaInternetService", QStringList());
    ASSERT_TRUE(service.waitForStarted(60000));
    QString const mark = "/Service_" + QString::number(service.processId());
    ASSERT_TRUE(RunUntil([&] { return QFile::exists(ContentDirectory::GetUsageDirectory("Content") + mark); }));

    FakeAgentProcess agent(StepTimeLimitMilliseconds);
    ASSERT_TRUE(agent.HasStarted()) << qPrintable(agent.GetStandardError());
    for (QString const& line : AgentScript)
        agent.Send(line);

    // 1. The link comes up and the automatic check, silent by the setting, fetches the catalogue.
    ASSERT_TRUE(agent.WaitForLine("SetState(8)", StepTimeLimitMilliseconds));
    QStringList const checks = server.WaitForLines(CatalogueRequest, 1, StepTimeLimitMilliseconds);
    ASSERT_EQ(checks.size(), 1);
    EXPECT_TRUE(checks.first().endsWith("update_type=SDU")) << qPrintable(checks.first());

    // 2. The hidden item goes live in a new content directory while the service
    // runs, the agent is told, and the service moves its usage mark there.
    QString const newContent = installLocation + "Content.00000001";
    QStringList const notified = agent.WaitForLines("NotifyContentUpdated(", 1, StepTimeLimitMilliseconds);
    ASSERT_EQ(notified.size(), 1) << qPrintable(agent.GetLines("").join('\n'));
    EXPECT_EQ(notified.first(), "NotifyContentUpdated(\"" + newContent + "\", [\"DemoContent\"])");
    EXPECT_EQ(ContentDirectory::ChooseName(installLocation), "Content.00000001");
    EXPECT_TRUE(QFile::exists(newContent + "/DemoContent/readme.txt"));
    EXPECT_TRUE(QFile::exists(newContent + "/NetworkConfig/META-INF/MANIFEST"));
    EXPECT_TRUE(RunUntil([&] {
        return QFile::exists(ContentDirectory::GetUsageDirectory("Content.00000001") + mark) &&
               !QFile::exists(ContentDirectory::GetUsageDirectory("Content") + mark);
    }));

    // 3. The change of the local registry reaches the statistics server as an update report.
    ASSERT_TRUE(server.WaitUntil([&] { return !ReportedItems(reports, "LocalRegistryChange").isEmpty(); },
                                 StepTimeLimitMilliseconds));
    QList<QDomElement> const changed = ReportedItems(reports, "LocalRegistryChange");
    ASSERT_EQ(changed.size(), 1);
    EXPECT_EQ(changed.first().firstChildElement("Id").text(), "DemoContent");
    EXPECT_EQ(changed.first().firstChildElement("Type").text(), "Content");
    EXPECT_EQ(changed.first().firstChildElement("IsNew").text(), "true");
    EXPECT_EQ(server.GetLines("FakeOperatorServer: report refused").size(), 0);

    // 4. The setup, downloaded silently, is offered to the console's agent, and
    // its agreement hands it the download folder and the verified entry action.
    QStringList const handedOver = agent.WaitForLines("InstallUpdate(", 1, StepTimeLimitMilliseconds);
    ASSERT_EQ(handedOver.size(), 1) << qPrintable(agent.GetLines("").join('\n'));
    QString const downloadFolder = UpdateHelper::GetDownloadUpdatePath();
    EXPECT_EQ(handedOver.first(),
              "InstallUpdate(\"" + downloadFolder + "\", \"./setup/VelantaInternetSetup.run\", true)");
    // The agent runs it as its user.
    EXPECT_EQ(QFile::permissions(downloadFolder + "/setup/VelantaInternetSetup.run") &
                  (QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther | QFile::WriteOther),
              QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther);
    EXPECT_EQ(agent.GetLines("FAILED").size(), 0);

    ::kill(static_cast<pid_t>(service.processId()), SIGTERM);
    ASSERT_TRUE(service.waitForFinished(StepTimeLimitMilliseconds));
    EXPECT_EQ(service.exitCode(), 0);
}

} // namespace UpdateRoadProgramTesting
