/*
 * Moves the stays of one base station, and maps of such records, to and from a message. A record
 * is nothing but its list of entries on the wire, so the work falls to the list operators and the
 * readers in Private.
 */
#include "Basis/Statistics/BaseStationRawStatistics.h"

#include "Basis/Statistics/KeyedReader.h"

namespace Zorv {
namespace Statistics {

using Communication::ProtocolMessage;

namespace {
// Two times, a string, the technology and 48 sequence counts.
int const MinEntryBytes = 4 * 52;
} // namespace

ProtocolMessage& BaseStationRawStatistics::Serialize(ProtocolMessage& message, BaseStationRawStatistics const& value)
{
    return message << value.Entries;
}

ProtocolMessage& BaseStationRawStatistics::Deserialize(ProtocolMessage& message, BaseStationRawStatistics& value)
{
    return message >> value.Entries;
}

ProtocolMessage& operator<<(ProtocolMessage& message, BaseStationRawStatistics const& value)
{
    return BaseStationRawStatistics::Serialize(message, value);
}

ProtocolMessage& operator>>(ProtocolMessage& message, BaseStationRawStatistics& value)
{
    return BaseStationRawStatistics::Deserialize(message, value);
}

ProtocolMessage& operator>>(ProtocolMessage& message, QList<BaseStationEntry>& values)
{
    // With 52 fields of at least four bytes, an entry counts as 208 bytes, so ten entries need
    // 2080.
    return Private::ReadList(message, values, MinEntryBytes);
}

ProtocolMessage& operator>>(ProtocolMessage& message, QMap<QString, BaseStationRawStatistics>& values)
{
    // A record without stays is just its list count, hence 4; ReadKeyed adds 4 for the key.
    return Private::ReadKeyed(message, values, 4);
}

} // namespace Statistics
} // namespace Zorv
