// The service program on the whole update road: the device emulator's link
// comes up, the real FakeOperatorServer offers the build's demo catalogue (one
// hidden content item installed while the service runs and one setup, both
// signed by the build's content signer), and FakeAgent plays the agent of the
// console session.
#include "Basis/System/ContentDirectory.h"
#include "Basis/System/IO/Directory.h"
#include "Basis/System/Settings.h"
#include "Service/ServiceSettings.h"
#include "Service/Update/Private/ContentArchive.h"
#include "Service/Update/Private/UpdateHelper.h"
#include "tests/Service/ServiceProgramTools.h"
#include "tests/Service/Update/TestArchives.h"
#include "tests/support/ContentLockHolder.h"
#include "tests/support/DeviceEmulatorProcess.h"
#include "tests/support/RunUntil.h"
#include "tests/support/TestFiles.h"
#include "tests/support/TestRoot.h"

#include <QDir>
#include <QCryptographicHash>
#include <QDomDocument>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <csignal>
#include <gtest/gtest.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace UpdateRoadProgramTesting {

using namespace Zorv;
using namespace Zorv::Testing;
using System::ContentDirectory;
using Update::Private::ContentArchive;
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

// The road's parts: the update server of a folder, the device emulator, the
// service program and the console's agent with its script.
class UpdateRoadProgramTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ServiceSettings::InitializeSettings();
        installLocation_ = ServiceSettings::GetInstallLocation();
        ASSERT_TRUE(QDir().mkpath(root_.GetPath() + "/bin"));
        ASSERT_TRUE(QFile::copy(GetBuildBinaryDirectory() + "/FakeSystemctl", root_.GetPath() + "/bin/systemctl"));
        // The build's signed content, as an installation has it.
        System::IO::Directory::Copy(GetBuildBinaryDirectory() + "/Content", installLocation_ + "Content", false);
    }

    void StartRoad(QString const& updateFolder, QStringList const& agentScript, QStringList const& serverOptions = {})
    {
        server_.reset(new OperatorServerProcess(
            QStringList{"--update-folder", updateFolder, "--statistics-folder", reports_} + serverOptions));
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
        emulator_.reset(new DeviceEmulatorProcess({}, true));
        ASSERT_TRUE(emulator_->IsListening()) << qPrintable(emulator_->GetStandardError());

        service_.setProcessChannelMode(QProcess::ForwardedChannels);
        service_.start(GetBuildBinaryDirectory() + "/VelantaInternetService", QStringList());
        ASSERT_TRUE(service_.waitForStarted(60000));
        mark_ = "/Service_" + QString::number(service_.processId());
        ASSERT_TRUE(RunUntil([&] { return QFile::exists(ContentDirectory::GetUsageDirectory("Content") + mark_); }));

        agent_.reset(new FakeAgentProcess(StepTimeLimitMilliseconds));
        ASSERT_TRUE(agent_->HasStarted()) << qPrintable(agent_->GetStandardError());
        for (QString const& line : agentScript)
            agent_->Send(line);
    }

    // The demo catalogue with its content archive made of these entries.
    QString ServeContentArchive(QList<UpdateArchiveTesting::ArchiveEntry> const& entries) const
    {
        QString const folder = root_.GetPath() + "/update";
        System::IO::Directory::Copy(GetBuildBinaryDirectory() + "/DemoUpdateCatalogue", folder, false);
        QString const archive = folder + "/VLT/content/DemoContent.zip";
        QByteArray const oldMd5 = Md5Of(Testing::ReadTestFile(archive));
        EXPECT_TRUE(QFile::remove(archive) && UpdateArchiveTesting::WriteZip(archive, entries));
        QString const cataloguePath = folder + "/VLT/index2.xml";
        QByteArray const catalogue =
            Testing::ReadTestFile(cataloguePath).replace(oldMd5, Md5Of(Testing::ReadTestFile(archive)));
        EXPECT_TRUE(Testing::WriteTestFile(cataloguePath, catalogue));
        EXPECT_TRUE(Testing::WriteTestFile(cataloguePath + ".meta", "md5=" + Md5Of(catalogue) + "\n"));
        return folder;
    }

    static QByteArray Md5Of(QByteArray const& bytes)
    {
        return QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex();
    }

    // Many files of a KiB: what takes the unpack's time is making the files.
    static QList<UpdateArchiveTesting::ArchiveEntry> Pages(int count)
    {
        QList<UpdateArchiveTesting::ArchiveEntry> entries;
        for (int i = 0; i < count; ++i)
            entries.append({"page-" + QString::number(i) + ".txt", QByteArray(1024, 'x')});
        return entries;
    }

    // The agent's script up to the link coming up, which starts the check.
    static QStringList ConnectingScript()
    {
        return AgentScript.mid(0, AgentScript.indexOf("expect SetState(8)") + 1);
    }

    QString ReadLog() const
    {
        return QString::fromUtf8(
            Testing::ReadTestFile(root_.GetPath() + "/var/log/velanta/VelantaInternetService.log"));
    }

    TestRoot root_;
    QString installLocation_;
    QString const reports_ = root_.GetPath() + "/reports";
    std::unique_ptr<OperatorServerProcess> server_;
    std::unique_ptr<DeviceEmulatorProcess> emulator_;
    QProcess service_;
    QString mark_;
    std::unique_ptr<FakeAgentProcess> agent_;
};

