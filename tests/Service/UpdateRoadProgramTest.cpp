// The service program on the whole update road: the device emulator's link
// comes up, the real FakeOperatorServer offers the build's demo catalogue (one
// hidden content item installed while the service runs and one setup, both
// signed by the build's content signer), and FakeAgent plays the agent of the
// console session.
#include "Basis/Security/SignatureFileLimits.h"
#include "Basis/System/ContentDirectory.h"
#include "Basis/System/IO/Directory.h"
#include "Basis/System/Settings.h"
#include "Service/ServiceSettings.h"
#include "Service/Update/Private/CatalogueCache.h"
#include "Service/Update/Private/ContentArchive.h"
#include "Service/Update/Private/UpdateDownloader.h"
#include "Service/Update/Private/UpdateHelper.h"
#include "tests/Service/ServiceProgramFixture.h"
#include "tests/Service/ServiceProgramTools.h"
#include "tests/Service/Update/RegistryDocuments.h"
#include "tests/Service/Update/TestArchives.h"
#include "tests/support/ContentLockHolder.h"
#include "tests/support/DeviceEmulatorProcess.h"
#include "tests/support/FileLease.h"
#include "tests/support/RunUntil.h"
#include "tests/support/SilentNameServer.h"
#include "tests/support/TestFiles.h"
#include "tests/support/TestRoot.h"

#include <QDateTime>
#include <QDir>
#include <QCryptographicHash>
#include <QDomDocument>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QSslCertificate>
#include <QUrl>
#include <algorithm>
#include <archive.h>
#include <archive_entry.h>
#include <csignal>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>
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

