// Valid streams for each reader of the domain-model fuzz target; each must read
// whole. With VELANTA_WRITE_SEEDS set to a folder they are written there as
// the committed seed corpus.
#include "Basis/Network/Messages/IncomingCustomMessage.h"
#include "Basis/Network/Messages/IncomingSmsMessages.h"
#include "Basis/Network/Messages/UssdMessages.h"
#include "tests/fuzz/DomainModelReaders.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using namespace Zorv::Network;
using namespace Zorv::Statistics;
using Zorv::Communication::ProtocolMessage;
using namespace Zorv::Testing;

namespace {

struct Seed
{
    char const* name;
    DomainModelReader reader;
    QByteArray bytes;
};

template <typename Write>
QByteArray Bytes(Write write)
{
    ProtocolMessage message;
    write(message);
    return QByteArray(message.GetBuffer(), message.GetBufferLen());
}

std::vector<Seed> Seeds()
{
    QList<QSharedPointer<Message>> messages;
    for (int kind = 0; kind <= MESSAGE_KIND_IncomingCustom; ++kind)
        messages << Message::Create(MESSAGE_KIND(kind));
    auto incomplete = messages[MESSAGE_KIND_IncomingIncompleteSms].staticCast<Messages::IncomingIncompleteSmsMessage>();
    incomplete->SetPartsCount(2);
    incomplete->SetPart(0, "part");
    messages[MESSAGE_KIND_IncomingCustom]->SetPropertyVariant("isDeleted", true);
    messages << QSharedPointer<Message>();

    NetworkStatistics statistics;
    statistics.UpdateTraffic(1000, 2000);
    DeviceInfo info;
    info.supportedNetworkTechnologies = NETWORK_TECHNOLOGY_Lte | NETWORK_TECHNOLOGY_3g;
    info.imei = "1";
    info.availableAdapters.insert("eth0", "Ethernet");
    NetworkProfile profile("p");
    profile.apn = "internet";

    BaseStationEntry entry;
    entry.IncomingSpeedLocalMax10Seconds = {{1, 5, 3}};
    entry.OutgoingSpeedLocalMax10Seconds = {{2}};
    entry.SignalStrengthOnIncomingSpeedLocalMax = {{-1, -2, -3}};
    entry.SignalQualityOnIncomingSpeedLocalMax = {{1, 2, 3}};
    entry.ReferenceSignalStrengthOnIncomingSpeedLocalMax = {{-90, -91, -92}};
    entry.ReferenceSignalQualityOnIncomingSpeedLocalMax = {{1, 2, 3}};
    entry.TransmitPowerOnIncomingSpeedLocalMax = {{1, 2, 3}};
    entry.ReferenceSignalStrengthHistograms = {Histogram<short>(QVector<short>{-100, -80})};
    entry.MeasurementsCount = {4};

    ServiceRawStatistics service;
    service.Users.insert("uid", AgentRawStatistics());
    DeviceRawStatistics device;
    device.BaseStations["bs"].Entries = {entry};
    device.NetworkEntries = {NetworkEntry()};
    device.ServiceMeterDiscardings = {ServiceMeterRawStatistics()};
    service.Devices.insert("dev", device);

    return {
        {"messages", ReadMessages, Bytes([&](ProtocolMessage& m) { m << messages; })},
        {"network-statistics", ReadNetworkStatistics,
         Bytes([&](ProtocolMessage& m) { NetworkStatistics::Serialize(m, statistics); })},
        {"device-info", ReadDeviceInfo, Bytes([&](ProtocolMessage& m) { DeviceInfo::Serialize(m, info); })},
        {"base-station-status", ReadBaseStationStatus,
         Bytes([&](ProtocolMessage& m) { BaseStationStatus::Serialize(m, BaseStationStatus()); })},
        {"network-profile", ReadNetworkProfile, Bytes([&](ProtocolMessage& m) { m << profile; })},
        {"base-station-entry", ReadBaseStationEntry,
         Bytes([&](ProtocolMessage& m) { BaseStationEntry::Serialize(m, entry); })},
        {"service-statistics", ReadServiceRawStatistics,
         Bytes([&](ProtocolMessage& m) { ServiceRawStatistics::Serialize(m, service); })},
    };
}

} // namespace

TEST(DomainModelSeedsTest, EverySeedReadsWhole)
{
    QString const folder = qEnvironmentVariable("VELANTA_WRITE_SEEDS");
    for (Seed const& seed : Seeds())
    {
        SCOPED_TRACE(seed.name);
        ProtocolMessage message;
        message.AppendBuffer(seed.bytes);
        int const length = message.GetBufferLen();
        ReadDomainModel(seed.reader, message);
        // The message reader writes clones behind what it read.
        if (seed.reader != ReadMessages)
            EXPECT_EQ(message.GetBufferLen(), 0);
        else
            EXPECT_GT(message.GetBufferLen(), 0) << length;

        if (!folder.isEmpty())
        {
            QFile file(QDir(folder).filePath(seed.name));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(QByteArray(1, char(seed.reader)) + seed.bytes);
        }
    }
}
