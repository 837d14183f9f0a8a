#include "Basis/Network/BaseStationStatus.h"
#include "tests/support/WireBytes.h"

#include <gtest/gtest.h>

using namespace Zorv::Network;
using Zorv::Communication::ProtocolMessage;
using Zorv::Testing::WireBytes;

TEST(BaseStationStatusTest, DefaultWritesUnknownStatusAndServerDefaults)
{
    QByteArray const expected = WireBytes()
                                    .I32(0).Str("").Str("").Str("").Str("")
                                    .F64(0.0).I32(0).Str("").I32(0).I32(0).F64(0.0)
                                    .Raw(QByteArray::fromHex("ffffffff")).I32(10).I32(20).I32(80);
    ProtocolMessage message;
    BaseStationStatus::Serialize(message, BaseStationStatus());
    EXPECT_EQ(Zorv::Testing::BytesOf(message).toHex(), expected.toHex());
}

TEST(BaseStationStatusTest, FilledStatusRoundTrips)
{
    BaseStationStatus status;
    status.networkTechnology = NETWORK_TECHNOLOGY_Lte;
    status.macAddress = "mac";
    status.imei = "1";
    status.iccid = "2";
    status.imsi = "3";
    status.referenceSignalQuality = -10.5;
    status.referenceSignalStrength = -95;
    status.baseStationId = "bs";
    status.signalQuality = 12;
    status.signalStrength = -70;
    status.transmitPower = 3.5;
    status.status = 1;
    status.cinrMinDl = 5;
    status.cinrMaxDl = 25;
    status.utilRateDl = 40;

    QByteArray const expected = WireBytes()
                                    .I32(2).Str("mac").Str("1").Str("2").Str("3")
                                    .F64(-10.5).I32(-95).Str("bs").I32(12).I32(-70).F64(3.5)
                                    .I32(1).I32(5).I32(25).I32(40);
    ProtocolMessage message;
    BaseStationStatus::Serialize(message, status);
    ASSERT_EQ(Zorv::Testing::BytesOf(message).toHex(), expected.toHex());

    BaseStationStatus read;
    BaseStationStatus::Deserialize(message, read);
    ProtocolMessage again;
    BaseStationStatus::Serialize(again, read);
    EXPECT_EQ(Zorv::Testing::BytesOf(again), expected);

    Zorv::Testing::ExpectEveryCutRefused(expected, [](ProtocolMessage& m) {
        BaseStationStatus target;
        BaseStationStatus::Deserialize(m, target);
    });
}
