#include "Basis/Network/NetworkStatistics.h"
#include "Basis/System/Environment.h"
#include "tests/support/WireBytes.h"

#include <gtest/gtest.h>
#include <limits>

using namespace Zorv::Network;
using Zorv::Communication::ProtocolMessage;
using Zorv::System::Environment;
using Zorv::Testing::WireBytes;

namespace {

uint32_t fakeTick = 0;

// Drives the tick count that the traffic samples take.
class NetworkStatisticsTest : public testing::Test
{
protected:
    void SetUp() override
    {
        fakeTick = 5000;
        Environment::SetTickCountSource([] { return fakeTick; });
    }
    void TearDown() override { Environment::SetTickCountSource(nullptr); }

    void Advance(uint32_t milliseconds) { fakeTick += milliseconds; }

    NetworkStatistics stats;
};

} // namespace

TEST_F(NetworkStatisticsTest, NewRecordHoldsTheAbsentMarks)
{
    EXPECT_EQ(stats.GetTotalBytesReceived(), 0);
    EXPECT_EQ(stats.GetSignalLevel(), 1);
    EXPECT_EQ(stats.cardUnlockTriesRemained, NetworkStatistics::TRIES_REMAINED_UNDEFINED);
    EXPECT_EQ(stats.pinTriesRemained, -1);
    EXPECT_EQ(stats.pukTriesRemained, -1);
    EXPECT_TRUE(stats.isAutoNetworkSelection);
    EXPECT_TRUE(stats.hasNoServiceMeterData);
    EXPECT_EQ(stats.signalQuality, 127);
    EXPECT_EQ(stats.referenceSignalQuality, 127.0);
    EXPECT_EQ(stats.transmitPower, 44.0);
}

TEST_F(NetworkStatisticsTest, SpeedAndTotalsFromTwoSamples)
{
    stats.SetTotalBytes(10, 20, 30, 40, 50, 60);
    stats.UpdateTraffic(1000, 0);
    EXPECT_EQ(stats.totalBytesReceivedToday, 10);
    Advance(1000);
    stats.UpdateTraffic(1001000, 0);
    EXPECT_EQ(stats.totalBytesReceivedToday, 1000010);
    EXPECT_EQ(stats.totalBytesReceivedThisMonth, 1000030);
    EXPECT_EQ(stats.totalBytesReceivedThisYear, 1000050);
    EXPECT_EQ(stats.totalBytesSentToday, 20);
    EXPECT_NEAR(stats.currentIncomingSpeed, 1000000.0 * 8 / 1048576, 1e-9);
    EXPECT_NEAR(stats.maxIncomingSpeed, 7.6294, 1e-4);
    EXPECT_EQ(stats.GetTotalBytesReceived(), 1001000);
}

TEST_F(NetworkStatisticsTest, FullRingMeasuresFromFourSamplesBack)
{
    for (int i = 0; i < 4; ++i)
    {
        stats.UpdateTraffic(i * 1000, 0);
        Advance(100);
    }
    EXPECT_TRUE(stats.isTrafficSampleRingFull);
    EXPECT_EQ(stats.trafficSampleIndex, 0);
    // Oldest sample: 0 bytes at tick 5000; now 5400.
    stats.UpdateTraffic(8000, 0);
    EXPECT_NEAR(stats.currentIncomingSpeed, 8000.0 / 400 * 1000 * 8 / 1048576, 1e-9);
    EXPECT_EQ(stats.trafficSamples[0].bytesReceived, 8000);
    EXPECT_EQ(stats.GetTotalBytesReceived(), 8000);
    EXPECT_EQ(stats.totalBytesReceivedToday, 8000);
}

TEST_F(NetworkStatisticsTest, FallingCountResetsRingAndSpeedsButKeepsTotals)
{
    stats.UpdateTraffic(1000, 0);
    Advance(1000);
    stats.UpdateTraffic(5000, 100);
    ASSERT_GT(stats.maxIncomingSpeed, 0);
    stats.UpdateTraffic(10, 0);
    EXPECT_EQ(stats.currentIncomingSpeed, 0);
    EXPECT_EQ(stats.maxIncomingSpeed, 0);
    EXPECT_EQ(stats.totalBytesReceivedToday, 4000);
    EXPECT_EQ(stats.trafficSampleIndex, 1);
    EXPECT_EQ(stats.GetTotalBytesReceived(), 10);
}

