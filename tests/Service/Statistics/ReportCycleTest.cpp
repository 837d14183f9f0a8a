#include "Basis/System/HttpUtils.h"
#include "Basis/System/IO/Directory.h"
#include "Basis/System/Private/HttpResolver.h"
#include "Service/Statistics/StatisticsChecksum.h"
#include "tests/Service/Statistics/StatisticsFixture.h"
#include "tests/support/TestPki.h"
#include "tests/support/TimeZone.h"
#include "tools/ToolSupport/LocalHttpsServer.h"

#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QFileInfo>
#include <QtEndian>
#include <atomic>
#include <future>
#include <memory>
#include <netdb.h>
#include <thread>
#include <sys/stat.h>

namespace StatisticsTesting {

namespace {

using System::DateTime;
using Testing::HttpReply;
using Testing::HttpRequest;
using Testing::LocalHttpsServer;

char const Berlin[] = "CET-1CEST,M3.5.0,M10.5.0/3";

// A name server that answers only when the test lets it.
std::atomic<bool> lookupBegun{false};
std::atomic<bool> lookupEnded{false};
std::promise<void> lookupAnswer;

int HeldLookup(char const*, char const*, addrinfo const*, addrinfo** result)
{
    lookupBegun = true;
    lookupAnswer.get_future().wait();
    *result = nullptr;
    lookupEnded = true;
    return EAI_AGAIN;
}

QString StatDir()
{
    return ServiceStatisticsManager::GetStatDir();
}

QString UpdateDir()
{
    return ServiceStatisticsManager::GetUpdateStatDir();
}

qint64 Local(int year, int month, int day, int hour, int minute, int second)
{
    return DateTime(true, year, month, day, hour, minute, second).GetSeconds();
}

// The report text a file holds, or empty when its checksum fails.
QByteArray ReportOf(QString const& path)
{
    QByteArray const payload = ServiceStatisticsManager::DeserializeChecksummedFile(path);
    return ServiceStatisticsManager::ScrambleReportBytes(payload);
}

void WriteReport(QString const& directory, DateTime const& date, QString const& extension, bool unique = false)
{
    QDir().mkpath(directory);
    ServiceStatisticsManager::SerializeReport(directory, date, unique, "<R>" + date.FormatIsoDate(true) + "</R>\n",
                                              extension);
}

class ReportCycleTest : public StatisticsFixture
{
protected:
    ReportCycleTest() : pki_(root_.GetPath() + "/pki") {}

    void SetUp() override
    {
        StatisticsFixture::SetUp();
        QDir().mkpath(StatDir());
    }

    void TearDown() override
    {
        StatisticsFixture::TearDown();
        System::HttpUtils::SetTrustedCertificateFile(QString());
    }

    // The statistics server the manager reports to, answering from the script.
    void Serve(Testing::HttpScript const& script)
    {
        pki_.CreateRoot("root");
        pki_.CreateIssued("server", "root", Zorv::Testing::CertificateUse::Server);
        System::HttpUtils::SetTrustedCertificateFile(pki_.CertificatePath("root"));
        QFile key(pki_.KeyPath("server"));
        key.open(QIODevice::ReadOnly);
        server_ = std::make_unique<LocalHttpsServer>(pki_.Certificate("server"), QSslKey(key.readAll(), QSsl::Rsa),
                                                     script);
        System::Settings::SetGlobalString("StatisticsServerUrl", server_->Url("/"));
    }

    static QStringList Files(QString const& directory, QString const& pattern)
    {
        return QDir(directory).entryList({pattern}, QDir::Files, QDir::Name);
    }