// Signs the folder as content with the build's content signer and the tree's signing tool.
bool SignWithTheBuildsSigner(QString const& folder)
{
    QProcess signer;
    signer.start(GetBuildBinaryDirectory() + "/ManifestSigner",
                 {VELANTA_SIGNING_KEY_FILE, VELANTA_SIGNING_CERTIFICATE_FILE, folder});
    return signer.waitForFinished(StepTimeLimitMilliseconds) && signer.exitCode() == 0;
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
        QUrl updateServer(server_->GetUrl());
        if (!updateServerHost_.isEmpty())
            updateServer.setHost(updateServerHost_);
        System::Settings::SetGlobalString("UpdateServerUrl", updateServer.toString());
        System::Settings::SetGlobalString("StatisticsServerUrl", server_->GetUrl());
        System::Settings::SetGlobalBoolean("STCEnabled", true);
        System::Settings::SetGlobalBoolean("SilentUpdate", silentUpdate_);
        // Only the link coming up starts a check: the schedule's timer stays out of the test.
        System::Settings::SetGlobalDword("UpdateTriggersInterval", 86400);
        emulator_.reset(new DeviceEmulatorProcess({}, true));
        ASSERT_TRUE(emulator_->IsListening()) << qPrintable(emulator_->GetStandardError());

        service_.setProcessChannelMode(QProcess::ForwardedChannels);
        QStringList const command = launcher_ + QStringList{GetBuildBinaryDirectory() + "/VelantaInternetService"};
        service_.start(command.first(), command.mid(1));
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
        QString const made = root_.GetPath() + "/made.zip";
        EXPECT_TRUE(UpdateArchiveTesting::WriteZip(made, entries));
        return ServeContentArchive(Testing::ReadTestFile(made));
    }

    // The demo catalogue with its content archive of these bytes.
    QString ServeContentArchive(QByteArray const& zip) const { return ServeContentItem(zip, "DemoContent", "1.0.0.1"); }

    // The demo catalogue with its content item of these bytes offered under this id and version.
    QString ServeContentItem(QByteArray const& zip, QString const& id, QString const& version) const
    {
        QString const folder = root_.GetPath() + "/update";
        System::IO::Directory::Delete(folder, false);
        System::IO::Directory::Copy(GetBuildBinaryDirectory() + "/DemoUpdateCatalogue", folder, false);
        QString const archive = folder + "/VLT/content/DemoContent.zip";
        QByteArray const oldMd5 = Md5Of(Testing::ReadTestFile(archive));
        EXPECT_TRUE(Testing::WriteTestFile(archive, zip));
        QString const cataloguePath = folder + "/VLT/index2.xml";
        QByteArray const catalogue = Testing::ReadTestFile(cataloguePath)
                                         .replace(oldMd5, Md5Of(Testing::ReadTestFile(archive)))
                                         .replace("<Id>DemoContent</Id>", "<Id>" + id.toUtf8() + "</Id>")
                                         .replace("<Version>1.0.0.1</Version>",
                                                  "<Version>" + version.toUtf8() + "</Version>");
        EXPECT_TRUE(Testing::WriteTestFile(cataloguePath, catalogue));
        EXPECT_TRUE(Testing::WriteTestFile(cataloguePath + ".meta", "md5=" + Md5Of(catalogue) + "\n"));
        return folder;
    }

    // The update server's folder: the catalogue of these bytes, its tag and the files by their paths.
    QString ServeCatalogue(QByteArray const& catalogue, QMap<QString, QByteArray> const& files = {}) const
    {
        QString const folder = root_.GetPath() + "/update";
        System::IO::Directory::Delete(folder, false);
        EXPECT_TRUE(QDir().mkpath(folder + "/VLT"));
        for (auto file = files.cbegin(); file != files.cend(); ++file)
            EXPECT_TRUE(Testing::WriteTestFile(folder + "/VLT/" + file.key(), file.value())) << qPrintable(file.key());
        EXPECT_TRUE(Testing::WriteTestFile(folder + "/VLT/index2.xml", catalogue));
        EXPECT_TRUE(Testing::WriteTestFile(folder + "/VLT/index2.xml.meta", "md5=" + Md5Of(catalogue) + "\n"));
        return folder;
    }

    // The folder's files with the signature of the build's content signer, as archive entries.
    static QList<UpdateArchiveTesting::ArchiveEntry> SignedEntries(QString const& folder)
    {
        EXPECT_TRUE(SignWithTheBuildsSigner(folder));
        return UpdateArchiveTesting::FolderEntries(folder);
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

    // Runs until the log holds the line and the idle state after it, or the service has ended.
    bool RunUntilIdleAfter(QString const& line)
    {
        return RunUntil([&] {
            QString const log = ReadLog();
            int const at = log.indexOf(line);
            return (at >= 0 && log.indexOf("SetState(state = UPDATES_MANAGER_STATE_Idle)", at) >= 0) ||
                   service_.state() != QProcess::Running;
        });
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
    // The program and arguments the service is started through, if any.
    QStringList launcher_;
    // The "SilentUpdate" setting each start writes.
    bool silentUpdate_ = true;
    // The name the service is to reach the update server by, if not its address.
    QString updateServerHost_;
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
    QList<UpdateArchiveTesting::ArchiveEntry> entries = SignedEntries(content);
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

// A content archive that the service refuses: how it is made from a scratch
// folder, and the log line that names the refusal.
struct RefusedContent
{
    char const* name;
    std::function<QByteArray(QString const& scratch)> make;
    QString refusal;
};

using UpdateArchiveTesting::ArchiveEntry;
using UpdateArchiveTesting::HostileZip64;
using UpdateArchiveTesting::Zip64Record;

QByteArray ZipOf(QString const& scratch, QList<ArchiveEntry> const& entries)
{
    EXPECT_TRUE(UpdateArchiveTesting::WriteZip(scratch + "/made.zip", entries));
    return Testing::ReadTestFile(scratch + "/made.zip");
}

// A file entry of a head, then that many copies of one byte: written in
// blocks, so that neither the test nor the zip writer holds it whole.
struct LongEntry
{
    QString name;
    QByteArray head;
    qint64 repeated = 0;
    char byte = '\0';
};

QByteArray LongZipOf(QString const& scratch, QList<LongEntry> const& entries)
{
    QString const path = scratch + "/long.zip";
    archive* writer = archive_write_new();
    bool ok = archive_write_set_format_zip(writer) == ARCHIVE_OK &&
              archive_write_open_filename(writer, QFile::encodeName(path).constData()) == ARCHIVE_OK;
    QByteArray const block(1024 * 1024, '\0');
    for (LongEntry const& entry : entries)
    {
        archive_entry* header = archive_entry_new();
        archive_entry_set_pathname(header, entry.name.toUtf8().constData());
        archive_entry_set_perm(header, 0644);
        archive_entry_set_filetype(header, AE_IFREG);
        archive_entry_set_size(header, entry.head.size() + entry.repeated);
        ok = ok && archive_write_header(writer, header) == ARCHIVE_OK &&
             archive_write_data(writer, entry.head.constData(), entry.head.size()) == entry.head.size();
        QByteArray const filler(block.size(), entry.byte);
        for (qint64 left = entry.repeated; ok && left > 0; left -= filler.size())
        {
            la_ssize_t const size = static_cast<la_ssize_t>(std::min<qint64>(left, filler.size()));
            ok = archive_write_data(writer, filler.constData(), static_cast<size_t>(size)) == size;
        }
        archive_entry_free(header);
    }
    ok = archive_write_close(writer) == ARCHIVE_OK && ok;
    archive_write_free(writer);
    EXPECT_TRUE(ok);
    return Testing::ReadTestFile(path);
}

// The build's content signer's certificate, and its fingerprint as the signature list gives it.
QByteArray SignerCertificate()
{
    return Testing::ReadTestFile(VELANTA_SIGNING_CERTIFICATE_FILE);
}

QByteArray SignerFingerprint()
{
    return QSslCertificate(SignerCertificate()).digest(QCryptographicHash::Sha1).toHex().toUpper();
}

// The signature of the bytes by the build's content signer, made by the openssl command line.
QByteArray SignedByTheBuildsSigner(QString const& scratch, QByteArray const& bytes)
{
    QString const path = scratch + "/to-sign";
    EXPECT_TRUE(Testing::WriteTestFile(path, bytes));
    QProcess openssl;
    openssl.start("openssl", {"dgst", "-sha1", "-sign", VELANTA_SIGNING_KEY_FILE, path});
    EXPECT_TRUE(openssl.waitForFinished(StepTimeLimitMilliseconds) && openssl.exitCode() == 0);
    return openssl.readAllStandardOutput();
}

QString const Zip64Refusal =
    "Installing content with ID=DemoContent. The archive was refused: it has a zip64 locator before its end record";
QString const NoManifest = "DemoContent has no META-INF/MANIFEST\n";

RefusedContent const RefusedContents[] = {
    // Each once made the library walk millions of headers.
    {"Zip64RecordOfAnotherSignature",
     [](QString const&) { return HostileZip64(Zip64Record::ForeignSignature, 1000); },
     Zip64Refusal},
    {"Zip64RecordInTheComment",
     [](QString const&) { return HostileZip64(Zip64Record::InTheComment, 1000); },
     Zip64Refusal},
    {"Zip64RecordNamingALaterDirectory",
     [](QString const&) { return HostileZip64(Zip64Record::NamingALaterDirectory, 1000); },
     Zip64Refusal},
    // Each once went live as signed content, in place of the signed content before it.
    {"NothingButAnEndRecord", [](QString const& scratch) { return ZipOf(scratch, {}); }, NoManifest},
    {"FoldersOnly",
     [](QString const& scratch) {
         return ZipOf(scratch, {{"a/", "", ArchiveEntry::Folder}, {"b/c/", "", ArchiveEntry::Folder}});
     },
     NoManifest},
    {"AnEmptyMetaInf",
     [](QString const& scratch) { return ZipOf(scratch, {{"META-INF/", "", ArchiveEntry::Folder}}); },
     NoManifest},
    {"SignedWithNoFile",
     [](QString const& scratch) {
         QString const content = scratch + "/signed-empty";
         EXPECT_TRUE(QDir().mkpath(content));
         EXPECT_TRUE(SignWithTheBuildsSigner(content));
         return ZipOf(scratch, UpdateArchiveTesting::FolderEntries(content));
     },
     "DemoContent: its manifest lists no file"},
};

// Archives anyone can build from public parts, a few hundred KB deflated, whose
// signature files would cost the check minutes and gigabytes if read whole:
// the genuine signer's certificate with a manifest of 256 MiB of zeros that
// 400 entries of junk signatures name, or with one signature line of 400 MiB.
// Each is refused from the size its archive declares for that file.
QByteArray const JunkEntry = "Name: META-INF/MANIFEST\nSignature: " + QByteArray(256, 'j').toBase64() +
                             "\nCert-SHA1-Digest: ";
QString const DeclaredBeyondItsCap = "Installing content with ID=DemoContent. The archive was refused: \"%1\" is "
                                    "not declared within its cap of %2 bytes";

RefusedContent const HostileSignatureFiles[] = {
    {"AManifestOf256MiBNamed400Times",
     [](QString const& scratch) {
         return LongZipOf(scratch, {{"META-INF/certs/signer.pem", SignerCertificate()},
                                    {"META-INF/MANIFEST", "", 256LL * 1024 * 1024, '\0'},
                                    {"META-INF/MANIFEST.SIG", (JunkEntry + SignerFingerprint() + "\n").repeated(400)}});
     },
     DeclaredBeyondItsCap.arg("META-INF/MANIFEST").arg(Security::SignatureFileLimits::MAX_MANIFEST_BYTES)},
    {"ASignatureLineOf400MiB",
     [](QString const& scratch) {
         return LongZipOf(scratch, {{"META-INF/certs/signer.pem", SignerCertificate()},
                                    {"META-INF/MANIFEST", "Name: readme.txt\n"},
                                    {"META-INF/MANIFEST.SIG", "Name: META-INF/MANIFEST\nSignature: ",
                                     400LL * 1024 * 1024, 'A'}});
     },
     DeclaredBeyondItsCap.arg("META-INF/MANIFEST.SIG").arg(Security::SignatureFileLimits::MAX_SIGNATURE_LIST_BYTES)},
    // Names the unpack writes at the same place.
    {"AManifestAByteOverItsCapUnderADoubledSlash",
     [](QString const& scratch) {
         return LongZipOf(scratch, {{"META-INF//MANIFEST", "", Security::SignatureFileLimits::MAX_MANIFEST_BYTES + 1}});
     },
     DeclaredBeyondItsCap.arg("META-INF/MANIFEST").arg(Security::SignatureFileLimits::MAX_MANIFEST_BYTES)},
    {"AManifestAByteOverItsCapUnderALeadingDotSlash",
     [](QString const& scratch) {
         return LongZipOf(scratch, {{"./META-INF/MANIFEST", "", Security::SignatureFileLimits::MAX_MANIFEST_BYTES + 1}});
     },
     DeclaredBeyondItsCap.arg("META-INF/MANIFEST").arg(Security::SignatureFileLimits::MAX_MANIFEST_BYTES)},
};

void PrintTo(RefusedContent const& content, std::ostream* out)
{
    *out << content.name;
}

class RefusedContentProgramTest : public UpdateRoadProgramTest, public testing::WithParamInterface<RefusedContent>
{
};

// The refusal is logged, and the content installed before stays as it was.
TEST_P(RefusedContentProgramTest, IsRefusedWithItsCauseAndLeavesTheInstalledContent)
{
    QString const before = Md5Of(Testing::ReadTestFile(installLocation_ + "Content/NetworkConfig/META-INF/MANIFEST"));
    ASSERT_NO_FATAL_FAILURE(StartRoad(ServeContentArchive(GetParam().make(root_.GetPath())), ConnectingScript()));
    // The installer's line on the item: its install, or its refusal.
    ASSERT_TRUE(RunUntil([&] { return ReadLog().contains("content with ID=DemoContent"); }))
        << qPrintable(ReadLog().right(4000));
    EXPECT_TRUE(ReadLog().contains(GetParam().refusal)) << qPrintable(ReadLog().right(4000));
    EXPECT_FALSE(QFile::exists(installLocation_ + "Content.00000001"));
    EXPECT_FALSE(QFile::exists(installLocation_ + "Content/DemoContent"));
    EXPECT_EQ(Md5Of(Testing::ReadTestFile(installLocation_ + "Content/NetworkConfig/META-INF/MANIFEST")), before);
    EXPECT_FALSE(ReadLog().contains("Successfully installed"));
    ::kill(static_cast<pid_t>(service_.processId()), SIGTERM);
    ASSERT_TRUE(service_.waitForFinished(StepTimeLimitMilliseconds));
    EXPECT_EQ(service_.exitCode(), 0);
}

INSTANTIATE_TEST_SUITE_P(Forms, RefusedContentProgramTest, testing::ValuesIn(RefusedContents),
                         [](testing::TestParamInfo<RefusedContent> const& info) { return info.param.name; });
INSTANTIATE_TEST_SUITE_P(SignatureFiles, RefusedContentProgramTest, testing::ValuesIn(HostileSignatureFiles),
                         [](testing::TestParamInfo<RefusedContent> const& info) { return info.param.name; });

// Genuinely signed content, held in its check by a lease on one of its files:
// a stop during the check ends it, and nothing of the archive goes live.
TEST_F(UpdateRoadProgramTest, AStopDuringTheSignatureCheckEndsIt)
{
    QString const scratch = root_.GetPath();
    QByteArray const page(1024, 'x');
    QByteArray const entry = "Signature: " + SignedByTheBuildsSigner(scratch, page).toBase64() +
                             "\nCert-SHA1-Digest: " + SignerFingerprint() + "\n";
    // Unpacked first and opened next by the check alone, which a lease holds
    // there; its read asks for the stop before its first block.
    QByteArray const heldContent(4 * 4096, 'h');
    QList<UpdateArchiveTesting::ArchiveEntry> entries = {{"held.bin", heldContent}};
    QByteArray manifest = "Name: held.bin\nSignature: " + SignedByTheBuildsSigner(scratch, heldContent).toBase64() +
                          "\nCert-SHA1-Digest: " + SignerFingerprint() + "\n";
    // Enough that the unpack still writes them for a good while after the lease is taken.
    int const files = 3000;
    for (int i = 0; i < files; ++i)
    {
        QString const name = "page-" + QString::number(i) + ".txt";
        manifest += "Name: " + name.toLatin1() + "\n" + entry;
        entries.append({name, page});
    }
    entries.append({"META-INF/MANIFEST", manifest});
    entries.append({"META-INF/MANIFEST.SIG", "Name: META-INF/MANIFEST\nSignature: " +
                                                 SignedByTheBuildsSigner(scratch, manifest).toBase64() +
                                                 "\nCert-SHA1-Digest: " + SignerFingerprint() + "\n"});
    entries.append({"META-INF/certs/signer.pem", SignerCertificate()});
    ASSERT_NO_FATAL_FAILURE(StartRoad(ServeContentArchive(entries), ConnectingScript()));
    // Taken once the unpack has written the file, while thousands of entries are still to come.
    FileLease held;
    ASSERT_TRUE(RunUntil([&] { return held.Take(installLocation_ + ".Content.00000001/.DemoContent/held.bin"); }))
        << qPrintable(ReadLog().right(4000));
    // The check waits at its open of the file: it cannot end before the stop.
    ASSERT_TRUE(RunUntil([&] { return held.IsWaitedFor(); })) << qPrintable(ReadLog().right(4000));
    EXPECT_TRUE(ReadLog().contains("UpdateInstaller: Checking the signature of the item with ID=DemoContent"));
    ::kill(static_cast<pid_t>(service_.processId()), SIGTERM);
    // The stop has been asked for once the service's stop begins.
    ASSERT_TRUE(RunUntil([&] { return ReadLog().contains("MainService::Invoker_OnStop()"); }))
        << qPrintable(ReadLog().right(4000));
    held.Release();
    ASSERT_TRUE(service_.waitForFinished(StepTimeLimitMilliseconds));
    EXPECT_EQ(service_.exitCode(), 0);
    QString const log = ReadLog();
    EXPECT_TRUE(log.contains("DemoContent: the check was canceled") &&
                log.contains("Installing content with ID=DemoContent: Directory is non-trusted"))
        << qPrintable(log.right(4000));
    EXPECT_FALSE(QFile::exists(installLocation_ + "Content.00000001/DemoContent"));
}

// The signature names no id: the build's genuinely signed FixAssistData
// offered as NetworkConfig 9.0 lacks the file the service reads from
// NetworkConfig and is refused, and the genuine NetworkConfig offered next at
// 8.0 still goes live.
TEST_F(UpdateRoadProgramTest, SignedContentOfAnotherIdIsRefusedAndTheGenuineItemStillInstalls)
{
    QString const genuine = GetBuildBinaryDirectory() + "/Content/";
    auto const zipOf = [&](QString const& folder) {
        QString const path = root_.GetPath() + "/offered.zip";
        EXPECT_TRUE(UpdateArchiveTesting::WriteZip(path, UpdateArchiveTesting::FolderEntries(genuine + folder)));
        return Testing::ReadTestFile(path);
    };
    QString const installed = installLocation_ + "Content.00000001/NetworkConfig";
    ASSERT_NO_FATAL_FAILURE(
        StartRoad(ServeContentItem(zipOf("FixAssistData"), "NetworkConfig", "9.0"), ConnectingScript()));
    ASSERT_TRUE(RunUntil([&] { return ReadLog().contains("content with ID=NetworkConfig"); }))
        << qPrintable(ReadLog().right(4000));
    EXPECT_TRUE(ReadLog().contains("Installing content with ID=NetworkConfig: its signed files lack "
                                   "commandConfigs.xml, which the programs read from it"))
        << qPrintable(ReadLog().right(4000));
    EXPECT_FALSE(QFile::exists(installed));
    EXPECT_TRUE(QFile::exists(installLocation_ + "Content/NetworkConfig/commandConfigs.xml"));
    ::kill(static_cast<pid_t>(service_.processId()), SIGTERM);
    ASSERT_TRUE(service_.waitForFinished(StepTimeLimitMilliseconds));
    EXPECT_EQ(service_.exitCode(), 0);

    agent_.reset();
    emulator_.reset();
    server_.reset();
    ASSERT_NO_FATAL_FAILURE(
        StartRoad(ServeContentItem(zipOf("NetworkConfig"), "NetworkConfig", "8.0"), ConnectingScript()));
    // The new content directory goes live once its items are in.
    ASSERT_TRUE(RunUntil([&] { return QFile::exists(installed + "/commandConfigs.xml"); }))
        << qPrintable(ReadLog().right(4000));
    EXPECT_TRUE(ReadLog().contains("Successfully installed content with ID=NetworkConfig"));
    EXPECT_EQ(Testing::ReadTestFile(installed + "/commandConfigs.xml"),
              Testing::ReadTestFile(genuine + "NetworkConfig/commandConfigs.xml"));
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

// A download cut off by a stop keeps its part file across the restart: the
// record the download wrote names it, and the next start's download resumes
// from the bytes on disk.
TEST_F(UpdateRoadProgramTest, APartFileSurvivesARestartAndTheDownloadResumesFromIt)
{
    QString const content = root_.GetPath() + "/content-source";
    // Random bytes: the archive stays as large, far past the file writer's buffer.
    QByteArray noise(256 * 1024, '\0');
    for (char& byte : noise)
        byte = static_cast<char>(QRandomGenerator::global()->generate());
    ASSERT_TRUE(Testing::WriteTestFile(content + "/noise.bin", noise));
    QString const folder = ServeContentArchive(SignedEntries(content));
    QString const item = "/VLT/content/DemoContent.zip";
    qint64 const whole = QFileInfo(folder + item).size();
    QString const part = UpdateHelper::GetDownloadUpdatePath() + "/content/DemoContent.zip";
    ASSERT_NO_FATAL_FAILURE(StartRoad(folder, ConnectingScript(), {"--stalled-path", item}));
    ASSERT_EQ(server_->WaitForLines("FakeOperatorServer: GET " + item, 1, StepTimeLimitMilliseconds).size(), 1);
    ASSERT_TRUE(RunUntil([&] { return QFileInfo(part).size() > 0; })) << qPrintable(ReadLog().right(4000));
    ::kill(static_cast<pid_t>(service_.processId()), SIGTERM);
    ASSERT_TRUE(service_.waitForFinished(StepTimeLimitMilliseconds));
    EXPECT_EQ(service_.exitCode(), 0);
    qint64 const kept = QFileInfo(part).size();
    ASSERT_GT(kept, 0);
    ASSERT_LT(kept, whole);

    agent_.reset();
    emulator_.reset();
    server_.reset();
    ASSERT_NO_FATAL_FAILURE(StartRoad(folder, ConnectingScript()));
    QStringList const resumed = server_->WaitForLines("FakeOperatorServer: GET " + item, 1, StepTimeLimitMilliseconds);
    ASSERT_EQ(resumed.size(), 1) << qPrintable(ReadLog().right(4000));
    EXPECT_TRUE(resumed.first().endsWith(" bytes=" + QString::number(kept) + "-")) << qPrintable(resumed.first());
    QString const installed = installLocation_ + "Content.00000001/DemoContent/noise.bin";
    ASSERT_TRUE(RunUntil([&] { return QFile::exists(installed); })) << qPrintable(ReadLog().right(4000));
    EXPECT_EQ(Testing::ReadTestFile(installed), noise);
    EXPECT_FALSE(ReadLog().contains("part files of items the download record does not know"));
    ::kill(static_cast<pid_t>(service_.processId()), SIGTERM);
    ASSERT_TRUE(service_.waitForFinished(StepTimeLimitMilliseconds));
    EXPECT_EQ(service_.exitCode(), 0);
}

// A short answer of no known size to the resume of a recorded part (a HEAD
// without a length, then a 206 of 100 bytes whose total is "*") costs that
// file one fresh start: the content still goes live, and the setup that lay
// complete beside it is handed over without being fetched again.
TEST_F(UpdateRoadProgramTest, AShortAnswerOfNoKnownSizeToAResumeCostsNoOtherFile)
{
    QString const catalogue = GetBuildBinaryDirectory() + "/DemoUpdateCatalogue";
    QString const content = "/VLT/content/DemoContent.zip";
    QString const setup = "/VLT/setup/VelantaInternetSetup.run";
    QString const download = UpdateHelper::GetDownloadUpdatePath();
    QByteArray const archive = Testing::ReadTestFile(catalogue + content);
    int const part = archive.size() / 2;
    ASSERT_TRUE(Testing::WriteTestFile(download + "/content/DemoContent.zip", archive.left(part)));
    ASSERT_TRUE(Testing::WriteTestFile(download + "/setup/VelantaInternetSetup.run",
                                       Testing::ReadTestFile(catalogue + setup)));
    // A file written again would show a time of now.
    QDateTime const planted = QDateTime::currentDateTimeUtc().addDays(-1);
    {
        QFile file(download + "/setup/VelantaInternetSetup.run");
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(planted, QFileDevice::FileModificationTime));
    }
    // The record names both items as the catalogue does.
    ASSERT_TRUE(Testing::WriteTestFile(download + "/" + UpdateHelper::GetLocalUpdateItemsFileName(),
                                       Testing::ReadTestFile(catalogue + "/VLT/index2.xml")));
    ASSERT_NO_FATAL_FAILURE(StartRoad(catalogue, AgentScript, {"--short-range-path", content}));

    QStringList const handedOver = agent_->WaitForLines("InstallUpdate(", 1, StepTimeLimitMilliseconds);
    ASSERT_EQ(handedOver.size(), 1) << qPrintable(ReadLog().right(4000));
    EXPECT_TRUE(QFile::exists(installLocation_ + "Content.00000001/DemoContent/readme.txt"));
    QStringList const fetched =
        server_->WaitForLines("FakeOperatorServer: GET " + content, 2, StepTimeLimitMilliseconds);
    ASSERT_EQ(fetched.size(), 2) << qPrintable(fetched.join('\n'));
    EXPECT_TRUE(fetched.first().endsWith(" bytes=" + QString::number(part) + "-")) << qPrintable(fetched.first());
    EXPECT_FALSE(fetched.last().contains(" bytes=")) << qPrintable(fetched.last());
    EXPECT_EQ(QFileInfo(download + "/setup/VelantaInternetSetup.run").lastModified().toSecsSinceEpoch(),
              planted.toSecsSinceEpoch());
    EXPECT_TRUE(ReadLog().contains("was resumed to an end the server never named")) << qPrintable(ReadLog().right(4000));
    ::kill(static_cast<pid_t>(service_.processId()), SIGTERM);
    ASSERT_TRUE(service_.waitForFinished(StepTimeLimitMilliseconds));
    EXPECT_EQ(service_.exitCode(), 0);
}

// A stop while the name server never answers for the update server's name
// ends the service without waiting for the lookup, which is left to end on
// its own; the leak check at the exit stays quiet.
TEST_F(UpdateRoadProgramTest, ASigtermEndsTheServiceWhileTheNameServerStaysSilent)
{
    SilentNameServer const nameServer;
    if (!nameServer.IsListening())
        GTEST_SKIP() << "a name server needs port 53, which only root may bind";
    // Each lookup lasts 5 tries of 30 s, far past the wait for the exit below.
    QString const resolver = root_.GetPath() + "/resolv.conf";
    ASSERT_TRUE(Testing::WriteTestFile(resolver, "nameserver " + nameServer.GetAddress().toLatin1() +
                                                     "\noptions timeout:30 attempts:5\n"));
    QString const bind = "mount --bind \"$0\" /etc/resolv.conf";
    if (QProcess::execute("unshare", {"--mount", "--", "sh", "-c", bind, resolver}) != 0)
        GTEST_SKIP() << "no private mount namespace here: unshare --mount and a bind mount need root";
    launcher_ = QStringList{"unshare", "--mount", "--", "sh", "-c", bind + " && exec \"$1\"", resolver};
    updateServerHost_ = "update.velanta.test";
    // The agent's arrival starts the check.
    ASSERT_NO_FATAL_FAILURE(StartRoad(GetBuildBinaryDirectory() + "/DemoUpdateCatalogue", {}));
    ASSERT_TRUE(nameServer.WaitForQuery(StepTimeLimitMilliseconds)) << qPrintable(ReadLog().right(4000));

    ::kill(static_cast<pid_t>(service_.processId()), SIGTERM);
    ASSERT_TRUE(service_.waitForFinished(StepTimeLimitMilliseconds)) << "the stop waited for the name server";
    EXPECT_EQ(service_.exitCode(), 0);
}

// A catalogue nested 40,000 elements deep behind an undeclared prefix, at
// which a streaming parser stops at once while the DOM builder reads on: the
// check refuses it with the reason and ends, and the service goes on.
using UpdateRoadProgramLimitsTest = UnderServiceLimits<UpdateRoadProgramTest>;

TEST_P(UpdateRoadProgramLimitsTest, ACatalogueNestedDeepBehindAnUndeclaredPrefixIsRefusedAndTheServiceGoesOn)
{
    QByteArray const catalogue = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<UpdateRegistry>" +
                                 QByteArray("<p:a>").repeated(40000) + "</UpdateRegistry>\n";
    // The agent's arrival starts the check.
    ASSERT_NO_FATAL_FAILURE(StartRoad(ServeCatalogue(catalogue), {}));
    QString const refusal = "ERROR UpdateRegistry: XML error: elements nested deeper than 256";
    ASSERT_TRUE(RunUntilIdleAfter(refusal));
    ASSERT_EQ(service_.state(), QProcess::Running) << qPrintable(ReadLog().right(4000));
    EXPECT_TRUE(ReadLog().contains(refusal)) << qPrintable(ReadLog().right(4000));
    ::kill(static_cast<pid_t>(service_.processId()), SIGTERM);
    ASSERT_TRUE(service_.waitForFinished(StepTimeLimitMilliseconds));
    EXPECT_EQ(service_.exitCode(), 0);
}

// A catalogue of 44 KB whose one entity, named from a letter number, holds a
// thousand elements and is referred to 8,000 times (gigabytes in the DOM): it
// is refused with the reason before any reader builds or counts, and the
// service goes on.
TEST_P(UpdateRoadProgramLimitsTest, ACatalogueThatDeclaresAnEntityIsRefusedAndTheServiceGoesOn)
{
    QByteArray const romanOne = "\xe2\x85\xa0";
    QByteArray const catalogue = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<!DOCTYPE UpdateRegistry [<!ENTITY " +
                                 romanOne + " \"" + QByteArray("<b/>").repeated(1000) + "\">]><UpdateRegistry>" +
                                 ("&" + romanOne + ";").repeated(8000) + "</UpdateRegistry>\n";
    // The agent's arrival starts the check.
    ASSERT_NO_FATAL_FAILURE(StartRoad(ServeCatalogue(catalogue), {}));
    QString const refusal = "ERROR UpdateRegistry: XML error: a document type declaration with an internal subset "
                            "at line 2";
    ASSERT_TRUE(RunUntilIdleAfter(refusal));
    ASSERT_EQ(service_.state(), QProcess::Running) << qPrintable(ReadLog().right(4000));
    EXPECT_FALSE(ReadLog().contains("checkResult = UPDATE_CHECK_RESULT_NoUpdate")) << qPrintable(ReadLog().right(4000));

    ::kill(static_cast<pid_t>(service_.processId()), SIGTERM);
    ASSERT_TRUE(service_.waitForFinished(StepTimeLimitMilliseconds));
    EXPECT_EQ(service_.exitCode(), 0);
}

// A catalogue of newlines in one element at the fetch's cap (each newline was
// escaped to four bytes when the cache was a setting) is kept by the check
// that finds nothing new, and every setting and traffic counter is as it was
// across two starts: the second uses the kept catalogue.
TEST_P(UpdateRoadProgramLimitsTest, ACatalogueOfNewlinesAtItsCapLeavesEverySettingAsItWasAcrossTwoStarts)
{
    QByteArray const ends[] = {"<UpdateRegistry>", "</UpdateRegistry>"};
    int const newlines = Update::Private::UpdateDownloader::MAX_CATALOGUE_BYTES - ends[0].size() - ends[1].size();
    QByteArray const catalogue = ends[0] + QByteArray(newlines, '\n') + ends[1];
    QString const folder = ServeCatalogue(catalogue);
    ServiceSettings::SetTrafficLastUpdateTime(System::DateTime::Now());
    ServiceSettings::SetTotalBytesReceivedThisYear(5000000000);
    ServiceSettings::SetWifiTotalBytesSentThisMonth(777);
    QString const preferences = System::RuntimePaths::GetGlobalPreferencesDirectory();
    for (int start = 1; start <= 2; ++start)
    {
        // The agent's arrival starts the check.
        int const logged = ReadLog().size();
        ASSERT_NO_FATAL_FAILURE(StartRoad(folder, {}));
        ASSERT_TRUE(RunUntil([&] {
            QString const log = ReadLog();
            int const checked = log.indexOf("UpdatesManager::Invoker_CheckForUpdate(checkResult", logged);
            return (checked >= 0 && log.indexOf("SetState(state = UPDATES_MANAGER_STATE_Idle)", checked) >= 0) ||
                   service_.state() != QProcess::Running;
        })) << qPrintable(ReadLog().right(4000));
        ::kill(static_cast<pid_t>(service_.processId()), SIGTERM);
        ASSERT_TRUE(service_.waitForFinished(StepTimeLimitMilliseconds));
        EXPECT_EQ(service_.exitCode(), 0);
        // The server prints its requests in order: the tag's comes before the catalogue's.
        EXPECT_EQ(server_->WaitForLines("FakeOperatorServer: GET /VLT/index2.xml.meta?", 1, 10000).size(), 1)
            << start;
        EXPECT_EQ(server_->WaitForLines(CatalogueRequest, start == 1 ? 1 : 0, StepTimeLimitMilliseconds).size(),
                  start == 1 ? 1 : 0)
            << start;
        EXPECT_EQ(Update::Private::CatalogueCache().ReadText(), catalogue) << start;
        EXPECT_EQ(ServiceSettings::GetUpdateServerUrl(), server_->GetUrl()) << start;
        EXPECT_EQ(ServiceSettings::GetTrustedServerCertificateFile(), VELANTA_TRUSTED_CERTIFICATE_FILE) << start;
        EXPECT_EQ(ServiceSettings::GetUpdateTriggersInterval(), 86400u) << start;
        EXPECT_EQ(ServiceSettings::GetTotalBytesReceivedThisYear(), 5000000000) << start;
        EXPECT_EQ(ServiceSettings::GetWifiTotalBytesSentThisMonth(), 777) << start;
        EXPECT_EQ(QDir(preferences).entryList({"*.bad*"}, QDir::Files | QDir::System), QStringList()) << start;
        agent_.reset();
        emulator_.reset();
        server_.reset();
    }
}

INSTANTIATE_TEST_SUITE_P(Limits, UpdateRoadProgramLimitsTest, EveryServiceLimits(), ServiceLimitsName);

// The build's demo setup left waiting for the console's agent by a silent
// download, with a second signed item of the same download: the set it was
// verified with. The service then restarts against another server.
class WaitingSetupProgramTest : public UpdateRoadProgramTest
{
protected:
    // The path of the demo setup, as the catalogue and its entry action name it.
    QString const setupPath_ = "setup/VelantaInternetSetup.run";
    QString const entryAction_ = "./" + setupPath_;
    QByteArray const setup_ =
        Testing::ReadTestFile(GetBuildBinaryDirectory() + "/DemoUpdateCatalogue/VLT/" + setupPath_);
    // As large as a package beside the setup: many of the file writer's chunks.
    QByteArray const second_ = QByteArray(29000, 's');

    // A regular item of the bytes, signed by the build's content signer.
    QString SignedItemXml(QString const& type, QString const& id, QString const& path, QByteArray const& bytes) const
    {
        return "<Item><Type>" + type + "</Type><Id>" + id + "</Id><Version>2.3.6.0</Version><Md5>" + Md5Of(bytes) +
               "</Md5><Path>" + path + "</Path><Signature id=\"" + SignerFingerprint().toLower() + "\">" +
               SignedByTheBuildsSigner(root_.GetPath(), bytes).toBase64() + "</Signature></Item>";
    }

    // Runs the service until the demo setup and a second item of the type at
    // the path, both signed, wait for the agent, and stops it there.
    void LeaveSetupWaitingWith(QString const& type, QString const& path)
    {
        QString const catalogue =
            "<UpdateRegistry><Items>" + SignedItemXml("Package", "VelantaInternetSetup", setupPath_, setup_) +
            SignedItemXml(type, "Second", path, second_) + "</Items><EntryActions><EntryAction><Command>" +
            entryAction_ + "</Command></EntryAction></EntryActions><Certs><Cert id=\"" +
            SignerFingerprint().toLower() + "\">" + QSslCertificate(SignerCertificate()).toDer().toBase64() +
            "</Cert></Certs></UpdateRegistry>";
        ASSERT_NO_FATAL_FAILURE(StartRoad(ServeCatalogue(catalogue.toUtf8(), {{setupPath_, setup_}, {path, second_}}),
                                          ConnectingScript()));
        ASSERT_EQ(agent_->WaitForLines("ProcessUpdateResult(6)", 1, StepTimeLimitMilliseconds).size(), 1)
            << qPrintable(ReadLog().right(4000));
        ASSERT_NO_FATAL_FAILURE(StopService());
        ASSERT_EQ(ServiceSettings::GetUpdateFileName(), entryAction_);
        ASSERT_EQ(Testing::ReadTestFile(Downloaded(path)), second_);
    }

    // Starts the service again against the folder and stops it once its log has the line.
    void RestartUntil(QString const& folder, QString const& line)
    {
        agent_.reset();
        emulator_.reset();
        server_.reset();
        ASSERT_NO_FATAL_FAILURE(StartRoad(folder, ConnectingScript()));
        ASSERT_TRUE(RunUntil([&] { return ReadLog().contains(line); })) << qPrintable(ReadLog().right(4000));
        ASSERT_NO_FATAL_FAILURE(StopService());
    }

    void StopService()
    {
        ::kill(static_cast<pid_t>(service_.processId()), SIGTERM);
        ASSERT_TRUE(service_.waitForFinished(StepTimeLimitMilliseconds));
        EXPECT_EQ(service_.exitCode(), 0);
    }

    static QString Downloaded(QString const& path) { return UpdateHelper::GetDownloadUpdatePath() + "/" + path; }

    static QStringList RecordedIds()
    {
        QString const record = Downloaded(UpdateHelper::GetLocalUpdateItemsFileName());
        return UpdateRegistryTesting::Loaded(Testing::ReadTestFile(record)).GetAllIds();
    }
};

using WaitingSetupProgramLimitsTest = UnderServiceLimits<WaitingSetupProgramTest>;

// A check answered with no bytes finds nothing new and forgets nothing: the
// setup is still offered with both its files and their ids.
TEST_P(WaitingSetupProgramLimitsTest, ACheckAnsweredWithNoBytesKeepsBothFilesAndIds)
{
    ASSERT_NO_FATAL_FAILURE(LeaveSetupWaitingWith("Package", "setup/extra.bin"));
    ASSERT_NO_FATAL_FAILURE(RestartUntil(ServeCatalogue(""), "checkResult = UPDATE_CHECK_RESULT_NoUpdate"));
    EXPECT_FALSE(ReadLog().contains("part files of items the catalogue no longer names"))
        << qPrintable(ReadLog().right(4000));
    EXPECT_EQ(Testing::ReadTestFile(Downloaded("setup/extra.bin")), second_);
    EXPECT_EQ(Testing::ReadTestFile(Downloaded(setupPath_)), setup_);
    EXPECT_EQ(RecordedIds(), QStringList({"Second", "VelantaInternetSetup"}));
    EXPECT_EQ(ServiceSettings::GetUpdateFileName(), entryAction_);
}

// The record holds no updater: the set keeps it through the start's clean-up
// of a restart whose check finds no server's catalogue.
TEST_P(WaitingSetupProgramLimitsTest, ASetWithAnUpdaterSurvivesARestart)
{
    ASSERT_NO_FATAL_FAILURE(LeaveSetupWaitingWith("Updater", "setup/updater.bin"));
    ASSERT_NO_FATAL_FAILURE(
        RestartUntil(root_.GetPath() + "/no-server-folder", "checkResult = UPDATE_CHECK_RESULT_Failed"));
    EXPECT_FALSE(ReadLog().contains("part files of items the download record does not know"))
        << qPrintable(ReadLog().right(4000));
    EXPECT_EQ(Testing::ReadTestFile(Downloaded("setup/updater.bin")), second_);
    EXPECT_EQ(Testing::ReadTestFile(Downloaded(setupPath_)), setup_);
    EXPECT_EQ(ServiceSettings::GetUpdateFileName(), entryAction_);
}

// With silent updates off, a hidden unsigned item at the set's second file
// is downloaded there: the setup is offered no more.
TEST_P(WaitingSetupProgramLimitsTest, AHiddenItemAtASetFileStopsTheOffer)
{
    ASSERT_NO_FATAL_FAILURE(LeaveSetupWaitingWith("Package", "setup/extra.bin"));
    QByteArray const intruder(240, 'i');
    QString const catalogue = "<UpdateRegistry><Items><Item><Type>Content</Type><Id>Intruder</Id><Version>1.0</Version>"
                              "<Md5>" + Md5Of(intruder) + "</Md5><Path>setup/extra.bin</Path>"
                              "<HiddenUpdate>true</HiddenUpdate></Item></Items></UpdateRegistry>";
    silentUpdate_ = false;
    ASSERT_NO_FATAL_FAILURE(RestartUntil(ServeCatalogue(catalogue.toUtf8(), {{"setup/extra.bin", intruder}}),
                                         "Invoker_DownloadUpdateHidden(downloadResult = "));
    EXPECT_TRUE(ReadLog().contains("The item Intruder is downloaded to a file of the waiting setup"))
        << qPrintable(ReadLog().right(4000));
    EXPECT_EQ(ServiceSettings::GetUpdateFileName(), QString());
}

// A set file that no longer holds the bytes the set was verified with, here
// rewritten in place at its size, gives the setup up: an agent that asks
// then hears the check start, and one that answers the offer made before
// the change hears of a setup file error, and no setup is handed over.
TEST_P(WaitingSetupProgramLimitsTest, ASetFileChangedOnDiskIsNotOffered)
{
    struct Case
    {
        char const* name;
        bool changedBeforeTheRequest;
        QStringList heard;
    } const cases[] = {
        {"changed before the agent asks", true, {"ProcessUpdateResult(0)"}},
        {"changed before the agent's answer", false, {"ProcessUpdateResult(6)", "ProcessUpdateResult(10)"}},
    };
    for (Case const& c : cases)
    {
        System::IO::Directory::Delete(UpdateHelper::GetDownloadUpdatePath(), false);
        ASSERT_NO_FATAL_FAILURE(LeaveSetupWaitingWith("Package", "setup/extra.bin")) << c.name;
        QByteArray const changed(second_.size(), 'c');
        if (c.changedBeforeTheRequest)
        {
            ASSERT_TRUE(Testing::WriteTestFile(Downloaded("setup/extra.bin"), changed)) << c.name;
        }
        agent_.reset();
        emulator_.reset();
        server_.reset();
        int const logFrom = ReadLog().size();
        // No link comes up: the agent's arrival starts the one check, which fails on the missing catalogue,
        // and the request then finds the manager idle.
        ASSERT_NO_FATAL_FAILURE(StartRoad(root_.GetPath() + "/no-server-folder", {})) << c.name;
        ASSERT_TRUE(RunUntil([&] {
            QString const log = ReadLog();
            int const failed = log.indexOf("checkResult = UPDATE_CHECK_RESULT_Failed", logFrom);
            return failed >= 0 && log.indexOf("SetState(state = UPDATES_MANAGER_STATE_Idle)", failed) >= 0;
        })) << c.name << "\n" << qPrintable(ReadLog().right(4000));
        agent_->Send("send CheckForUpdate");
        if (!c.changedBeforeTheRequest)
        {
            ASSERT_EQ(agent_->WaitForLines("ProcessUpdateResult(6)", 1, StepTimeLimitMilliseconds).size(), 1)
                << c.name;
            ASSERT_TRUE(Testing::WriteTestFile(Downloaded("setup/extra.bin"), changed)) << c.name;
            agent_->Send("send ProcessUpdateInstallUserConfirmation");
        }
        // The check's own results may follow the ones awaited.
        QStringList const heard = agent_->WaitForLines("ProcessUpdateResult(", c.heard.size(), StepTimeLimitMilliseconds)
                                      .mid(0, c.heard.size());
        ASSERT_NO_FATAL_FAILURE(StopService()) << c.name;
        EXPECT_EQ(heard, c.heard) << c.name << "\n" << qPrintable(ReadLog().right(4000));
        EXPECT_EQ(agent_->GetLines("InstallUpdate"), QStringList()) << c.name;
        EXPECT_TRUE(ReadLog().contains("setup/extra.bin no longer holds what the waiting setup was verified with"))
            << c.name << "\n" << qPrintable(ReadLog().right(4000));
        EXPECT_EQ(ServiceSettings::GetUpdateFileName(), QString()) << c.name;
    }
}

INSTANTIATE_TEST_SUITE_P(Limits, WaitingSetupProgramLimitsTest, EveryServiceLimits(), ServiceLimitsName);

} // namespace UpdateRoadProgramTesting
