#include "Basis/Statistics/BaseStationRawStatistics.h"
#include "tests/support/AssertRecorder.h"
#include "tests/support/WireBytes.h"

#include <gtest/gtest.h>

using namespace Zorv::Statistics;
using Zorv::Communication::ProtocolMessage;
using Zorv::Communication::SerializationException;
using Zorv::Testing::WireBytes;

namespace {

QByteArray Write(BaseStationEntry const& entry)
{
    ProtocolMessage message;
    BaseStationEntry::Serialize(message, entry);
    return Zorv::Testing::BytesOf(message);
}

BaseStationEntry Read(QByteArray const& bytes)
{
    ProtocolMessage message;
    message.AppendBuffer(bytes);
    BaseStationEntry entry;
    BaseStationEntry::Deserialize(message, entry);
    EXPECT_EQ(message.GetBufferLen(), 0);
    return entry;
}

struct MedianOutputs
{
    QVector<unsigned short> incoming, outgoing;
    QVector<signed char> strength, quality;
    QVector<short> referenceStrength;
    QVector<double> referenceQuality, power;

    void From(BaseStationEntry const& entry)
    {
        entry.GetMedianValues(incoming, outgoing, strength, quality, referenceStrength, referenceQuality, power);
    }
};

} // namespace

TEST(BaseStationEntryTest, DefaultEntryIsTwoMinimalTimesAnd48EmptySequences)
{
    QByteArray const expected = WireBytes().I32(259201).I32(259201).Str("").I32(0).Zeros(48 * 4);
    EXPECT_EQ(Write(BaseStationEntry()).toHex(), expected.toHex());
    EXPECT_EQ(Read(expected), BaseStationEntry());
}

TEST(BaseStationEntryTest, FieldsTravelInTheStoredOrder)
{
    BaseStationEntry entry;
    entry.EntryTime = Zorv::System::DateTime(1000000);
    entry.IpAddress = "ip";
    entry.NetworkTechnology = Zorv::Network::NETWORK_TECHNOLOGY_Lte;
    entry.MeasurementsCount = {7};
    entry.SignalStrengthMax = {-60};
    entry.ReferenceSignalStrengthMin = {-110};
    entry.PingRttMin = {65535};
    entry.PingCount = {3};
    entry.ServiceMeterValid = {true};
    entry.BytesReceivedOnStart = {1};
    entry.BytesSentOnStart = {2};
    entry.BytesReceivedOnStop = {3};
    entry.BytesSentOnStop = {4};
    entry.IncomingSpeedLocalMax10Seconds = {{10, 20}};
    entry.TransmitPowerOnIncomingSpeedLocalMax = {{1.5}};
    entry.SignalQualityHistograms = {Histogram<signed char>(QVector<signed char>{0})};
    entry.TransmitPowerOnIncomingSpeedMax = {2.5};

    WireBytes expected;
    expected.I32(1000000).I32(259201).Str("ip").I32(2)
        .I32(1).U32(7)                         // MeasurementsCount
        .Zeros(5 * 4)                          // the five sums
        .I32(1).U8(0xC4)                       // SignalStrengthMax
        .Zeros(3 * 4)
        .I32(0).I32(1).U16(uint16_t(-110))     // ReferenceSignalStrength max and min
        .Zeros(7 * 4)
        .I32(1).U16(65535)                     // PingRttMin
        .I32(1).U32(3).I32(0)                  // PingCount, PingRttSum
        .I32(1).U8(1)                          // ServiceMeterValid
        .Zeros(5 * 4)
        .I32(1).I64(1).I32(1).I64(3).I32(1).I64(2).I32(1).I64(4)
        .I32(1).I32(2).U16(10).U16(20)         // IncomingSpeedLocalMax10Seconds
        .Zeros(5 * 4)
        .I32(1).I32(1).F64(1.5)                // TransmitPowerOnIncomingSpeedLocalMax
        .Zeros(2 * 4)
        .I32(1).I32(1).U8(0).I32(2).I32(0).I32(0) // SignalQualityHistograms
        .Zeros(4)
        .Zeros(4 * 4)
        .I32(1).F64(2.5);                      // TransmitPowerOnIncomingSpeedMax
    ASSERT_EQ(Write(entry).toHex().toStdString(), expected.Get().toHex().toStdString());
    EXPECT_EQ(Read(expected), entry);

    Zorv::Testing::ExpectEveryCutRefused(expected, [](ProtocolMessage& m) {
        BaseStationEntry target;
        BaseStationEntry::Deserialize(m, target);
    });
}

