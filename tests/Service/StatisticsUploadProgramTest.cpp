// The service program closes a period that ended while it was stopped and
// uploads its report to the real FakeOperatorServer over verified HTTPS.
#include "Basis/System/DateTime.h"
#include "Basis/System/Settings.h"
#include "Service/ServiceSettings.h"
#include "Service/Statistics/ServiceStatisticsManager.h"
#include "tests/Service/ServiceProgramTools.h"
#include "tests/support/RunUntil.h"
#include "tests/support/TestFiles.h"
#include "tests/support/TestRoot.h"

#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QProcess>
#include <csignal>
#include <functional>
#include <gtest/gtest.h>

namespace StatisticsUploadProgramTesting {

using namespace Zorv;
using namespace Zorv::Testing;
using Statistics::ServiceStatisticsManager;

QString const Upload = "FakeOperatorServer: POST /TRELKA/PushReport/";

qint64 storedNow = 0;

qint64 StoredNow()
{
    return storedNow;
}

// A period of three days ago, so over whatever the time of day, with one
// failed scanning, as a stopped service left it; its start date.
QString StoreEndedPeriod()
{
    storedNow = System::DateTime::Now().GetSeconds() - 3 * 86400;
    System::DateTime::SetNowSource(&StoredNow);
    QDir().mkpath(ServiceStatisticsManager::GetStatDir());
    ServiceStatisticsManager manager;
    manager.DeserializeRawStatistics();
    manager.ProcessScanningFailed("modem");
    manager.SerializeRawStatistics();
    System::DateTime::SetNowSource(nullptr);
    return manager.GetPeriodStart().FormatIsoDate(true);
}

// Runs the service program while it waits for what it expects, then stops it with SIGTERM.
void RunServiceWhile(std::function<bool()> const& awaitDone)
{
    QProcess service;
    service.setProcessChannelMode(QProcess::ForwardedChannels);
    service.start(GetBuildBinaryDirectory() + "/VelantaInternetService", QStringList());
    ASSERT_TRUE(service.waitForStarted(60000));
    EXPECT_TRUE(awaitDone());
    ::kill(static_cast<pid_t>(service.processId()), SIGTERM);
    ASSERT_TRUE(service.waitForFinished(120000));
    EXPECT_EQ(service.exitCode(), 0);
}

TEST(StatisticsUploadProgramTest, TheEndedPeriodsReportIsKeptOnAServerErrorAndDeliveredAtTheNextStart)
{
    TestRoot root;
    ServiceSettings::InitializeSettings();
    System::Settings::SetGlobalBoolean("LogEnabled", true);
    ASSERT_TRUE(QDir().mkpath(root.GetPath() + "/bin"));
    ASSERT_TRUE(QFile::copy(GetBuildBinaryDirectory() + "/FakeSystemctl", root.GetPath() + "/bin/systemctl"));
    System::Settings::SetGlobalString("TrustedServerCertificateFile", VELANTA_TRUSTED_CERTIFICATE_FILE);
    QString const date = StoreEndedPeriod();
    QString const file = ServiceStatisticsManager::GetStatDir() + "/" + date + ".tsr";
    {
        OperatorServerProcess failing({"--statistics-answer", "500"});
        ASSERT_FALSE(failing.GetUrl().isEmpty()) << qPrintable(failing.GetStandardError());
        System::Settings::SetGlobalString("StatisticsServerUrl", failing.GetUrl());
        // The service's own line, not the server's: the failure is counted when it is written.
        QString const log = root.GetPath() + "/var/log/velanta/VelantaInternetService.log";
        QString const sent = "Sending report from file '" + file + "'";
        RunServiceWhile([&] { return RunUntil([&] { return ReadTestFile(log).contains(sent.toUtf8()); }); });
    }
    EXPECT_TRUE(QFile::exists(file));
    ServiceStatisticsManager stopped;
    stopped.DeserializeRawStatistics();
    EXPECT_EQ(stopped.GetRawStatistics().FailedStatisticsSendingsCount, 1);

    QString const reports = root.GetPath() + "/reports";
    OperatorServerProcess server({"--statistics-folder", reports});
    System::Settings::SetGlobalString("StatisticsServerUrl", server.GetUrl());
    RunServiceWhile([&] { return RunUntil([&] { return !QFile::exists(file); }); });
    server.WaitUntil([&] { return !server.GetLines(Upload).isEmpty(); });
    // The server refuses a report whose headers or checksum are wrong.
    EXPECT_EQ(server.GetLines("FakeOperatorServer: report refused").size(), 0);
    QFile report(reports + "/report-1.xml");
    ASSERT_TRUE(report.open(QIODevice::ReadOnly));
    EXPECT_EQ(report.permissions() & (QFile::ReadOther | QFile::ReadGroup), 0);
    QDomDocument document;
    ASSERT_TRUE(document.setContent(report.readAll()));
    QDomElement const top = document.documentElement();
    EXPECT_EQ(top.firstChildElement("ReportDate").text(), date);
    EXPECT_EQ(top.firstChildElement("Devices").firstChildElement("Device").firstChildElement("FailedScanningsCount").text(),
              "1");
}

} // namespace StatisticsUploadProgramTesting
