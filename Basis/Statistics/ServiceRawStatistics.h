/*
 * Defines the top two levels of the raw statistics: one record for the service and, inside it, one
 * per device. The device record mixes counters for the period with descriptive strings and with
 * containers of finer records. Both classes are plain data with public fields, so callers fill
 * them directly and nothing here checks the values.
 */
#pragma once

#include "Basis/Statistics/AgentRawStatistics.h"
#include "Basis/Statistics/BaseStationRawStatistics.h"
#include "Basis/Statistics/NetworkEntry.h"
#include "Basis/Statistics/ServiceMeterRawStatistics.h"

#include <QList>
#include <QMap>
#include <QString>

namespace Zorv {
namespace Statistics {

// One device's raw statistics between two reports.
class DeviceRawStatistics
{
public:
    // A plain int, unlike the single NETWORK_TECHNOLOGY that an entry or a connection attempt
    // carries.
    int NetworkTechnologies;
    QString ModelName;
    QString DriverVersion;
    QString FirmwareVersion;
    bool IsEmulated;
    int FailedScanningsCount;
    int SucceededScanningsCount;
    int FailedConnectionsCount;
    // An int of milliseconds reaches its limit after about 24.8 days, and so do the two below.
    int ConnectedMilliseconds;
    int DisconnectedMilliseconds;
    int PermissionDeniedMilliseconds;
    // Keyed by base-station id.
    QMap<QString, BaseStationRawStatistics> BaseStations;
    QList<ServiceMeterRawStatistics> ServiceMeterDiscardings;
    QList<NetworkEntry> NetworkEntries;

    // Needed because the ints and the bool have no initialisers.
    DeviceRawStatistics() { Clear(); }
    void Clear();

    static Communication::ProtocolMessage& Serialize(Communication::ProtocolMessage& message,
                                                     DeviceRawStatistics const& value);
    static Communication::ProtocolMessage& Deserialize(Communication::ProtocolMessage& message,
                                                       DeviceRawStatistics& value);
};

Communication::ProtocolMessage& operator<<(Communication::ProtocolMessage& message, DeviceRawStatistics const& value);
Communication::ProtocolMessage& operator>>(Communication::ProtocolMessage& message, DeviceRawStatistics& value);
// Reads Devices of the service record; as with the other keyed readers, a later duplicate key
// replaces the earlier record.
Communication::ProtocolMessage& operator>>(Communication::ProtocolMessage& message,
                                           QMap<QString, DeviceRawStatistics>& values);

// The service's whole raw statistics between two reports.
class ServiceRawStatistics
{
public:
    // Keyed by the user identifier the agent gave at its handshake.
    QMap<QString, AgentRawStatistics> Users;
    // Keyed by device id.
    QMap<QString, DeviceRawStatistics> Devices;
    // Initialised in place, since this class has no constructor that calls Clear.
    int FailedStatisticsSendingsCount = 0;

    void Clear();

    static Communication::ProtocolMessage& Serialize(Communication::ProtocolMessage& message,
                                                     ServiceRawStatistics const& value);
    static Communication::ProtocolMessage& Deserialize(Communication::ProtocolMessage& message,
                                                       ServiceRawStatistics& value);
};

} // namespace Statistics
} // namespace Zorv
