/*
 * Groups the stays on one base station into a record that can be stored alone, in a list of
 * entries or as the value of a map. Reading a map calls the record's operator, which reads the
 * list, which in turn reads each entry.
 */
#pragma once

#include "Basis/Statistics/BaseStationEntry.h"

#include <QList>
#include <QMap>

namespace Zorv {
namespace Statistics {

// The stays on one base station, oldest first.
class BaseStationRawStatistics
{
public:
    // Nothing here sorts: whoever adds a stay must append it at the end, and reading keeps the
    // order of the message.
    QList<BaseStationEntry> Entries;

    void Clear() { Entries.clear(); }

    static Communication::ProtocolMessage& Serialize(Communication::ProtocolMessage& message,
                                                     BaseStationRawStatistics const& value);
    static Communication::ProtocolMessage& Deserialize(Communication::ProtocolMessage& message,
                                                       BaseStationRawStatistics& value);
};

Communication::ProtocolMessage& operator<<(Communication::ProtocolMessage& message,
                                           BaseStationRawStatistics const& value);
Communication::ProtocolMessage& operator>>(Communication::ProtocolMessage& message, BaseStationRawStatistics& value);
// Deserialize depends on this overload to read Entries with a check on the count.
Communication::ProtocolMessage& operator>>(Communication::ProtocolMessage& message, QList<BaseStationEntry>& values);
// Keyed by base-station id; a later duplicate key wins.
Communication::ProtocolMessage& operator>>(Communication::ProtocolMessage& message,
                                           QMap<QString, BaseStationRawStatistics>& values);

} // namespace Statistics
} // namespace Zorv
