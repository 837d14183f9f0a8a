#include "Basis/Statistics/ServiceRawStatistics.h"
#include "tests/support/WireBytes.h"

#include <gtest/gtest.h>

using namespace Zorv::Statistics;
using Zorv::Communication::ProtocolMessage;
using Zorv::Communication::SerializationException;
using Zorv::Testing::WireBytes;

namespace {

template <typename T>
QByteArray WriteValue(T const& value)
{
    ProtocolMessage message;
    message << value;
    return Zorv::Testing::BytesOf(message);
}

QByteArray WriteService(ServiceRawStatistics const& value)
{
    ProtocolMessage message;
    ServiceRawStatistics::Serialize(message, value);
    return Zorv::Testing::BytesOf(message);
}

} // namespace

TEST(ServiceRawStatisticsTest, ClearedRecordsHaveTheirFixedSizes)
{
    ServiceRawStatistics service;
    service.Clear();
    EXPECT_EQ(WriteService(service), WireBytes().Zeros(12).Get());
    EXPECT_EQ(WriteValue(DeviceRawStatistics()), WireBytes().Zeros(53).Get());
    EXPECT_EQ(WriteValue(ServiceMeterRawStatistics()).toHex(),
              WireBytes().I32(0).Zeros(1 + 1 + 8 + 8).I32(259201).Zeros(8 + 1 + 2 + 16).Get().toHex());
    EXPECT_EQ(WriteValue(NetworkEntry()).toHex(), WireBytes().I32(0).I32(0).I32(259201).U8(0).I32(0).Get().toHex());
}

TEST(ServiceRawStatisticsTest, NetworkEntryBeforeTheSmallestDateIsRefused)
{
    ProtocolMessage message;
    message.AppendBuffer(WireBytes().I32(0).Str("").I32(0).U8(0).Str(""));
    NetworkEntry entry;
    EXPECT_THROW(message >> entry, SerializationException);
}

TEST(ServiceRawStatisticsTest, FullRecordIsByteExactAndReadsBack)
{
    ServiceMeterRawStatistics discarding;
    discarding.Bsid = "b";
    discarding.Cinr = -3;
    discarding.Rssi = 127;
    discarding.TxPwr = 44.0;
    discarding.DLSpeed = 1024;
    discarding.ULSpeedMax = 2;
    discarding.OccurredTime = Zorv::System::DateTime(1000000);
    discarding.ConnectedTime = Zorv::System::TimeSpan(90);
    discarding.ServiceLevel = 4;
    discarding.DLSpeedEstimated = 5;
    discarding.TableVersion = 6;

    NetworkEntry attempt;
    attempt.NetworkTechnology = Zorv::Network::NETWORK_TECHNOLOGY_3g;
    attempt.Bsid = "c";
    attempt.Timestamp = Zorv::System::DateTime(2000000);
    attempt.Result = true;

    DeviceRawStatistics device;
    device.NetworkTechnologies = 12;
    device.ModelName = "m";
    device.IsEmulated = true;
    device.PermissionDeniedMilliseconds = 7;
    device.BaseStations.insert("s", BaseStationRawStatistics());
    device.ServiceMeterDiscardings = {discarding};
    device.NetworkEntries = {attempt};

    ServiceRawStatistics service;
    service.Users.insert("uid", AgentRawStatistics());
    service.Devices.insert("B", DeviceRawStatistics());
    service.Devices.insert("A", device);
    service.FailedStatisticsSendingsCount = 3;

    QByteArray const deviceA = WireBytes()
                                   .I32(12).Str("m").Str("").Str("").U8(1).Zeros(20).I32(7)
                                   .I32(1).Str("s").I32(0)
                                   .I32(1).Str("b").U8(0xFD).U8(127).F64(44.0).U16(1024).U16(0).U16(0).U16(2)
                                   .I32(1000000).I64(90).U8(4).U16(5).I32(0).I32(0).I32(0).I32(6)
                                   .I32(1).I32(8).Str("c").I32(2000000).U8(1).Str("");
    QByteArray const expected = WireBytes()
                                    .I32(1).Str("uid").Zeros(8 + 116)
                                    .I32(2).Str("A").Raw(deviceA).Str("B").Zeros(53)
                                    .I32(3);
    ASSERT_EQ(WriteService(service).toHex().toStdString(), expected.toHex().toStdString());

    ProtocolMessage message;
    message.AppendBuffer(expected);
    ServiceRawStatistics read;
    ServiceRawStatistics::Deserialize(message, read);
    EXPECT_EQ(WriteService(read), expected);
    EXPECT_EQ(read.Devices.keys(), (QStringList{"A", "B"}));

    Zorv::Testing::ExpectEveryCutRefused(expected, [](ProtocolMessage& m) {
        ServiceRawStatistics target;
        ServiceRawStatistics::Deserialize(m, target);
    });
}
