#include "tests/Service/ConnectionControlFixture.h"

#include "Basis/System/RegistryUtils.h"
#include "Basis/System/RuntimePaths.h"
#include "Basis/System/Settings.h"
#include "Service/Update/UpdatesManager.h"
#include "tests/support/TestFiles.h"
#include "tests/support/TimeZone.h"

#include <QFile>
#include <sys/stat.h>
#include <unistd.h>

namespace ConnectionControlTesting {

namespace {

// A fixed offset from UTC, known without a time-zone database.
char const* const TrafficZone = "EET-2";

class TrafficCountersTest : public ConnectionControlFixture
{
protected:
    // One statistics update at the given local time.
    void UpdateAt(qint64 seconds)
    {
        clockSeconds = seconds;
        clockTicks += 1000;
        OnQueue(&MainService::Invoker_UpdateNetworkStatistics);
    }

    static qint64 Local(int year, int month, int day, int hour, int minute, int second)
    {
        return System::DateTime(true, year, month, day, hour, minute, second).GetSeconds();
    }

    // The main link's stored received totals: today, this month, this year.
    static QList<qint64> StoredReceived()
    {
        return {ServiceSettings::GetTotalBytesReceivedToday(), ServiceSettings::GetTotalBytesReceivedThisMonth(),
                ServiceSettings::GetTotalBytesReceivedThisYear()};
    }