    Testing::TimeZone zone_{Berlin};
    Testing::TestPki pki_;
    std::unique_ptr<LocalHttpsServer> server_;
};

} // namespace

TEST_F(ReportCycleTest, AReportFileIsTheChecksumAndTheScrambledTextWithoutItsLastLineEnd)
{
    QString const text = QString::fromUtf8("<R>Gr\xC3\xBC\xC3\x9F" "e</R>\n");
    int const n = text.toUtf8().size();
    DateTime const halfPastMidnight(Local(2014, 3, 6, 0, 30, 0));
    ServiceStatisticsManager::SerializeReport(StatDir(), halfPastMidnight, false, text, "tsr");
    // The local date names it, although UTC is still on 5 March.
    QString const path = StatDir() + "/2014-03-06.tsr";
    ASSERT_TRUE(QFile::exists(path));
    EXPECT_EQ(QFileInfo(path).size(), n + 3);
    struct stat status;
    ASSERT_EQ(stat(QFile::encodeName(path).constData(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0600u);
    EXPECT_EQ(ReportOf(path), text.toUtf8().chopped(1));
    QFile stored(path);
    ASSERT_TRUE(stored.open(QIODevice::ReadOnly));
    EXPECT_FALSE(stored.readAll().contains("<R>"));
    stored.close();

    // A second report of that date replaces the first, read-only or not.
    QFile(path).setPermissions(QFile::ReadOwner);
    ServiceStatisticsManager::SerializeReport(StatDir(), halfPastMidnight, false, "<S/>\n", "tsr");
    EXPECT_EQ(ReportOf(path), QByteArray("<S/>"));

    ServiceStatisticsManager::SerializeReport(StatDir(), DateTime(Local(2014, 3, 7, 9, 5, 7)), true, "<U/>\n", "usr");
    QStringList const unique = Files(StatDir(), "*.usr");
    ASSERT_EQ(unique.size(), 1);
    EXPECT_TRUE(QRegExp("2014-03-07_090507_[1-9][0-9]{3}\\.usr").exactMatch(unique.first())) << qPrintable(unique.first());

    ServiceStatisticsManager::SerializeReport(StatDir(), DateTime(Local(2014, 3, 8, 9, 0, 0)), false, "", "tsr");
    EXPECT_EQ(Files(StatDir(), "*").size(), 2);
}

TEST_F(ReportCycleTest, AFailedWriteIsAnError)
{
    ServiceStatisticsManager::SerializeReport(StatDir() + "/missing", DateTime(Local(2014, 3, 6, 9, 0, 0)), false,
                                              "<R/>\n", "tsr");
    EXPECT_TRUE(log_.ReadAll().contains("ERROR")) << qPrintable(log_.ReadAll());
}

TEST_F(ReportCycleTest, PeriodsRunFromSixToSixLocalTime)
{
    struct Case
    {
        qint64 now;
        qint64 start;
        qint64 end;
    } const cases[] = {
        {Local(2014, 3, 6, 5, 59, 59), Local(2014, 3, 5, 6, 0, 0), Local(2014, 3, 6, 6, 0, 0)},
        {Local(2014, 3, 6, 6, 0, 0), Local(2014, 3, 6, 6, 0, 0), Local(2014, 3, 7, 6, 0, 0)},
        // Summer time begins on 30 March 2014 at 02:00: that period lasts 23 hours.
        {Local(2014, 3, 29, 12, 0, 0), Local(2014, 3, 29, 6, 0, 0), Local(2014, 3, 30, 6, 0, 0)},
        // It ends on 26 October at 03:00: 25 hours.
        {Local(2014, 10, 26, 1, 0, 0), Local(2014, 10, 25, 6, 0, 0), Local(2014, 10, 26, 6, 0, 0)},
    };
    ServiceStatisticsManager manager;
    for (Case const& c : cases)
    {
        manager.CalculateReportTimes(DateTime(c.now));
        EXPECT_EQ(manager.GetPeriodStart().GetSeconds(), c.start) << DateTime(c.now).FormatIso(true).toStdString();
        EXPECT_EQ(manager.GetPeriodEnd().GetSeconds(), c.end) << DateTime(c.now).FormatIso(true).toStdString();
    }
    EXPECT_EQ(Local(2014, 3, 30, 6, 0, 0) - Local(2014, 3, 29, 6, 0, 0), 23 * 3600);
    EXPECT_EQ(Local(2014, 10, 26, 6, 0, 0) - Local(2014, 10, 25, 6, 0, 0), 25 * 3600);
}

TEST_F(ReportCycleTest, AnEndedPeriodClosesIntoOneReportDatedByItsStart)
{
    At(Local(2014, 3, 5, 12, 0, 0));
    ServiceStatisticsManager& manager = Started();
    manager.ProcessScanningFailed("modem");
    ASSERT_TRUE(Testing::RunUntil([&] { return log_.ReadAll().contains("::SendReports("); }));
    // Exactly at the end nothing changes; one second later the period closes.
    At(Local(2014, 3, 6, 6, 0, 0));
    manager.TryCloseReport();
    EXPECT_TRUE(Files(StatDir(), "*.tsr").isEmpty());
    // A week later: still one report, of the stored period.
    At(Local(2014, 3, 13, 9, 0, 0));
    manager.TryCloseReport();
    EXPECT_EQ(Files(StatDir(), "*.tsr"), QStringList({"2014-03-05.tsr"}));
    QDomDocument document;
    ASSERT_TRUE(document.setContent(ReportOf(StatDir() + "/2014-03-05.tsr") + "\n"));
    EXPECT_EQ(document.documentElement().firstChildElement("ReportDate").text(), "2014-03-05");
    EXPECT_EQ(document.documentElement()
                  .firstChildElement("Devices")
                  .firstChildElement("Device")
                  .firstChildElement("FailedScanningsCount")
                  .text(),
              "1");
    EXPECT_EQ(manager.GetPeriodStart().GetSeconds(), Local(2014, 3, 13, 6, 0, 0));
    EXPECT_EQ(manager.GetRawStatistics().Devices.value("modem").FailedScanningsCount, 0);
}

TEST_F(ReportCycleTest, NoReportWhenTheClockGoesBackOrStatisticsAreOff)
{
    At(Local(2014, 3, 5, 12, 0, 0));
    ServiceStatisticsManager& manager = Started();
    manager.ProcessScanningFailed("modem");
    At(Local(2014, 3, 4, 12, 0, 0));
    manager.TryCloseReport();
    EXPECT_EQ(manager.GetPeriodStart().GetSeconds(), Local(2014, 3, 4, 6, 0, 0));
    EXPECT_EQ(manager.GetRawStatistics().Devices.value("modem").FailedScanningsCount, 0);
    EXPECT_TRUE(Files(StatDir(), "*.tsr").isEmpty());
    manager.Stop();

    System::Settings::SetGlobalBoolean("STCEnabled", false);
    ServiceStatisticsManager& off = Started();
    off.ProcessScanningFailed("modem");
    At(Local(2014, 3, 9, 12, 0, 0));
    off.TryCloseReport();
    EXPECT_TRUE(Files(StatDir(), "*.tsr").isEmpty());
    EXPECT_EQ(off.GetRawStatistics().Devices.value("modem").FailedScanningsCount, 0);
    System::Settings::SetGlobalBoolean("STCEnabled", true);
}

TEST_F(ReportCycleTest, TheUploadAddressFollowsThePathId)
{
    System::Settings::SetGlobalString("StatisticsServerUrl", "https://stats.example.invalid/");
    EXPECT_EQ(ServiceStatisticsManager::GetStatisticsServerUrl(), "https://stats.example.invalid/TRELKA/PushReport/");
    System::Settings::SetGlobalDword("StatPathID", 7);
    EXPECT_EQ(ServiceStatisticsManager::GetStatisticsServerUrl(),
              "https://stats.example.invalid/TRELKA7d/PushReport/");
}

TEST_F(ReportCycleTest, WaitingReportsAreUploadedWithTheirHeadersAndDeleted)
{
    Serve([](HttpRequest const&) { return HttpReply::Make(200); });
    At(Local(2014, 3, 10, 12, 0, 0));
    WriteReport(StatDir(), DateTime(Local(2014, 3, 9, 0, 0, 0)), "tsr");
    WriteReport(UpdateDir(), DateTime(Local(2014, 3, 10, 9, 5, 7)), "usr", true);
    Started();
    ASSERT_TRUE(Testing::RunUntil([&] { return server_->GetRequests().size() == 2; }));
    ASSERT_TRUE(Testing::RunUntil([&] { return Files(StatDir(), "*.tsr").isEmpty() && Files(UpdateDir(), "*.usr").isEmpty(); }));
    QList<HttpRequest> const requests = server_->GetRequests();
    for (HttpRequest const& request : requests)
    {
        EXPECT_EQ(request.method, "POST");
        EXPECT_EQ(request.target, "/TRELKA/PushReport/");
        EXPECT_EQ(request.headers.value("trelka_report_service"), "cm");
        EXPECT_EQ(request.headers.value("trelka_report_checksum"),
                  QByteArray::number(Statistics::StatisticsChecksum::Compute(request.body)));
        EXPECT_EQ(request.headers.value("trelka_report_sending_time_utc"), "2014-03-10T11:00:00.0000000Z");
    }
    EXPECT_EQ(requests.at(0).body, "<R>2014-03-09</R>");
    EXPECT_EQ(requests.at(1).body, "<R>2014-03-10</R>");
}

TEST_F(ReportCycleTest, TheStopDoesNotWaitForANameServerThatNeverAnswers)
{
    System::Settings::SetGlobalString("StatisticsServerUrl", "https://stats.example.invalid/");
    System::Private::HttpResolver::SetLookupFunction(&HeldLookup);
    ServiceStatisticsManager& manager = Started();
    ASSERT_TRUE(Testing::RunUntil([] { return lookupBegun.load(); }));
    std::atomic<bool> stopped{false};
    std::thread stop([&] {
        manager.Stop();
        stopped = true;
    });
    EXPECT_TRUE(Testing::RunUntil([&] { return stopped.load(); }));
    EXPECT_FALSE(lookupEnded);
    lookupAnswer.set_value();
    stop.join();
    ASSERT_TRUE(Testing::RunUntil([] { return lookupEnded.load(); }));
    System::Private::HttpResolver::SetLookupFunction(nullptr);
}

TEST_F(ReportCycleTest, AServerErrorKeepsTheFileAndCountsAFailedSending)
{
    Serve([](HttpRequest const&) { return HttpReply::Make(500); });
    At(Local(2014, 3, 10, 12, 0, 0));
    WriteReport(StatDir(), DateTime(Local(2014, 3, 9, 0, 0, 0)), "tsr");
    WriteReport(UpdateDir(), DateTime(Local(2014, 3, 10, 9, 0, 0)), "usr", true);
    ServiceStatisticsManager& manager = Started();
    ASSERT_TRUE(Testing::RunUntil([&] { return log_.ReadAll().count(": Sending report from file '") == 2; }));
    // The update report's failure is not counted.
    ASSERT_TRUE(Testing::RunUntil([&] { return manager.GetRawStatistics().FailedStatisticsSendingsCount == 1; }));
    EXPECT_EQ(Files(StatDir(), "*.tsr").size(), 1);
    EXPECT_EQ(Files(UpdateDir(), "*.usr").size(), 1);
    EXPECT_TRUE(log_.ReadAll().contains("Exception: Sending report from file '" + StatDir() + "/2014-03-09.tsr' "))
        << qPrintable(log_.ReadAll());
    manager.Stop();
    EXPECT_EQ(manager.GetRawStatistics().FailedStatisticsSendingsCount, 1);
}

TEST_F(ReportCycleTest, TheScanDeletesStaleAndMisnamedFilesAndNeverSendsADamagedOne)
{
    Serve([](HttpRequest const&) { return HttpReply::Make(200); });
    At(Local(2014, 5, 20, 12, 0, 0));
    // 62 days after local midnight of 19 March is 20 May 00:00: that file is past its time.
    WriteReport(StatDir(), DateTime(Local(2014, 3, 19, 0, 0, 0)), "tsr");
    WriteReport(StatDir(), DateTime(Local(2014, 3, 20, 0, 0, 0)), "tsr");
    WriteReport(UpdateDir(), DateTime(Local(2014, 5, 17, 9, 0, 0)), "usr", true);
    QFile::copy(StatDir() + "/2014-03-20.tsr", StatDir() + "/report.tsr");
    QFile::copy(StatDir() + "/2014-03-20.tsr", StatDir() + "/2014-03-21.TSR");
    QDir().mkpath(StatDir() + "/2014-05-01.tsr");
    QFile damaged(StatDir() + "/2014-05-19.tsr");
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    damaged.write("\x01\x02\x03\x04<R>tampered</R>");
    damaged.close();

    Started();
    ASSERT_TRUE(Testing::RunUntil([&] { return !QFile::exists(StatDir() + "/2014-03-20.tsr"); }));
    QList<HttpRequest> const requests = server_->GetRequests();
    ASSERT_EQ(requests.size(), 1);
    EXPECT_EQ(requests.at(0).body, "<R>2014-03-20</R>");
    EXPECT_EQ(Files(StatDir(), "20*"), QStringList({"2014-03-21.TSR", "2014-05-19.tsr"}));
    EXPECT_TRUE(QDir(StatDir() + "/2014-05-01.tsr").exists());
    EXPECT_TRUE(Files(UpdateDir(), "*.usr").isEmpty());
}

TEST_F(ReportCycleTest, NothingIsSentWhileStatisticsAreOffOrTheAddressIsNotHttps)
{
    Serve([](HttpRequest const&) { return HttpReply::Make(200); });
    At(Local(2014, 3, 10, 12, 0, 0));
    WriteReport(StatDir(), DateTime(Local(2014, 3, 9, 0, 0, 0)), "tsr");
    System::Settings::SetGlobalBoolean("STCEnabled", false);
    ServiceStatisticsManager& off = Started();
    ServiceStatisticsManager::ProcessUpdateStatisticsEvent("UpdateCheck", {{"Result", 1}});
    off.SendReports(ServiceStatisticsManager::ALL_REPORT_TYPES);
    off.Stop();
    System::Settings::SetGlobalBoolean("STCEnabled", true);
    EXPECT_EQ(Files(StatDir(), "*.tsr").size(), 1);
    EXPECT_FALSE(QDir(UpdateDir()).exists());

    System::Settings::SetGlobalString("StatisticsServerUrl", "http://127.0.0.1:" + QString::number(server_->GetPort()) + "/");
    ServiceStatisticsManager& plain = Started();
    plain.SendReports(ServiceStatisticsManager::ALL_REPORT_TYPES);
    plain.Stop();
    EXPECT_TRUE(server_->GetRequests().isEmpty());
    EXPECT_EQ(Files(StatDir(), "*.tsr").size(), 1);
    EXPECT_TRUE(log_.ReadAll().contains("not an https address"));
}

} // namespace StatisticsTesting

namespace StatisticsTesting {

TEST_F(ReportCycleTest, AStopCancelsTheUploadAndAScanWaitsForTheRunToEnd)
{
    Serve([](HttpRequest const&) {
        HttpReply reply = HttpReply::Make(200);
        reply.ending = HttpReply::StallBeforeAnswer;
        return reply;
    });
    At(Local(2014, 3, 10, 12, 0, 0));
    WriteReport(StatDir(), DateTime(Local(2014, 3, 9, 0, 0, 0)), "tsr");
    ServiceStatisticsManager& manager = Started();
    ASSERT_TRUE(Testing::RunUntil([&] { return server_->GetRequests().size() == 1; }));
    // A scan while the run is in progress touches nothing, not even a misnamed file.
    QFile misnamed(StatDir() + "/report.tsr");
    ASSERT_TRUE(misnamed.open(QIODevice::WriteOnly));
    misnamed.close();
    manager.SendReports(ServiceStatisticsManager::ALL_REPORT_TYPES);
    EXPECT_TRUE(misnamed.exists());

    manager.Stop();
    EXPECT_FALSE(log_.ReadAll().contains("Sending report from file")) << qPrintable(log_.ReadAll());
    EXPECT_EQ(manager.GetRawStatistics().FailedStatisticsSendingsCount, 0);
    EXPECT_TRUE(QFile::exists(StatDir() + "/2014-03-09.tsr"));
}

TEST_F(ReportCycleTest, AFailureBeforeAnyProgressAndOneAfterAreLoggedApart)
{
    At(Local(2014, 3, 10, 12, 0, 0));
    WriteReport(StatDir(), DateTime(Local(2014, 3, 9, 0, 0, 0)), "tsr");
    // Nobody listens at the address: the upload fails before it could report progress.
    Serve([](HttpRequest const&) { return HttpReply::Make(200); });
    int const port = server_->GetPort();
    server_.reset();
    System::Settings::SetGlobalString("StatisticsServerUrl", "https://127.0.0.1:" + QString::number(port) + "/");
    ServiceStatisticsManager& refused = Started();
    ASSERT_TRUE(Testing::RunUntil([&] { return refused.GetRawStatistics().FailedStatisticsSendingsCount == 1; }));
    EXPECT_TRUE(log_.ReadAll().contains("Exception: Sending report from file '" + StatDir() + "/2014-03-09.tsr' failed: "))
        << qPrintable(log_.ReadAll());
    refused.Stop();

    // The server takes part of the report and leaves: the total and the sent count are logged.
    Serve([](HttpRequest const&) {
        HttpReply reply = HttpReply::Make(200, "partial answer");
        reply.ending = HttpReply::DropAfterPart;
        reply.partBytes = 2;
        return reply;
    });
    ServiceStatisticsManager& dropped = Started();
    QString const terminated = "Exception: Sending report from file '" + StatDir() + "/2014-03-09.tsr' of size 17 " +
                               "was terminated. Uploaded bytes: 17 (";
    ASSERT_TRUE(Testing::RunUntil([&] { return log_.ReadAll().contains(terminated); })) << qPrintable(log_.ReadAll());
    dropped.Stop();
    EXPECT_TRUE(QFile::exists(StatDir() + "/2014-03-09.tsr"));
}

} // namespace StatisticsTesting