TEST_F(NetworkStatisticsTest, Traffic32CountsAcrossTheWrap)
{
    stats.UpdateTraffic32(0xFFFFFF00u, 0);
    // The first call is a jump from 0: the raw counter is stored.
    EXPECT_EQ(stats.GetTotalBytesReceived(), 0xFFFFFF00LL);
    EXPECT_EQ(stats.totalBytesReceivedToday, 0);
    Advance(10);
    stats.UpdateTraffic32(0x00000100u, 0);
    EXPECT_EQ(stats.totalBytesReceivedToday, 512);
    EXPECT_EQ(stats.GetTotalBytesReceived(), 0xFFFFFF00LL + 512);
}

TEST_F(NetworkStatisticsTest, Traffic32AfterAJumpPassesTheRawCounters)
{
    stats.UpdateTraffic32(100, 100);
    stats.UpdateTraffic32(200, 200);
    stats.UpdateTraffic32(0x70000000u, 300);
    EXPECT_EQ(stats.GetTotalBytesReceived(), 0x70000000LL);
    EXPECT_EQ(stats.GetTotalBytesSent(), 300);
    EXPECT_EQ(stats.lastReceivedCounter32, 0x70000000u);
}

TEST_F(NetworkStatisticsTest, IncreaseTrafficStartsFromTheIncrements)
{
    stats.IncreaseTraffic(10, 20);
    EXPECT_EQ(stats.GetTotalBytesReceived(), 10);
    EXPECT_EQ(stats.totalBytesReceivedToday, 0);
    stats.IncreaseTraffic(10, 20);
    EXPECT_EQ(stats.totalBytesReceivedToday, 10);
    EXPECT_EQ(stats.totalBytesSentToday, 20);
    EXPECT_EQ(stats.GetTotalBytesSent(), 40);

    stats.ClearTraffic();
    EXPECT_EQ(stats.GetTotalBytesReceived(), 0);
    EXPECT_EQ(stats.totalBytesReceivedToday, 10);
}

TEST_F(NetworkStatisticsTest, SignalLevelsByTechnology)
{
    struct Row { DEVICE_CONNECTION_MODE mode; int percent; int level; };
    Row const rows[] = {{DEVICE_CONNECTION_MODE_Umts, 11, 1},  {DEVICE_CONNECTION_MODE_Umts, 12, 2},
                        {DEVICE_CONNECTION_MODE_Gsm, 34, 3},   {DEVICE_CONNECTION_MODE_Hspa, 55, 4},
                        {DEVICE_CONNECTION_MODE_Umts, 77, 5},  {DEVICE_CONNECTION_MODE_Wimax, 100, 4},
                        {DEVICE_CONNECTION_MODE_Wimax, 23, 2}, {DEVICE_CONNECTION_MODE_Wimax, 22, 1},
                        {DEVICE_CONNECTION_MODE_Lte, 80, 5},   {DEVICE_CONNECTION_MODE_Lte, 79, 4},
                        {DEVICE_CONNECTION_MODE_Unknown, 20, 2}, {DEVICE_CONNECTION_MODE_Wifi, 40, 3}};
    for (Row const& row : rows)
    {
        stats.UpdateConnectionMode(row.mode, DEVICE_CONNECTION_MODE_PREFERENCE_Unknown,
                                   DEVICE_REGISTRATION_STATUS_HomeNetwork);
        stats.signalQualityPercent = row.percent;
        EXPECT_EQ(stats.GetSignalLevel(), row.level) << row.mode << " " << row.percent;
    }
    stats.connectionMode = DEVICE_CONNECTION_MODE(16);
    EXPECT_THROW(stats.GetSignalLevel(), int);
}