    Testing::TimeZone zone_{TrafficZone};
};

} // namespace

TEST_F(TrafficCountersTest, TotalsRollOverAtLocalMidnightMonthAndYear)
{
    struct Case
    {
        char const* name;
        int year, month, day;
        bool monthEnds, yearEnds;
    };
    Case const cases[] = {
        {"Midnight", 2026, 6, 14, false, false},
        {"MonthEnd", 2026, 6, 30, true, false},
        {"NewYearsEve", 2026, 12, 31, true, true},
    };
    Start();
    AdoptModem(Network::DEVICE_STATE_Connected);
    for (Case const& c : cases)
    {
        SCOPED_TRACE(c.name);
        qint64 const lastMinute = Local(c.year, c.month, c.day, 23, 59, 0);
        UpdateAt(lastMinute);
        QList<qint64> const before = StoredReceived();
        modem_->bytesReceived += 100;
        UpdateAt(lastMinute + 1);
        modem_->bytesReceived += 7;
        UpdateAt(lastMinute + 120);
        // The traffic of the first update of the new day counts into it.
        EXPECT_EQ(StoredReceived(), (QList<qint64>{7, c.monthEnds ? 7 : before[1] + 107,
                                                   c.yearEnds ? 7 : before[2] + 107}));
    }
}

TEST_F(TrafficCountersTest, AStartOnALaterDayResetsTheStoredTodayTotals)
{
    ServiceSettings::InitializeSettings();
    ServiceSettings::SetTrafficLastUpdateTime(System::DateTime(Local(2026, 3, 30, 12, 0, 0)));
    ServiceSettings::SetTotalBytesReceivedToday(500);
    ServiceSettings::SetTotalBytesReceivedThisMonth(600);
    ServiceSettings::SetTotalBytesReceivedThisYear(700);
    ServiceSettings::SetWifiTotalBytesReceivedToday(50);
    clockSeconds = Local(2026, 3, 31, 8, 0, 0);
    Start();
    UpdateAt(Local(2026, 3, 31, 8, 0, 1));
    EXPECT_EQ(StoredReceived(), (QList<qint64>{0, 600, 700}));
    EXPECT_EQ(ServiceSettings::GetWifiTotalBytesReceivedToday(), 0);
    EXPECT_EQ(ServiceSettings::GetTrafficLastUpdateTime(), System::DateTime(Local(2026, 3, 31, 8, 0, 1)));
}

TEST_F(TrafficCountersTest, TotalsAreWrittenBackAfterWholeSecondsOfTheFlushInterval)
{
    Start();
    System::Settings::SetGlobalDword("RawStatisticsFlushInterval", 1999);
    AdoptModem(Network::DEVICE_STATE_Connected);
    qint64 const start = Local(2026, 5, 5, 10, 0, 0);
    UpdateAt(start);
    qint64 const stored = ServiceSettings::GetTotalBytesReceivedToday();
    modem_->bytesReceived += 300;
    UpdateAt(start + 1);
    EXPECT_EQ(ServiceSettings::GetTotalBytesReceivedToday(), stored);
    UpdateAt(start + 2);
    EXPECT_EQ(ServiceSettings::GetTotalBytesReceivedToday(), stored + 300);
}

// A link that counts nothing leaves the settings file alone, interval after
// interval and at the stop: the stored time stays the one of the counts.
TEST_F(TrafficCountersTest, CountersThatDidNotChangeAreNotWrittenAgain)
{
    qint64 const start = Local(2026, 5, 5, 10, 0, 0);
    Start();
    AdoptModem(Network::DEVICE_STATE_Connected);
    // The agent's arrival and the connect each posted an update check, whose
    // record rewrites the same file: both have ended, and the next one falls
    // due past the hours the clock goes through.
    Update::UpdatesManager* const updates = ServiceFacade::GetUpdatesManager();
    updates->WaitForQueueDrained();
    ASSERT_EQ(updates->GetState(), Update::UpdatesManager::UPDATES_MANAGER_STATE_Idle);
    ServiceSettings::SetLastUpdateCheckTime(System::DateTime(start + 86400));
    UpdateAt(start);
    modem_->bytesReceived += 300;
    UpdateAt(start + 31);
    // A rewrite renames another file over this one, which unlinks it; its
    // inode number would not tell, as the file system gives it again.
    QFile written(System::RegistryUtils::GetGlobalFilePath(ServiceSettings::DOMAIN));
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    for (int minute = 1; minute <= 3; ++minute)
        UpdateAt(start + 31 + 60 * minute);
    agent_.reset();
    service_->StopOnOwnQueue();
    started_ = false;
    struct stat idle{};
    ASSERT_EQ(::fstat(written.handle(), &idle), 0);
    EXPECT_EQ(idle.st_nlink, 1u);
    EXPECT_EQ(ServiceSettings::GetTrafficLastUpdateTime(), System::DateTime(start + 31));
}

TEST_F(TrafficCountersTest, TrafficCountedBeforeAReplugOrAStopIsKept)
{
    Start();
    qint64 const start = Local(2026, 5, 5, 10, 0, 0);
    AdoptModem(Network::DEVICE_STATE_Connected);
    UpdateAt(start);
    qint64 const stored = ServiceSettings::GetTotalBytesReceivedToday();
    modem_->bytesReceived += 400;
    UpdateAt(start + 1);
    modem_->Report(Network::DEVICE_STATE_Absent);
    Settle();
    EXPECT_EQ(ServiceSettings::GetTotalBytesReceivedToday(), stored + 400);

    AdoptModem(Network::DEVICE_STATE_Connected);
    UpdateAt(start + 2);
    modem_->bytesReceived += 50;
    UpdateAt(start + 3);
    agent_.reset();
    service_->StopOnOwnQueue();
    started_ = false;
    EXPECT_EQ(ServiceSettings::GetTotalBytesReceivedToday(), stored + 450);
}

TEST_F(TrafficCountersTest, NothingIsSentWhileEveryLinkIsAbsentOnTheSameDay)
{
    Start();
    qint64 const start = Local(2026, 5, 5, 10, 0, 0);
    UpdateAt(start);
    EXPECT_EQ(CallsOf([&] { UpdateAt(start + 1); }), QStringList());
    AdoptModem(Network::DEVICE_STATE_Ready);
    EXPECT_EQ(Briefs(CallsOf([&] { UpdateAt(start + 2); })),
              (QStringList{"SetNetworkStatisticsMain", "SetNetworkStatisticsWifi", "SetNetworkStatisticsFixed"}));
}

TEST_F(TrafficCountersTest, TheDeviceStatusLogHasOneLineOfFourteenFieldsPerUpdate)
{
    Start();
    System::Settings::SetGlobalBoolean("DeviceStatusLogEnabled", true);
    AdoptModem(Network::DEVICE_STATE_Connected);
    QString const path = System::RuntimePaths::GetGlobalLogsDirectory() + "/DeviceStatus.csv";
    QFile::remove(path);
    qint64 const start = Local(2026, 5, 5, 10, 0, 0);
    UpdateAt(start);
    modem_->transmitPower = 0.1234567;
    UpdateAt(start + 1);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QStringList const lines = QString::fromUtf8(file.readAll()).split('\n');
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[2], "");
    QStringList const first = lines[0].split(';');
    ASSERT_EQ(first.size(), 14);
    EXPECT_TRUE(first[0].startsWith("2026-05-05T10:00:00")) << qPrintable(first[0]);
    // The service meter's estimate for quality 20 with the built-in tables: 17229793 x 0.2 x 0.916, level 4.
    EXPECT_EQ(first.mid(2),
              (QStringList{"BS-1", "20", "-70", "44", "0", "0", "0", "0", "3156498", "4", "False", "0"}));
    EXPECT_EQ(lines[1].split(';').value(5), "0.123457");
    // Without a signal to read there is no line.
    AdoptModem(Network::DEVICE_STATE_Absent);
    UpdateAt(start + 2);
    file.seek(0);
    EXPECT_EQ(QString::fromUtf8(file.readAll()).count('\n'), 2);
}

