#include "tests/Service/Statistics/StatisticsFixture.h"

#include "Basis/Communication/ProtocolMessage.h"
#include "Basis/System/Version.h"
#include "Service/Statistics/StatisticsChecksum.h"
#include "tests/support/ForkedChild.h"

#include <QFile>
#include <QtEndian>
#include <csignal>
#include <sys/stat.h>

namespace StatisticsTesting {

namespace {

using Statistics::StatisticsChecksum;

QByteArray ReadFile(QString const& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void WriteFile(QString const& path, QByteArray const& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

// The payload behind a checksum that fits it.
QByteArray Checksummed(QByteArray const& payload)
{
    uchar checksum[4];
    qToLittleEndian<quint32>(StatisticsChecksum::Compute(payload), checksum);
    return QByteArray(reinterpret_cast<char const*>(checksum), 4) + payload;
}

class RawStatisticsFileTest : public StatisticsFixture
{
protected:
    // A period with a record of every kind: a user, device counters, a
    // network entry, a discarding and a main stay with pings, samples and histograms.
    void Fill(ServiceStatisticsManager& manager)
    {
        Statistics::AgentRawStatistics agent;
        agent.UserInstallationId = "install";
        agent.CurrentLanguage = "en";
        manager.UpdateUserStatistics("1000", agent);
        manager.ProcessScanningSucceeded("modem");
        manager.ProcessConnectionFailed("modem", "0A:0B:0C:0D:0E:0F", "timeout", Network::NETWORK_TECHNOLOGY_Lte);
        NetworkStatistics link = Link();
        link.signalStrength = -70;
        link.signalQuality = 15;
        link.referenceSignalStrength = -95;
        link.referenceSignalQuality = -8.5;
        link.transmitPower = 12.25;
        link.currentIncomingSpeed = 3.5;
        link.currentOutgoingSpeed = 0.75;
        manager.AddMainDeviceServiceMeterDiscarding("modem", link, System::DateTime::Now(), System::TimeSpan(42));
        pinger_.Script({20, 30});
        manager.UpdateMainDeviceConnectionInfoConnected("modem", link);
        ASSERT_TRUE(Testing::RunUntil([&] { return pinger_.GetPauses() == 5; }));
        for (int second = 1; second <= 3; ++second)
        {
            Later(1);
            manager.UpdateMainDeviceConnectionInfoConnected("modem", link);
        }
    }

    static QString Path() { return ServiceStatisticsManager::GetRawStatisticsPath(); }
};

} // namespace

TEST_F(RawStatisticsFileTest, ChecksumOfAHandWorkedVector)
{
    // Seed 0x5A17C3E9; bytes 3 (mod 7) and 5 (mod 11) enter signed, the others inverted:
    // FE ^ (7F << 1) ^ 0 ^ (FFFFFF80 << 3) ^ (EF << 4) ^ (FFFFFFF0 << 5) = 0xCF0.
    QByteArray const bytes("\x01\x80\xFF\x80\x10\xF0", 6);
    EXPECT_EQ(StatisticsChecksum::Compute(bytes), 0x5A17CF19u);
    EXPECT_EQ(StatisticsChecksum::Compute(QByteArray()), 0x5A17C3E9u);
}

TEST_F(RawStatisticsFileTest, FileIsSecretAndBeginsWithChecksumAndVersion)
{
    Started().Stop();
    QByteArray const bytes = ReadFile(Path());
    ASSERT_GT(bytes.size(), 20);
    struct stat status;
    ASSERT_EQ(stat(QFile::encodeName(Path()).constData(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0600u);
    EXPECT_EQ(bytes.mid(4, 16), QByteArray("\x02\0\0\0\x03\0\0\0\x05\0\0\0\xCE\x19\0\0", 16));
    EXPECT_EQ(qFromLittleEndian<quint32>(reinterpret_cast<uchar const*>(bytes.constData())),
              StatisticsChecksum::Compute(bytes.mid(4)));
}

TEST_F(RawStatisticsFileTest, ARestartRestoresThePeriodBitForBit)
{
    Fill(Started());
    manager_->Stop();
    QByteArray const written = ReadFile(Path());
    ServiceRawStatistics const before = manager_->GetRawStatistics();
    ASSERT_EQ(before.Devices.value("modem").BaseStations.value("0A:0B:0C:0D:0E:0F").Entries.size(), 1);

    Later(60);
    int const logMark = log_.ReadAll().size();
    ServiceStatisticsManager& restarted = Started();
    EXPECT_EQ(restarted.GetRawStatistics().Devices.value("modem").BaseStations.value("0A:0B:0C:0D:0E:0F").Entries,
              before.Devices.value("modem").BaseStations.value("0A:0B:0C:0D:0E:0F").Entries);
    restarted.Stop();
    EXPECT_EQ(ReadFile(Path()), written);
    EXPECT_FALSE(log_.ReadAll().mid(logMark).contains("Incorrect raw statistics file"));
}

TEST_F(RawStatisticsFileTest, DamagedFilesAreKeptAsideAndANewPeriodBegins)
{
    Fill(Started());
    manager_->Stop();
    QByteArray const good = ReadFile(Path());
    QByteArray const payload = good.mid(4);

    Communication::ProtocolMessage older;
    older << System::Version(2, 3, 5, 6605);
    QByteArray foreign = payload;
    foreign.replace(0, 16, QByteArray(older.GetBuffer(), older.GetBufferLen()));
    QByteArray changed = good;
    changed[4] = char(changed[4] ^ 0x01);
    // The user map's count claims far more users than there are bytes.
    QByteArray beyond = payload;
    beyond.replace(24, 4, QByteArray("\xFF\xFF\xFF\x7F", 4));
    // A period start before the smallest time.
    QByteArray early = payload;
    early.replace(16, 4, QByteArray("\x10\0\0\0", 4));

    struct Case
    {
        char const* name;
        QByteArray bytes;
        char const* level;
    };
    Case const cases[] = {
        {"Empty", QByteArray(), "ERROR"},
        {"FourBytes", good.left(4), "ERROR"},
        {"OneByteChanged", changed, "ERROR"},
        {"CutShort", good.left(good.size() - 3), "ERROR"},
        {"ForeignVersion", Checksummed(foreign), "WARN"},
        {"TruncatedPayload", Checksummed(payload.left(payload.size() - 3)), "WARN"},
        {"CountBeyondTheBytes", Checksummed(beyond), "WARN"},
        {"TimeTooEarly", Checksummed(early), "WARN"},
    };
    for (Case const& c : cases)
    {
        SCOPED_TRACE(c.name);
        QFile::remove(Path() + ".bad");
        WriteFile(Path(), c.bytes);
        int const logMark = log_.ReadAll().size();
        ServiceStatisticsManager& manager = Started();
        QString const lines = log_.ReadAll().mid(logMark);
        EXPECT_TRUE(lines.contains(QRegExp(QString(c.level) + " *Incorrect raw statistics file"))) << qPrintable(lines);
        EXPECT_EQ(ReadFile(Path() + ".bad"), c.bytes);
        EXPECT_TRUE(manager.GetRawStatistics().Devices.isEmpty());
        EXPECT_TRUE(manager.GetRawStatistics().Users.isEmpty());
        EXPECT_LE(manager.GetPeriodStart(), System::DateTime::Now());
        EXPECT_GT(manager.GetPeriodEnd(), System::DateTime::Now());
        manager.Stop();
    }
}

TEST_F(RawStatisticsFileTest, AFirstStartHasNoFileToKeepAsideAndNoError)
{
    ServiceStatisticsManager& manager = Started();
    EXPECT_FALSE(log_.ReadAll().contains("Incorrect raw statistics file")) << qPrintable(log_.ReadAll());
    EXPECT_FALSE(log_.ReadAll().contains("ERROR")) << qPrintable(log_.ReadAll());
    EXPECT_FALSE(QFile::exists(Path() + ".bad"));
    EXPECT_GT(manager.GetPeriodEnd(), System::DateTime::Now());
}

TEST_F(RawStatisticsFileTest, AKilledWriterLeavesTheOldPeriodOrTheNew)
{
    Started().Stop();
    for (int flushes = 1; flushes <= 8; ++flushes)
    {
        SCOPED_TRACE(flushes);
        Testing::ForkedChild writer([](Testing::ChildChannel& channel) {
            ServiceStatisticsManager manager;
            manager.DeserializeRawStatistics();
            for (int round = 0;; ++round)
            {
                // Every flush a different size, so that a torn write could not pass as whole.
                for (int user = 0; user <= round % 50; ++user)
                    manager.UpdateUserStatistics(QString::number(round * 100 + user), {});
                manager.SerializeRawStatistics();
                channel.Send('f');
            }
            return 0;
        });
        for (int received = 0; received < flushes; ++received)
            ASSERT_EQ(writer.GetChannel().Receive(), 'f');
        kill(writer.GetPid(), SIGKILL);
        EXPECT_EQ(writer.Wait(), -SIGKILL);
        int const logMark = log_.ReadAll().size();
        ServiceStatisticsManager reader;
        reader.DeserializeRawStatistics();
        EXPECT_FALSE(log_.ReadAll().mid(logMark).contains("Incorrect raw statistics file"));
        EXPECT_GE(reader.GetRawStatistics().Users.size(), flushes);
    }
}

} // namespace StatisticsTesting