TEST_F(NetworkStatisticsTest, WireFormIsByteExactAndRoundTrips)
{
    stats.UpdateTraffic(100, 200); // slot 0 at tick 5000
    stats.UpdateSignal("bs", 2600, 15, -80, 55, 21.5);
    stats.signalTimeStamp = Zorv::System::DateTime(1000000);
    stats.UpdateReferenceSignalValues(-9.5, -100);
    stats.UpdateIpAddress("10.0.0.1");
    stats.UpdateServiceMeter(2048, SERVICE_LEVEL_3, false, 1, 2, 3, 4);
    stats.UpdateConnectionMode(DEVICE_CONNECTION_MODE_Lte, DEVICE_CONNECTION_MODE_PREFERENCE_LtePreferred,
                               DEVICE_REGISTRATION_STATUS_Roaming);
    stats.UpdatePasswordProtectionMode(PASSWORD_PROTECTION_MODE_On);
    stats.UpdatePasswordsTriesRemained(10, 3, 9);
    stats.SetTotalBytes(1, 2, 3, 4, 5, 6);
    stats.UpdateNetworkInfo("net", 25001);
    stats.UpdateAutoNetworkSelection(false);
    stats.InternalSetMaxIncomingSpeed(1.5);

    WireBytes expected;
    expected.U32(5000).I64(100).I64(200);
    for (int i = 1; i < 4; ++i)
        expected.U32(0).I64(0).I64(0);
    expected.I32(1).Bool(false).F64(0).F64(1.5).F64(0).F64(0)
        .Str("bs").I32(2600).I32(15).I32(-80).F64(-9.5).I32(-100).I32(55).F64(21.5).I32(1000000)
        .Str("10.0.0.1").I32(2048).I32(3).Bool(false).I32(1).I32(2).I32(3).I32(4)
        .I32(11).I32(6).I32(5).I32(1).I32(10).I32(3).I32(9)
        .I64(1).I64(2).I64(3).I64(4).I64(5).I64(6).Str("net").U32(25001).Bool(false);

    ProtocolMessage message;
    NetworkStatistics::Serialize(message, stats);
    ASSERT_EQ(Zorv::Testing::BytesOf(message).toHex(), expected.Get().toHex());

    NetworkStatistics read;
    read.lastReceivedCounter32 = 77;
    NetworkStatistics::Deserialize(message, read);
    EXPECT_EQ(read.lastReceivedCounter32, 77u);
    ProtocolMessage again;
    NetworkStatistics::Serialize(again, read);
    EXPECT_EQ(Zorv::Testing::BytesOf(again), expected.Get());

    Zorv::Testing::ExpectEveryCutRefused(expected, [](ProtocolMessage& m) {
        NetworkStatistics target;
        NetworkStatistics::Deserialize(m, target);
    });
}

TEST_F(NetworkStatisticsTest, DamagedSampleIndexOrTimeStampIsRefused)
{
    ProtocolMessage good;
    NetworkStatistics::Serialize(good, stats);
    QByteArray const bytes = Zorv::Testing::BytesOf(good);
    int const indexOffset = 4 * 20;

    QByteArray badIndex = bytes;
    badIndex[indexOffset] = char(7);
    ProtocolMessage first;
    first.AppendBuffer(badIndex);
    NetworkStatistics target;
    EXPECT_THROW(NetworkStatistics::Deserialize(first, target), Zorv::Communication::SerializationException);

    // The signal time stamp of 259200 seconds is below the smallest date.
    int const timeStampOffset = indexOffset + 4 + 1 + 32 + 4 + 12 + 8 + 8 + 8;
    QByteArray badTime = bytes;
    QByteArray const tooEarly = WireBytes().I32(259200);
    badTime.replace(timeStampOffset, 4, tooEarly);
    ProtocolMessage second;
    second.AppendBuffer(badTime);
    EXPECT_THROW(NetworkStatistics::Deserialize(second, target), Zorv::Communication::SerializationException);
}

// Counters and totals from a peer may hold any value; arithmetic on them
// wraps like a counter instead of overflowing (found by the fuzzer).
TEST_F(NetworkStatisticsTest, ExtremeCountersFromAPeerWrapInsteadOfOverflowing)
{
    long long const lowest = std::numeric_limits<long long>::min();
    long long const highest = std::numeric_limits<long long>::max();
    NetworkStatistics source;
    source.UpdateTraffic(lowest, highest);
    source.SetTotalBytes(highest, highest, highest, highest, highest, highest);
    ProtocolMessage wire;
    NetworkStatistics::Serialize(wire, source);
    NetworkStatistics read;
    NetworkStatistics::Deserialize(wire, read);

    Advance(1000);
    read.IncreaseTraffic(1000, 1000);
    EXPECT_EQ(read.GetTotalBytesReceived(), lowest + 1000);
    EXPECT_EQ(read.GetTotalBytesSent(), lowest + 999);
    EXPECT_EQ(read.totalBytesSentToday, lowest + 999);
    Advance(1000);
    read.UpdateTraffic(lowest + 2000, lowest + 2000);
    EXPECT_EQ(read.GetTotalBytesSent(), lowest + 2000);
}
