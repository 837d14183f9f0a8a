/*
 * Resets and transfers the statistics tree: the service holds users and devices, and a device
 * holds its base stations, discarded service-meter snapshots and connection attempts. Writing and
 * reading start at the top, and each level hands its containers to the operators of the level
 * below. Fields carry no tags, so each Serialize and Deserialize pair must keep the same order.
 */
#include "Basis/Statistics/ServiceRawStatistics.h"

#include "Basis/Statistics/KeyedReader.h"

namespace Zorv {
namespace Statistics {

using Communication::ProtocolMessage;

// Runs in the constructor too, where it gives the counters their first value; the containers are
// already empty then.
void DeviceRawStatistics::Clear()
{
    NetworkTechnologies = 0;
    ModelName = QString();
    DriverVersion = QString();
    FirmwareVersion = QString();
    IsEmulated = false;
    FailedScanningsCount = 0;
    SucceededScanningsCount = 0;
    FailedConnectionsCount = 0;
    ConnectedMilliseconds = 0;
    DisconnectedMilliseconds = 0;
    PermissionDeniedMilliseconds = 0;
    BaseStations.clear();
    ServiceMeterDiscardings.clear();
    NetworkEntries.clear();
}

ProtocolMessage& DeviceRawStatistics::Serialize(ProtocolMessage& message, DeviceRawStatistics const& value)
{
    return message << value.NetworkTechnologies << value.ModelName << value.DriverVersion << value.FirmwareVersion
                   << value.IsEmulated << value.FailedScanningsCount << value.SucceededScanningsCount
                   << value.FailedConnectionsCount << value.ConnectedMilliseconds << value.DisconnectedMilliseconds
                   << value.PermissionDeniedMilliseconds << value.BaseStations << value.ServiceMeterDiscardings
                   << value.NetworkEntries;
}

// The counters come before the three containers, whose length varies; a misread count there would
// shift everything that follows.
ProtocolMessage& DeviceRawStatistics::Deserialize(ProtocolMessage& message, DeviceRawStatistics& value)
{
    return message >> value.NetworkTechnologies >> value.ModelName >> value.DriverVersion >> value.FirmwareVersion >>
           value.IsEmulated >> value.FailedScanningsCount >> value.SucceededScanningsCount >>
           value.FailedConnectionsCount >> value.ConnectedMilliseconds >> value.DisconnectedMilliseconds >>
           value.PermissionDeniedMilliseconds >> value.BaseStations >> value.ServiceMeterDiscardings >>
           value.NetworkEntries;
}

ProtocolMessage& operator<<(ProtocolMessage& message, DeviceRawStatistics const& value)
{
    return DeviceRawStatistics::Serialize(message, value);
}

ProtocolMessage& operator>>(ProtocolMessage& message, DeviceRawStatistics& value)
{
    return DeviceRawStatistics::Deserialize(message, value);
}

// The 53 bytes are seven ints (28), three empty strings (12), one bool (1) and three empty
// containers (12). A field added to the record changes this sum. With 4 bytes for the key, a pair
// takes at least 57.
ProtocolMessage& operator>>(ProtocolMessage& message, QMap<QString, DeviceRawStatistics>& values)
{
    // The cleared record's 53 bytes.
    return Private::ReadKeyed(message, values, 53);
}

// Drops the devices themselves and not just their counters, so model names and versions must be
// filled in again afterwards.
void ServiceRawStatistics::Clear()
{
    Users.clear();
    Devices.clear();
    FailedStatisticsSendingsCount = 0;
}

ProtocolMessage& ServiceRawStatistics::Serialize(ProtocolMessage& message, ServiceRawStatistics const& value)
{
    return message << value.Users << value.Devices << value.FailedStatisticsSendingsCount;
}

// Called directly, as the service record has no stream operators of its own here.
ProtocolMessage& ServiceRawStatistics::Deserialize(ProtocolMessage& message, ServiceRawStatistics& value)
{
    return message >> value.Users >> value.Devices >> value.FailedStatisticsSendingsCount;
}

} // namespace Statistics
} // namespace Zorv
