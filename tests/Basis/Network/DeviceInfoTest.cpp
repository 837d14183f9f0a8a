#include "Basis/Network/DeviceInfo.h"
#include "tests/support/WireBytes.h"

#include <gtest/gtest.h>

using namespace Zorv::Network;
using Zorv::Communication::ProtocolMessage;
using Zorv::Testing::WireBytes;

namespace {

DeviceInfo MakeModem(int technologies)
{
    DeviceInfo info;
    info.supportedNetworkTechnologies = NETWORK_TECHNOLOGIES(technologies);
    info.macAddress = "MAC";
    info.imei = "IMEI";
    info.iccid = "ICCID";
    info.imsi = "IMSI";
    return info;
}

} // namespace

TEST(DeviceInfoTest, DeviceIdFollowsTheSupportedTechnologies)
{
    struct Row { int technologies; char const* id; };
    Row const rows[] = {{12, "IMEI ICCID IMSI"},    {3, "MAC IMEI ICCID IMSI"}, {32, "MAC"},
                        {64, "MAC"},                 {1, "MAC"},                  {2, "IMEI ICCID IMSI"},
                        {16, ""},                    {0, ""}};
    for (Row const& row : rows)
        EXPECT_EQ(MakeModem(row.technologies).GetDeviceId(), row.id) << row.technologies;

    DeviceInfo withoutImsi = MakeModem(NETWORK_TECHNOLOGY_Lte);
    withoutImsi.imsi.clear();
    EXPECT_EQ(withoutImsi.GetDeviceId(), "IMEI ICCID ");
}

TEST(DeviceInfoTest, ShortDeviceIdDropsLeadingDigitsAndCheckDigit)
{
    DeviceInfo info;
    info.iccid = "89701012345678901234"; // 20 characters
    EXPECT_EQ(info.GetShortDeviceId(), "4567890123");
    info.iccid = "9701012345678901234"; // the same without the leading digit
    EXPECT_EQ(info.GetShortDeviceId(), "4567890123");
    info.iccid = "701012345678901234";
    EXPECT_EQ(info.GetShortDeviceId(), "701012345678901234");
    info.iccid.clear();
    EXPECT_EQ(info.GetShortDeviceId(), "");
}

TEST(DeviceInfoTest, WireFormIsByteExactAndReadsBack)
{
    DeviceInfo info = MakeModem(NETWORK_TECHNOLOGY_Lte | NETWORK_TECHNOLOGY_3g);
    info.deviceModel = DEVICE_MODEL_Huawei;
    info.driverVersion = "d";
    info.modelName = "m";
    info.firmwareVersion = "f";
    info.isEmulated = true;
    info.webGuiUrl = "w";
    info.availableAdapters.insert("eth1", "B");
    info.availableAdapters.insert("eth0", "A");
    info.currentAdapterId = "eth0";
    info.isAdapterAutoSelected = true;

    QByteArray const expected = WireBytes()
                                    .I32(10).I32(9).Str("d").Str("m").Str("f").Bool(true).Str("w")
                                    .Str("MAC").Str("IMEI").Str("ICCID").Str("IMSI")
                                    .I32(2).Str("eth0").Str("A").Str("eth1").Str("B")
                                    .Str("eth0").Bool(true);
    ProtocolMessage message;
    DeviceInfo::Serialize(message, info);
    EXPECT_EQ(Zorv::Testing::BytesOf(message).toHex(), expected.toHex());

    DeviceInfo read;
    read.availableAdapters.insert("stale", "x");
    DeviceInfo::Deserialize(message, read);
    EXPECT_EQ(read.supportedNetworkTechnologies, info.supportedNetworkTechnologies);
    EXPECT_EQ(read.deviceModel, DEVICE_MODEL_Huawei);
    EXPECT_EQ(read.availableAdapters, info.availableAdapters);
    EXPECT_EQ(read.GetDeviceId(), info.GetDeviceId());
    EXPECT_EQ(read.webGuiUrl, "w");
    EXPECT_TRUE(read.isEmulated);
    EXPECT_TRUE(read.isAdapterAutoSelected);
    EXPECT_EQ(message.GetBufferLen(), 0);

    Zorv::Testing::ExpectEveryCutRefused(expected, [](ProtocolMessage& m) {
        DeviceInfo target;
        DeviceInfo::Deserialize(m, target);
    });
}