TEST_F(UpdateRoadProgramTest, TheDemoCatalogueInstallsContentReportsItAndHandsTheSetupToTheConsoleAgent)
{
    ASSERT_NO_FATAL_FAILURE(StartRoad(GetBuildBinaryDirectory() + "/DemoUpdateCatalogue", AgentScript));
    QString const& installLocation = installLocation_;
    QString const& mark = mark_;
    QString const& reports = reports_;
    OperatorServerProcess& server = *server_;
    QProcess& service = service_;
    FakeAgentProcess& agent = *agent_;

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

// A content archive that takes long to unpack, within every bound: the
// service's stop ends the unpack between entries instead of waiting for it.
TEST_F(UpdateRoadProgramTest, AStopDuringTheUnpackOfContentEndsIt)
{
    QString const folder = ServeContentArchive(Pages(ContentArchive::MAX_ENTRIES));
    ASSERT_NO_FATAL_FAILURE(StartRoad(folder, ConnectingScript()));
    ASSERT_TRUE(RunUntil([&] { return ReadLog().contains("UpdateInstaller::Invoker_InstallHiddenItems()"); }))
        << qPrintable(ReadLog());
    ::kill(static_cast<pid_t>(service_.processId()), SIGTERM);
    ASSERT_TRUE(service_.waitForFinished(StepTimeLimitMilliseconds));
    EXPECT_EQ(service_.exitCode(), 0);
    QString const log = ReadLog();
    EXPECT_TRUE(log.contains("Installing content with ID=DemoContent. The archive was refused: the unpack was canceled"))
        << qPrintable(log.right(4000));
    EXPECT_FALSE(QFile::exists(installLocation_ + "Content.00000001/DemoContent"));
}

// A stranger who took the content lock before the start, through the file an
// earlier version left open to all, keeps nothing from the service: the start's
// clean-up runs and the hidden content goes live.
TEST_F(UpdateRoadProgramTest, AStrangersHoldOfTheContentLockFromBeforeTheStartKeepsNoContentOut)
{
    if (::getuid() != 0)
        GTEST_SKIP() << "needs root to hold the lock as another user";
    ASSERT_EQ(::chmod(QFile::encodeName(root_.GetPath()).constData(), 0755), 0);
    QString const goneUsage = ContentDirectory::GetUsageDirectory("Content.00000007");
    ASSERT_TRUE(QDir().mkpath(goneUsage));
    std::unique_ptr<ForkedChild> const stranger = HoldContentLock(ContentLockHolder::StrangerThroughAnEarlierFile);
    ASSERT_TRUE(stranger);
    ASSERT_NO_FATAL_FAILURE(StartRoad(GetBuildBinaryDirectory() + "/DemoUpdateCatalogue", ConnectingScript()));
    QStringList const notified = agent_->WaitForLines("NotifyContentUpdated(", 1, StepTimeLimitMilliseconds);
    ASSERT_EQ(notified.size(), 1) << qPrintable(ReadLog().right(4000));
    EXPECT_TRUE(QFile::exists(installLocation_ + "Content.00000001/DemoContent/readme.txt"));
    EXPECT_FALSE(QDir(goneUsage).exists());
    EXPECT_FALSE(ReadLog().contains("The content lock")) << qPrintable(ReadLog().right(4000));
    ::kill(static_cast<pid_t>(service_.processId()), SIGTERM);
    ASSERT_TRUE(service_.waitForFinished(StepTimeLimitMilliseconds));
    EXPECT_EQ(service_.exitCode(), 0);
    EXPECT_EQ(stranger->Wait(), 0);
}

// Another process of root's keeps the content lock while the hidden content
// waits for it: the service's stop ends the wait, not the lock's time limit.
TEST_F(UpdateRoadProgramTest, AStopDuringTheWaitForTheContentLockEndsTheWait)
{
    // Far above what a stop takes on a loaded machine, far below the lock's limit.
    int const StopBoundMilliseconds = int(ContentDirectory::LOCK_TIME_LIMIT_MILLISECONDS / 2);
    std::unique_ptr<ForkedChild> const holder = HoldContentLock(ContentLockHolder::OwnersOtherProcess);
    ASSERT_TRUE(holder);
    ASSERT_NO_FATAL_FAILURE(StartRoad(GetBuildBinaryDirectory() + "/DemoUpdateCatalogue", ConnectingScript()));
    ASSERT_TRUE(RunUntil([&] { return ReadLog().contains("UpdateInstaller::Invoker_InstallHiddenItems()"); }))
        << qPrintable(ReadLog().right(4000));
    ::kill(static_cast<pid_t>(service_.processId()), SIGTERM);
    ASSERT_TRUE(service_.waitForFinished(StopBoundMilliseconds)) << qPrintable(ReadLog().right(4000));
    EXPECT_EQ(service_.exitCode(), 0);
    QString const log = ReadLog();
    EXPECT_TRUE(log.contains("The wait for the content lock ended at the service's stop; installing the "
                             "downloaded hidden items is left out"))
        << qPrintable(log.right(4000));
    EXPECT_FALSE(QFile::exists(installLocation_ + "Content.00000001/DemoContent"));
    EXPECT_EQ(holder->Wait(), 0);
}

// An archive of more entries than the bound is refused from its end record,
// before the library reads its directory, and the service goes on.
TEST_F(UpdateRoadProgramTest, ContentOfMoreEntriesThanTheBoundIsRefusedFromItsEndRecord)
{
    QList<UpdateArchiveTesting::ArchiveEntry> entries;
    for (int i = 0; i <= ContentArchive::MAX_ENTRIES; ++i)
        entries.append({QString::number(i), ""});
    ASSERT_NO_FATAL_FAILURE(StartRoad(ServeContentArchive(entries), ConnectingScript()));
    QString const refusal = "Installing content with ID=DemoContent. The archive was refused: its directory declares " +
                            QString::number(ContentArchive::MAX_ENTRIES + 1) + " entries, more than " +
                            QString::number(ContentArchive::MAX_ENTRIES);
    ASSERT_TRUE(RunUntil([&] { return ReadLog().contains(refusal); })) << qPrintable(ReadLog().right(4000));
    EXPECT_FALSE(QFile::exists(installLocation_ + "Content.00000001/DemoContent"));
    ::kill(static_cast<pid_t>(service_.processId()), SIGTERM);
    ASSERT_TRUE(service_.waitForFinished(StepTimeLimitMilliseconds));
    EXPECT_EQ(service_.exitCode(), 0);
}

// Genuine signed content with a program added below the certificates: the
// program is no file of the signature, so nothing of the archive goes live.
TEST_F(UpdateRoadProgramTest, AnUnsignedProgramAmongTheCertificatesKeepsSignedContentFromGoingLive)
{
    QString const content = root_.GetPath() + "/content-source";
    ASSERT_TRUE(Testing::WriteTestFile(content + "/readme.txt", "signed by the build's signer"));
    QProcess signer;
    signer.start(GetBuildBinaryDirectory() + "/ManifestSigner",
                 {VELANTA_SIGNING_KEY_FILE, VELANTA_SIGNING_CERTIFICATE_FILE, content});
    ASSERT_TRUE(signer.waitForFinished(StepTimeLimitMilliseconds) && signer.exitCode() == 0);
    QList<UpdateArchiveTesting::ArchiveEntry> entries = UpdateArchiveTesting::FolderEntries(content);
    entries.append({"META-INF/certs/run.sh", "#!/bin/sh\nid\n", UpdateArchiveTesting::ArchiveEntry::File, 0755});
    ASSERT_NO_FATAL_FAILURE(StartRoad(ServeContentArchive(entries), ConnectingScript()));
    ASSERT_TRUE(RunUntil([&] {
        return ReadLog().contains("Installing content with ID=DemoContent: Directory is non-trusted");
    })) << qPrintable(ReadLog().right(4000));
    EXPECT_TRUE(ReadLog().contains("/META-INF/certs/run.sh is not listed by the directory's signature"));
    EXPECT_FALSE(QFile::exists(installLocation_ + "Content.00000001/DemoContent"));
    ::kill(static_cast<pid_t>(service_.processId()), SIGTERM);
    ASSERT_TRUE(service_.waitForFinished(StepTimeLimitMilliseconds));
    EXPECT_EQ(service_.exitCode(), 0);
}

// The start removes a part file that no download record names; a stop while
// the server holds the sizing HEAD of the download unanswered cancels it: the
// download ends as cancelled, not at the exchange's time-outs.
TEST_F(UpdateRoadProgramTest, TheStartRemovesStrayPartFilesAndASigtermEndsTheSizingRequest)
{
    QString const stray = UpdateHelper::GetDownloadUpdatePath() + "/content/Gone.zip";
    ASSERT_TRUE(QDir().mkpath(QFileInfo(stray).path()));
    QFile planted(stray);
    ASSERT_TRUE(planted.open(QIODevice::WriteOnly) && planted.write("left by an earlier run") > 0);
    planted.close();
    QString const item = "/VLT/content/DemoContent.zip";
    ASSERT_NO_FATAL_FAILURE(
        StartRoad(GetBuildBinaryDirectory() + "/DemoUpdateCatalogue", AgentScript, {"--silent-path", item}));
    EXPECT_TRUE(RunUntil([&] { return !QFile::exists(stray); }));
    QStringList const sized = server_->WaitForLines("FakeOperatorServer: HEAD " + item, 1, StepTimeLimitMilliseconds);
    ASSERT_EQ(sized.size(), 1) << qPrintable(server_->GetLines("").join('\n'));

    ::kill(static_cast<pid_t>(service_.processId()), SIGTERM);
    ASSERT_TRUE(service_.waitForFinished(StepTimeLimitMilliseconds));
    EXPECT_EQ(service_.exitCode(), 0);
    QString const log = ReadLog();
    EXPECT_TRUE(log.contains("downloadResult = UPDATE_DOWNLOAD_RESULT_Canceled")) << qPrintable(log.right(4000));
    EXPECT_FALSE(log.contains("timeout exceeded")) << qPrintable(log.right(4000));
}

} // namespace UpdateRoadProgramTesting
