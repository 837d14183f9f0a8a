#pragma once

// The readers of the domain model that take bytes from peers and stored files,
// chosen by the first byte of an input. Shared by the fuzz target and the test
// that writes its seed corpus.
#include "Basis/Network/BaseStationStatus.h"
#include "Basis/Network/DeviceInfo.h"
#include "Basis/Network/Message.h"
#include "Basis/Network/NetworkProfile.h"
#include "Basis/Network/NetworkStatistics.h"
#include "Basis/Statistics/ServiceRawStatistics.h"

namespace Zorv {
namespace Testing {

enum DomainModelReader : unsigned char
{
    ReadMessages = 0,
    ReadNetworkStatistics,
    ReadDeviceInfo,
    ReadBaseStationStatus,
    ReadNetworkProfile,
    ReadBaseStationEntry,
    ReadServiceRawStatistics,
    DomainModelReaderCount
};

// Reads the rest of message with the chosen reader and uses what was read
// the way the service does. Throws only SerializationException.
inline void ReadDomainModel(unsigned char selector, Communication::ProtocolMessage& message)
{
    using namespace Network;
    using namespace Statistics;
    switch (selector % DomainModelReaderCount)
    {
    case ReadMessages:
    {
        QList<QSharedPointer<Message>> messages;
        message >> messages;
        for (QSharedPointer<Message> const& item : messages)
        {
            if (item)
                Message::Serialize(message, item->Clone());
        }
        break;
    }
    case ReadNetworkStatistics:
    {
        NetworkStatistics statistics;
        NetworkStatistics::Deserialize(message, statistics);
        statistics.IncreaseTraffic(1, 1);
        statistics.UpdateTraffic32(5, 5);
        statistics.GetTotalBytesReceived();
        break;
    }
    case ReadDeviceInfo:
    {
        DeviceInfo info;
        DeviceInfo::Deserialize(message, info);
        info.GetDeviceId();
        info.GetShortDeviceId();
        break;
    }
    case ReadBaseStationStatus:
    {
        BaseStationStatus status;
        BaseStationStatus::Deserialize(message, status);
        break;
    }
    case ReadNetworkProfile:
    {
        NetworkProfile profile;
        message >> profile;
        break;
    }
    case ReadBaseStationEntry:
    {
        BaseStationEntry entry;
        BaseStationEntry::Deserialize(message, entry);
        QVector<unsigned short> incoming, outgoing;
        QVector<signed char> strength, quality;
        QVector<short> referenceStrength;
        QVector<double> referenceQuality, power;
        entry.GetMedianValues(incoming, outgoing, strength, quality, referenceStrength, referenceQuality, power);
        for (Histogram<short>& histogram : entry.ReferenceSignalStrengthHistograms)
            histogram.IncreaseBin(-90);
        break;
    }
    default:
    {
        ServiceRawStatistics statistics;
        ServiceRawStatistics::Deserialize(message, statistics);
        break;
    }
    }
}

} // namespace Testing
} // namespace Zorv
