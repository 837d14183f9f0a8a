/*
 * Resets and transfers snapshots of service-meter values. The fields travel one after another
 * without names or tags, so a reader can tell them apart only by their position and type.
 */
#include "Basis/Statistics/ServiceMeterRawStatistics.h"

#include "Basis/Statistics/KeyedReader.h"

namespace Zorv {
namespace Statistics {

using Communication::ProtocolMessage;

// The constructor relies on this to give the plain numbers a value, so a new field needs a line
// here as well as in both operators.
void ServiceMeterRawStatistics::Clear()
{
    Bsid = QString();
    Cinr = 0;
    Rssi = 0;
    TxPwr = 0.0;
    DLSpeed = 0;
    ULSpeed = 0;
    DLSpeedMax = 0;
    ULSpeedMax = 0;
    OccurredTime = System::DateTime::MinValue;
    ConnectedTime = System::TimeSpan();
    ServiceLevel = 0;
    DLSpeedEstimated = 0;
    CinrMinDl = 0;
    CinrMaxDl = 0;
    UtilRateDl = 0;
    TableVersion = 0;
}

ProtocolMessage& operator<<(ProtocolMessage& message, ServiceMeterRawStatistics const& value)
{
    return message << value.Bsid << value.Cinr << value.Rssi << value.TxPwr << value.DLSpeed << value.ULSpeed
                   << value.DLSpeedMax << value.ULSpeedMax << value.OccurredTime << value.ConnectedTime
                   << value.ServiceLevel << value.DLSpeedEstimated << value.CinrMinDl << value.CinrMaxDl
                   << value.UtilRateDl << value.TableVersion;
}

// Must name the fields exactly as the writing operator does. Swapping two of them here would put
// each value into the other's field, and changing a member's type would change the bytes read for
// it and the minimum size used for lists.
ProtocolMessage& operator>>(ProtocolMessage& message, ServiceMeterRawStatistics& value)
{
    return message >> value.Bsid >> value.Cinr >> value.Rssi >> value.TxPwr >> value.DLSpeed >> value.ULSpeed >>
           value.DLSpeedMax >> value.ULSpeedMax >> value.OccurredTime >> value.ConnectedTime >> value.ServiceLevel >>
           value.DLSpeedEstimated >> value.CinrMinDl >> value.CinrMaxDl >> value.UtilRateDl >> value.TableVersion;
}

ProtocolMessage& operator>>(ProtocolMessage& message, QList<ServiceMeterRawStatistics>& values)
{
    // The string's count and 49 bytes.
    return Private::ReadList(message, values, 53);
}

} // namespace Statistics
} // namespace Zorv