// The device id in each line is built from the IMSI: the file is its owner's
// only whatever the umask, never written through a link, and kept under
// 1 MiB by cutting its oldest lines.
TEST_F(TrafficCountersTest, TheDeviceStatusLogIsItsOwnersOnlyAndKeptUnderItsCap)
{
    Start();
    System::Settings::SetGlobalBoolean("DeviceStatusLogEnabled", true);
    AdoptModem(Network::DEVICE_STATE_Connected);
    QString const path = System::RuntimePaths::GetGlobalLogsDirectory() + "/DeviceStatus.csv";
    // 65535 lines of 16 bytes: 16 bytes short of the cap, open to all as an
    // earlier version made it.
    QByteArray old;
    for (int line = 0; line < 65535; ++line)
        old += "old line " + QByteArray::number(line).rightJustified(6, '0') + "\n";
    ASSERT_TRUE(Testing::WriteTestFile(path, old));
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0644), 0);
    qint64 const start = Local(2026, 5, 5, 10, 0, 0);
    mode_t const savedMask = ::umask(0);
    UpdateAt(start);
    ::umask(savedMask);

    EXPECT_EQ(Testing::ModeOf(path), 0600u);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QByteArray const content = file.readAll();
    EXPECT_LE(content.size(), 1024 * 1024);
    // The newest 70 % of the cap stays, from its first whole line on.
    EXPECT_TRUE(content.startsWith("old line 019661\n")) << content.left(20).toStdString();
    QList<QByteArray> const lines = content.split('\n');
    ASSERT_GE(lines.size(), 3);
    EXPECT_EQ(lines[lines.size() - 3], "old line 065534");
    EXPECT_EQ(lines[lines.size() - 2].split(';').size(), 14);

    QString const victim = System::RuntimePaths::GetRoot() + "/victim";
    ASSERT_TRUE(Testing::WriteTestFile(victim, "precious\n"));
    ASSERT_TRUE(QFile::remove(path));
    ASSERT_EQ(::symlink(QFile::encodeName(victim).constData(), QFile::encodeName(path).constData()), 0);
    UpdateAt(start + 1);
    EXPECT_EQ(Testing::ReadTestFile(victim), "precious\n");
}

} // namespace ConnectionControlTesting