TEST(BaseStationEntryTest, MediansPerIntervalWithMissingMarks)
{
    BaseStationEntry entry;
    entry.IncomingSpeedLocalMax10Seconds = {{100, 300, 200}, {}, {50}};
    entry.SignalStrengthOnIncomingSpeedLocalMax = {{-1, -3, -2}, {}, {-5}};
    entry.SignalQualityOnIncomingSpeedLocalMax = {{1, 3, 2}, {}, {5}};
    entry.ReferenceSignalStrengthOnIncomingSpeedLocalMax = {{-91, -93, -92}, {}, {-95}};
    // A damaged record: the third interval lacks its reference quality.
    entry.ReferenceSignalQualityOnIncomingSpeedLocalMax = {{1.5, 3.5, 2.5}, {}, {}};
    entry.TransmitPowerOnIncomingSpeedLocalMax = {{10, 30, 20}, {}, {50}};
    entry.OutgoingSpeedLocalMax10Seconds = {{7, 8, 9}, {}};

    MedianOutputs outputs;
    outputs.incoming = {999};
    outputs.From(entry);
    EXPECT_EQ(outputs.incoming, (QVector<unsigned short>{999, 200, 0, 50}));
    EXPECT_EQ(outputs.strength, (QVector<signed char>{-2, 127, -5}));
    EXPECT_EQ(outputs.quality, (QVector<signed char>{2, 127, 5}));
    EXPECT_EQ(outputs.referenceStrength, (QVector<short>{-92, 127, -95}));
    EXPECT_EQ(outputs.referenceQuality, (QVector<double>{2.5, 127.0, 127.0}));
    EXPECT_EQ(outputs.power, (QVector<double>{20, 44.0, 50}));
    EXPECT_EQ(outputs.outgoing, (QVector<unsigned short>{8, 0}));
}

TEST(BaseStationEntryTest, UnequalIntervalCountsAppendNothing)
{
    Zorv::Testing::AssertRecorder recorder;
    BaseStationEntry entry;
    entry.IncomingSpeedLocalMax10Seconds = {{1}};
    entry.OutgoingSpeedLocalMax10Seconds = {{1}};
    MedianOutputs outputs;
    outputs.From(entry);
    EXPECT_TRUE(outputs.incoming.isEmpty());
    EXPECT_TRUE(outputs.outgoing.isEmpty());
    ASSERT_EQ(recorder.GetReports().size(), 1);
    EXPECT_TRUE(recorder.GetReports()[0].contains(
        "IncomingSpeedLocalMax10Seconds.size() != SignalStrengthOnIncomingSpeedLocalMax.size() || "));
}

TEST(BaseStationEntryTest, ListAndKeyedReaders)
{
    ProtocolMessage empty;
    empty.AppendBuffer(WireBytes().I32(0));
    QList<BaseStationEntry> entries{BaseStationEntry()};
    empty >> entries;
    EXPECT_TRUE(entries.isEmpty());

    BaseStationRawStatistics first;
    first.Entries = {BaseStationEntry()};
    BaseStationRawStatistics second;
    second.Entries = {BaseStationEntry(), BaseStationEntry()};
    ProtocolMessage message;
    message << 2 << QString("bs") << first << QString("bs") << second;
    QMap<QString, BaseStationRawStatistics> stations;
    message >> stations;
    ASSERT_EQ(stations.size(), 1);
    EXPECT_EQ(stations["bs"].Entries.size(), 2);
}

TEST(BaseStationEntryTest, HugeCountsAreRefusedBeforeReserving)
{
    QByteArray const header = WireBytes().I32(259201).I32(259201).Str("").I32(0);
    for (QByteArray const& tail : {WireBytes().I32(0x7fffffff).Get(), WireBytes().I32(0x10000000).Zeros(64).Get()})
    {
        ProtocolMessage message;
        message.AppendBuffer(header + tail);
        BaseStationEntry entry;
        EXPECT_THROW(BaseStationEntry::Deserialize(message, entry), SerializationException);
        EXPECT_TRUE(entry.MeasurementsCount.isEmpty());
    }
    // A refused count leaves every kind of target empty, not with stale entries.
    ProtocolMessage list;
    list.AppendBuffer(WireBytes().I32(1000).Zeros(400));
    QList<BaseStationEntry> entries{BaseStationEntry()};
    EXPECT_THROW(list >> entries, SerializationException);
    EXPECT_TRUE(entries.isEmpty());
    ProtocolMessage keyed;
    keyed.AppendBuffer(WireBytes().I32(0x7fffffff).Get());
    QMap<QString, BaseStationRawStatistics> stations{{"stale", BaseStationRawStatistics()}};
    EXPECT_THROW(keyed >> stations, SerializationException);
    EXPECT_TRUE(stations.isEmpty());
    ProtocolMessage sequence;
    sequence.AppendBuffer(header + WireBytes().I32(0x7fffffff).Get());
    BaseStationEntry entry;
    entry.MeasurementsCount = {7};
    EXPECT_THROW(BaseStationEntry::Deserialize(sequence, entry), SerializationException);
    EXPECT_TRUE(entry.MeasurementsCount.isEmpty());
}
