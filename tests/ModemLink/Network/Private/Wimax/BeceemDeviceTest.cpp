// The Beceem device's network search, connection time, network id and stray
// supplicant over the fake library.
#include "Basis/System/DateTime.h"
#include "tests/ModemLink/Network/Private/Wimax/WimaxFixture.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QVector>
#include <cmath>
#include <limits>

using namespace Zorv;
using namespace Zorv::Network;
using namespace Zorv::Testing;

namespace {

using BeceemSearchTest = WimaxFixture;
using BeceemDeviceTest = WimaxFixture;

constexpr int RECORD_SIZE = 280;

struct Nsp
{
    QString name;
    uint32_t id;
    unsigned char rssi;
    unsigned char cinr;
};

// One search record as the library lays it out; its size field may lie.
QByteArray NspRecord(Nsp const& nsp, uint64_t size = RECORD_SIZE)
{
    QByteArray record(RECORD_SIZE, '\0');
    std::memcpy(record.data(), &size, sizeof size);
    std::u16string const name = nsp.name.toStdU16String();
    std::memcpy(record.data() + 8, name.data(), qMin<size_t>(name.size(), 130) * sizeof(char16_t));
    std::memcpy(record.data() + 268, &nsp.id, sizeof nsp.id);
    record[276] = static_cast<char>(nsp.rssi);
    record[277] = static_cast<char>(nsp.cinr);
    return record;
}

QByteArray List(QVector<Nsp> const& records)
{
    QByteArray list;
    for (Nsp const& nsp : records)
        list += NspRecord(nsp);
    return list;
}

// RSSI byte 60 is -63 dBm, CINR byte 30 is 20 dB.
Nsp Good(QString const& name, uint32_t id)
{
    return Nsp{name, id, 60, 30};
}

TEST_F(BeceemSearchTest, TheSearchTakesAPreferredProviderAtOnceAndAnyOtherOnlyAtTheEnd)
{
    QString const scannedB =
        QString("scanned B 20 -63 %1").arg(Device::CalculateSignalQualityPercentBySignalQuality(20));
    struct Case
    {
        char const* name;
        QSet<int> preferred;
        QSet<int> ignored;
        QVector<Nsp> records;
        uint32_t progress;
        QStringList events;
    } const cases[] = {
        {"preferred at 40", {7}, {}, {Good("A", 5), Good("B", 7)}, 40, {scannedB}},
        {"nothing preferred at 40", {}, {}, {Good("A", 5), Good("B", 7)}, 40, {}},
        {"first not ignored at 100", {}, {5}, {Good("A", 5), Good("B", 7)}, 100, {scannedB}},
        {"all ignored at 100", {}, {5, 7}, {Good("A", 5), Good("B", 7)}, 100, {"scan failed"}},
        {"empty at 100", {}, {}, {}, 100, {"scan failed"}},
        {"both values 0", {}, {}, {Nsp{"A", 5, 123, 10}}, 100, {}},
    };
    StartWithCard();
    for (Case const& test : cases)
    {
        device->SetPreferredWimaxNetworkIds(test.preferred);
        device->SetIgnoredWimaxNetworkIds(test.ignored);
        TakeEvents();
        ASSERT_TRUE(ReportSearch(1, List(test.records), test.progress)) << test.name;
        EXPECT_EQ(TakeEvents(), test.events) << test.name;
    }
    QString const text = log.ReadAll();
    EXPECT_TRUE(
        text.contains("BeceemDevice::NetworkSearchRoutine(deviceIndex = 1, listSize = 560, searchProgress = 40)"));
    EXPECT_TRUE(text.contains("ERROR BeceemDevice: RSSI and CINR are 0. Skipping the scan response"));
    EXPECT_TRUE(WaitForLogLine("BeceemDevice::BlinkInvoker_SetState(state = BLINK_INVOKER_STATE_NoNetwork)"));
}

TEST_F(BeceemSearchTest, ASignalBelowTheModelsThresholdsFailsTheSearch)
{
    qualityThreshold = 21;
    StartWithCard();
    TakeEvents();
    ASSERT_TRUE(ReportSearch(1, List({Good("A", 5)}), 100));
    EXPECT_EQ(TakeEvents(), QStringList({"scan failed"}));
}

TEST_F(BeceemSearchTest, ReportsForAnotherCardOrDuringAConnectionAreIgnored)
{
    StartWithCard();
    TakeEvents();
    ASSERT_TRUE(ReportSearch(2, List({Good("A", 5)}), 100));
    ASSERT_TRUE(ReportStatus(1, CONNECTING, 0, 0));
    ASSERT_TRUE(WaitForEvent("Connecting"));
    ASSERT_TRUE(ReportSearch(1, List({Good("A", 5)}), 100));
    EXPECT_EQ(TakeEvents(), QStringList());
    EXPECT_FALSE(log.ReadAll().contains("NetworkSearchRoutine("));
}

TEST_F(BeceemSearchTest, AMalformedRecordEndsTheWalkWithoutReadingPastTheList)
{
    StartWithCard();
    QByteArray const zeroSized = NspRecord(Good("A", 5), 0) + NspRecord(Good("B", 7));
    QByteArray const tooShort = NspRecord(Good("A", 5), 16) + NspRecord(Good("B", 7));
    QByteArray const runsPast = NspRecord(Good("A", 5)) + NspRecord(Good("B", 7), RECORD_SIZE + 1);
    QByteArray const truncated = NspRecord(Good("A", 5)).left(100);
    QByteArray const shorterThanASize("\x01\x02\x03", 3);
    struct Case
    {
        char const* name;
        QByteArray list;
        QStringList events;
    } const cases[] = {
        {"size 0", zeroSized, {"scan failed"}},
        {"size below the fields", tooShort, {"scan failed"}},
        {"second runs past the list", runsPast, {"scanned A 20 -63 47"}},
        {"list cut inside a record", truncated, {"scan failed"}},
        {"list shorter than a size", shorterThanASize, {"scan failed"}},
    };
    for (Case const& test : cases)
    {
        TakeEvents();
        ASSERT_TRUE(ReportSearch(1, test.list, 100)) << test.name;
        EXPECT_EQ(TakeEvents(), test.events) << test.name;
    }
    EXPECT_EQ(log.ReadAll().count("the rest of the list is skipped"), 5);
}

TEST_F(BeceemSearchTest, ANameFillingItsFieldEndsWithTheField)
{
    StartWithCard();
    TakeEvents();
    QString const longName(200, 'n');
    ASSERT_TRUE(ReportSearch(1, List({Good(longName, 5)}), 100));
    EXPECT_EQ(TakeEvents(), QStringList({QString("scanned %1 20 -63 47").arg(QString(130, 'n'))}));
}

TEST_F(BeceemSearchTest, ScanningAsksTheCardUnlessItsRadioIsOff)
{
    StartWithCard();
    device->StartScanning();
    EXPECT_EQ(Calls("CmdNetworkSearch"), 1);
    EXPECT_EQ(LastDeviceIndex("CmdNetworkSearch"), 1);
    ASSERT_TRUE(ReportStatus(1, 3));
    FlushDeviceQueue();
    device->StartScanning();
    EXPECT_EQ(Calls("CmdNetworkSearch"), 1);
    int thresholds[2] = {};
    Control<void (*)(int*, int*)>("FakeWimax_GetSearchThreshold")(&thresholds[0], &thresholds[1]);
    EXPECT_EQ(thresholds[0], -92);
    EXPECT_EQ(thresholds[1], 3);
}

qint64 FixedNow()
{
    return 1800000000;
}

TEST_F(BeceemDeviceTest, TheConnectedTimeIsNowLessTheSecondsTheCardReports)
{
    StartWithCard();
    System::DateTime::SetNowSource(&FixedNow);
    auto const setSeconds = Control<void (*)(double)>("FakeWimax_SetConnectionTime");
    struct Case
    {
        double seconds;
        int result;
        qint64 expected;
    } const cases[] = {
        {100.7, 1, FixedNow() - 100},
        {0, 1, FixedNow()},
        {100, 2, FixedNow()},
        {-5, 1, FixedNow()},
        {3e9, 1, FixedNow()},
        {std::nan(""), 1, FixedNow()},
    };
    for (Case const& test : cases)
    {
        setSeconds(test.seconds);
        SetResult("GetConnectionTime", test.result);
        EXPECT_EQ(device->GetConnectedTime().GetSeconds(), test.expected) << test.seconds;
    }
    System::DateTime::SetNowSource(nullptr);
}

TEST_F(BeceemDeviceTest, TheNetworkIdIsTheProviderPartOfTheBaseStationId)
{
    StartWithCard();
    unsigned char const station[6] = {0x00, 0x12, 0x34, 0x56, 0x78, 0x9a};
    Control<void (*)(uint64_t, unsigned char, unsigned char, unsigned char, unsigned char const*)>(
        "FakeWimax_SetLinkStatus")(2600000000ULL, 60, 30, 100, station);
    std::u16string const name = u"Velanta WiMAX";
    Control<void (*)(char16_t const*, int, uint32_t)>("FakeWimax_SetConnectedNsp")(name.data(), name.size(), 77);
    NetworkStatistics statistics;
    device->UpdateNetworkStatisticsNetworkName(statistics);
    EXPECT_EQ(statistics.networkName, "Velanta WiMAX");
    EXPECT_EQ(statistics.networkId, 4660u);
}

TEST_F(BeceemDeviceTest, OnlyAProcessRunningTheSupplicantFileItselfIsKilled)
{
    Install();
    QString const other = System::RuntimePaths::GetRoot() + "/other/eap_supplicant";
    ASSERT_TRUE(QDir().mkpath(System::RuntimePaths::GetRoot() + "/other"));
    ASSERT_TRUE(QFile::copy("/bin/sleep", Device::GetSupplicantPath()));
    ASSERT_TRUE(QFile::copy("/bin/sleep", other));
    QProcess stray;
    QProcess namesake;
    stray.start(Device::GetSupplicantPath(), {"600"});
    namesake.start(other, {"600"});
    ASSERT_TRUE(stray.waitForStarted(60000));
    ASSERT_TRUE(namesake.waitForStarted(60000));
    qint64 const strayId = stray.processId();
    Register();
    ASSERT_TRUE(device->IsInitialized());
    ASSERT_TRUE(stray.waitForFinished(60000));
    EXPECT_EQ(stray.exitStatus(), QProcess::CrashExit);
    EXPECT_EQ(namesake.state(), QProcess::Running);
    namesake.kill();
    namesake.waitForFinished(60000);
    EXPECT_TRUE(log.ReadAll().contains(QString("killing the stray EAP supplicant, process %1").arg(strayId)));
}

TEST_F(BeceemDeviceTest, TheDeviceDescribesItself)
{
    StartWithCard();
    EXPECT_EQ(device->GetKind(), DEVICE_KIND_Beceem);
    EXPECT_EQ(device->GetDeviceName(), "Pexa Tandry");
    EXPECT_TRUE(device->IsLedSupported());
    EXPECT_TRUE(device->IsThresholdLimitationSupported());
    EXPECT_TRUE(device->IsReadyToConnectSupported());
    EXPECT_TRUE(device->IsManualScanSupported());
    EXPECT_FALSE(device->CanManageWifi());
    EXPECT_EQ(Device::CreateInstance(&manager, "x", "y"), device);
}

} // namespace
