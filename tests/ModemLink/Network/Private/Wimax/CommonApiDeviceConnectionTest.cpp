// Connecting, the status notices, the address and the statistics of the WiMAX
// Common-API device over the fake library.
#include "Basis/Network/NetworkInterfaceFiles.h"
#include "Basis/System/Version.h"
#include "tests/ModemLink/Network/Private/Wimax/WimaxFixture.h"
#include "tests/support/AssertRecorder.h"

#include <QDir>
#include <QFile>
#include <future>
#include <limits>

using namespace Zorv;
using namespace Zorv::Network;
using namespace Zorv::Testing;

namespace {

using WimaxConnectionTest = WimaxFixture;

constexpr int SCANNING = 5;
constexpr int FAILED = 2;
constexpr int DEVICE_MISSING = 10;
constexpr int CONNECTION_FAILURE = 1;

QString LastNspName(WimaxFixture& fixture)
{
    char name[600] = {};
    fixture.Control<void (*)(char*, int)>("FakeWimax_GetLastNspName")(name, sizeof name);
    return QString::fromLatin1(name);
}

TEST_F(WimaxConnectionTest, NoConnectIsMadeWhileALinkIsUpOrComing)
{
    StartWithCard(DATA_CONNECTED);
    ASSERT_EQ(device->GetDeviceState(), DEVICE_STATE_ObtainingIp);
    device->StartConnecting("Velanta");
    EXPECT_EQ(Calls("CmdConnectToNetwork"), 0);
}

TEST_F(WimaxConnectionTest, AFailedConnectRaisesTheInitiatingPhaseAndKeepsTheState)
{
    StartWithCard();
    TakeEvents();
    SetResult("CmdConnectToNetwork", FAILED);
    device->StartConnecting("Velanta");
    EXPECT_EQ(LastNspName(*this), "Velanta");
    EXPECT_EQ(LastDeviceIndex("CmdConnectToNetwork"), 1);
    EXPECT_EQ(TakeEvents(), QStringList({"failed Initiating"}));
    EXPECT_EQ(device->GetDeviceState(), DEVICE_STATE_Ready);
}

TEST_F(WimaxConnectionTest, AMissingDeviceOnConnectDetachesTheCardAndListsAgain)
{
    StartWithCard();
    TakeEvents();
    int const listed = Calls("GetListDevice");
    SetResult("CmdConnectToNetwork", DEVICE_MISSING);
    device->StartConnecting("Velanta");
    // The manager may list once more when its choice of device changes.
    EXPECT_GE(Calls("GetListDevice"), listed + 1);
    EXPECT_EQ(Calls("WiMaxDeviceClose"), 1);
    EXPECT_EQ(TakeEvents(), QStringList({"Absent", "Ready"}));
}

TEST_F(WimaxConnectionTest, AFailedConnectionNamesThePhaseTheCardHadReached)
{
    StartWithCard();
    TakeEvents();
    ASSERT_TRUE(ReportConnection(1, CONNECTION_FAILURE));
    ASSERT_TRUE(ReportStatus(1, CONNECTING, 0, 2));
    ASSERT_TRUE(ReportConnection(1, CONNECTION_FAILURE));
    // Another card's notice is dropped.
    ASSERT_TRUE(ReportConnection(2, CONNECTION_FAILURE));
    EXPECT_EQ(TakeEvents(), QStringList({"failed Initiating", "Connecting", "failed Auth"}));
}

TEST_F(WimaxConnectionTest, AStatusWithAReasonRaisesTheFailureInsteadOfTheState)
{
    StartWithCard();
    ASSERT_TRUE(ReportStatus(1, CONNECTING, 0, 0));
    ASSERT_TRUE(WaitForEvent("Connecting"));
    ASSERT_TRUE(ReportStatus(1, READY, 8));
    EXPECT_EQ(TakeEvents(), QStringList({"failed DSx"}));
    EXPECT_EQ(device->GetDeviceState(), DEVICE_STATE_Ready);
}

TEST_F(WimaxConnectionTest, AScanningStatusDuringTheConnectChangesNothing)
{
    StartWithCard();
    TakeEvents();
    Control<void (*)(bool)>("FakeWimax_HoldConnect")(true);
    std::future<void> connecting = std::async(std::launch::async, [this]() { device->StartConnecting("Velanta"); });
    ASSERT_TRUE(Control<bool (*)(int)>("FakeWimax_WaitConnectEntered")(60000));
    ASSERT_TRUE(ReportStatus(1, SCANNING));
    FlushDeviceQueue();
    EXPECT_EQ(device->GetDeviceState(), DEVICE_STATE_Ready);
    Control<void (*)(bool)>("FakeWimax_HoldConnect")(false);
    connecting.get();
    EXPECT_EQ(TakeEvents(), QStringList());
    // Once the connect has returned the same status counts.
    ASSERT_TRUE(ReportStatus(1, SCANNING));
    EXPECT_EQ(TakeEvents(), QStringList({"Scanning"}));
}

TEST_F(WimaxConnectionTest, ALinkWithoutAUsableAddressWaitsForItAndConnectsWhenItComes)
{
    StartWithCard();
    ASSERT_TRUE(ReportStatus(1, DATA_CONNECTED));
    ASSERT_TRUE(WaitForEvent("ObtainingIp"));
    // The loopback interface stands for the card's: it carries the card's MAC address.
    QString const sysfs = System::RuntimePaths::GetRoot() + "/sys";
    ASSERT_TRUE(QDir().mkpath(sysfs + "/class/net/lo"));
    QFile address(sysfs + "/class/net/lo/address");
    ASSERT_TRUE(address.open(QIODevice::WriteOnly));
    address.write("00:1d:e1:01:02:03\n");
    address.close();
    NetworkInterfaceFiles::SetSysfsRoot(sysfs);
    SetDeviceStatus(DATA_CONNECTED, 7);
    manager.ProcessGlobalIpAddressChanged();
    NetworkInterfaceFiles::SetSysfsRoot(QString());
    ASSERT_TRUE(WaitForEvent("Connected"));
    ASSERT_TRUE(WaitForEvent("ip 127.0.0.1"));
    EXPECT_TRUE(log.ReadAll().contains("BeceemDevice: IP change notification received"));
}

TEST_F(WimaxConnectionTest, LinkReadingsOutsideTheCardsRangeKeepThePreviousValues)
{
    StartWithCard();
    unsigned char const station[6] = {0x00, 0x12, 0x34, 0x56, 0x78, 0x9a};
    unsigned char const noStation[6] = {};
    auto const setLink = Control<void (*)(uint64_t, unsigned char, unsigned char, unsigned char, unsigned char const*)>(
        "FakeWimax_SetLinkStatus");
    NetworkStatistics statistics;
    setLink(2600000000ULL, 60, 30, 100, station);
    device->UpdateNetworkStatisticsSignal(statistics);
    EXPECT_EQ(statistics.baseStationId, "00:12:34:56:78:9A");
    EXPECT_EQ(statistics.centerFrequency, 2600000);
    EXPECT_EQ(statistics.signalQuality, 20);
    EXPECT_EQ(statistics.signalStrength, -63);
    EXPECT_EQ(statistics.signalQualityPercent, Device::CalculateSignalQualityPercentBySignalQuality(20));
    EXPECT_DOUBLE_EQ(statistics.transmitPower, -34.0);

    // RSSI byte 100 is -23 dBm; transmit-power byte 255 is the top of the range.
    setLink(2600000000ULL, 100, 40, 255, station);
    device->UpdateNetworkStatisticsSignal(statistics);
    EXPECT_EQ(statistics.signalQuality, 20);
    EXPECT_EQ(statistics.signalStrength, -63);
    EXPECT_DOUBLE_EQ(statistics.transmitPower, 43.5);

    setLink(999, 60, 64, 100, noStation);
    device->UpdateNetworkStatisticsSignal(statistics);
    EXPECT_EQ(statistics.signalQuality, 20);
    EXPECT_EQ(statistics.baseStationId, "00:12:34:56:78:9A");
    EXPECT_EQ(statistics.centerFrequency, 2600000);
    QString const text = log.ReadAll();
    EXPECT_TRUE(text.contains("ERROR BeceemDevice: RSSI = -23 and CINR = 30. Skipping incorrect values"))
        << qPrintable(text);
    EXPECT_TRUE(text.contains("ERROR BeceemDevice: RSSI = -63 and CINR = 54. Skipping incorrect values"));
    EXPECT_TRUE(text.contains("ERROR BeceemDevice: baseStationId = 00:00:00:00:00:00. Skipping incorrect value"));
    EXPECT_TRUE(text.contains("ERROR BeceemDevice: centerFrequency = 0. Skipping incorrect value"));
    EXPECT_FALSE(text.contains("transmitPower ="));
}

TEST_F(WimaxConnectionTest, TrafficCountsFromTheTotalsAtConnection)
{
    StartWithCard();
    auto const setTotals = Control<void (*)(uint64_t, uint64_t)>("FakeWimax_SetStatistics");
    NetworkStatistics statistics;
    // The first reading of a fresh card: nothing to count, nothing wrong.
    device->UpdateNetworkStatisticsTraffic(statistics);
    EXPECT_EQ(statistics.trafficSampleIndex, 0);
    setTotals(1000, 500);
    ASSERT_TRUE(ReportConnection(1, 0));
    FlushDeviceQueue();
    statistics.UpdateTraffic(0, 0);
    setTotals(3000, 800);
    device->UpdateNetworkStatisticsTraffic(statistics);
    EXPECT_EQ(statistics.totalBytesReceivedToday, 2000);
    EXPECT_EQ(statistics.totalBytesSentToday, 300);
    setTotals(0, 0);
    device->UpdateNetworkStatisticsTraffic(statistics);
    EXPECT_EQ(statistics.totalBytesReceivedToday, 2000);
    QString const text = log.ReadAll();
    EXPECT_EQ(text.count("Incorrect zero values received from GetStatistics()"), 1);
    EXPECT_TRUE(text.contains("BeceemDevice: GetStatistics() returned WIMAX_API_RET_SUCCESS"));
}

TEST_F(WimaxConnectionTest, TheNetworkNameIsEmptyWhenTheCardCannotTellIt)
{
    StartWithCard();
    NetworkStatistics statistics;
    statistics.UpdateNetworkInfo("old", 9);
    SetResult("GetConnectedNSP", FAILED);
    SetResult("GetLinkStatus", FAILED);
    device->UpdateNetworkStatisticsNetworkName(statistics);
    EXPECT_EQ(statistics.networkName, QString());
    EXPECT_EQ(statistics.networkId, 0u);

    // A name that fills its field has no terminator: it ends with the field.
    SetResult("GetConnectedNSP", 1);
    std::u16string const name(300, u'v');
    Control<void (*)(char16_t const*, int, uint32_t)>("FakeWimax_SetConnectedNsp")(name.data(), 300, 77);
    device->UpdateNetworkStatisticsNetworkName(statistics);
    EXPECT_EQ(statistics.networkName, QString(258, 'v'));
    EXPECT_EQ(statistics.networkId, 77u);
}

TEST_F(WimaxConnectionTest, ConnectionModeIsWimaxWhileACardIsThere)
{
    StartWithCard();
    NetworkStatistics statistics;
    device->UpdateNetworkStatisticsConnectionMode(statistics);
    EXPECT_EQ(statistics.connectionMode, DEVICE_CONNECTION_MODE_Wimax);
    SetDeviceStatus(0, 7);
    ASSERT_TRUE(ReportStatus(1, 0));
    FlushDeviceQueue();
    device->UpdateNetworkStatisticsConnectionMode(statistics);
    EXPECT_EQ(statistics.connectionMode, DEVICE_CONNECTION_MODE_Unknown);
}

TEST_F(WimaxConnectionTest, DisconnectingIsRefusedOnlyByPermission)
{
    StartWithCard();
    EXPECT_TRUE(device->StartDisconnecting());
    SetResult("CmdDisconnectFromNetwork", 4);
    EXPECT_FALSE(device->StartDisconnecting());
    ASSERT_TRUE(WaitForEvent("PermissionDenied"));
    EXPECT_FALSE(device->StartDisconnecting());
    EXPECT_EQ(Calls("CmdDisconnectFromNetwork"), 2);
}

TEST_F(WimaxConnectionTest, DifferingVersionsAreLoggedByWhichIsNewer)
{
    StartWithCard();
    AssertRecorder asserts;
    device->CompareVersions(System::Version("5.2"), System::Version("5.3"), "driver");
    device->CompareVersions(System::Version("5.3"), System::Version("5.2"), "driver");
    device->CompareVersions(System::Version("5.2"), System::Version("5.2"), "driver");
    device->CompareVersions(QString("a1"), QString("a2"), "firmware");
    QString const text = log.ReadAll();
    EXPECT_TRUE(text.contains("ERROR BeceemDevice: driver versions are different. Installed: 5.2, expected: 5.3"));
    EXPECT_TRUE(text.contains("WARN  BeceemDevice: driver versions are different. Installed: 5.3, expected: 5.2"));
    EXPECT_TRUE(text.contains("ERROR BeceemDevice: firmware versions are different. Installed: a1, expected: a2"));
    ASSERT_EQ(asserts.GetReports().size(), 3);
    EXPECT_TRUE(asserts.GetReports().first().contains("Expression: actual"));
}

TEST(WimaxVersionTextTest, TheNameComesBeforeTheVersionWhenThereIsOne)
{
    WIMAX_API_DEVICE_VERSION version = {};
    std::u16string const number = u"1.2.3";
    std::copy(number.begin(), number.end(), version.version);
    EXPECT_EQ(Private::CommonApiDevice::ConstructDeviceVersionString(version), "1.2.3");
    version.name[0] = u'f';
    version.name[1] = u'w';
    EXPECT_EQ(Private::CommonApiDevice::ConstructDeviceVersionString(version), "fw, 1.2.3");
}

TEST(WimaxDecodingTest, ReadingsAreDecodedFromTheirBytes)
{
    using Private::CommonApiDevice;
    EXPECT_EQ(CommonApiDevice::DecodeCinr(0), -10);
    EXPECT_EQ(CommonApiDevice::DecodeCinr(255), 245);
    EXPECT_EQ(CommonApiDevice::DecodeRssi(100), -23);
    EXPECT_EQ(CommonApiDevice::DecodeRssi(0), -123);
    EXPECT_DOUBLE_EQ(CommonApiDevice::DecodeTransmitPower(255), 43.5);
    EXPECT_DOUBLE_EQ(CommonApiDevice::DecodeTransmitPower(0), -84.0);
}

} // namespace
