#pragma once

#include "Basis/Communication/ProtocolMessage.h"
#include "Basis/Network/NetworkTechnology.h"
#include "Basis/Statistics/Histogram.h"
#include "Basis/System/DateTime.h"

#include <QString>
#include <QVector>

namespace Zorv {
namespace Statistics {

// One stay of a device on one base station. Each per-interval field holds one
// element per measurement interval; speeds in kbit/s, 127 (127.0) marks a
// missing signal value and 44.0 a missing transmit power.
class BaseStationEntry
{
public:
    System::DateTime EntryTime;
    System::DateTime ExitTime;
    QString IpAddress;
    Network::NETWORK_TECHNOLOGY NetworkTechnology;
    QVector<unsigned int> MeasurementsCount;
    QVector<int> SignalStrengthSum;
    QVector<int> SignalQualitySum;
    QVector<int> ReferenceSignalStrengthSum;
    QVector<double> ReferenceSignalQualitySum;
    QVector<double> TransmitPowerSum;
    QVector<signed char> SignalStrengthMax;
    QVector<signed char> SignalStrengthMin;
    QVector<signed char> SignalQualityMax;
    QVector<signed char> SignalQualityMin;
    QVector<short> ReferenceSignalStrengthMax;
    QVector<short> ReferenceSignalStrengthMin;
    QVector<double> ReferenceSignalQualityMax;
    QVector<double> ReferenceSignalQualityMin;
    QVector<double> TransmitPowerMax;
    QVector<double> TransmitPowerMin;
    QVector<unsigned short> IncomingSpeedMax;
    QVector<unsigned short> OutgoingSpeedMax;
    QVector<unsigned short> PingRttMax;
    QVector<unsigned short> PingRttMin;
    QVector<signed char> SignalStrengthOnIncomingSpeedMax;
    QVector<signed char> SignalQualityOnIncomingSpeedMax;
    QVector<short> ReferenceSignalStrengthOnIncomingSpeedMax;
    QVector<double> ReferenceSignalQualityOnIncomingSpeedMax;
    QVector<double> TransmitPowerOnIncomingSpeedMax;
    QVector<unsigned int> PingCount;
    QVector<unsigned int> PingRttSum;
    QVector<bool> ServiceMeterValid;
    QVector<unsigned char> ServiceMeterServiceLevel;
    QVector<unsigned short> ServiceMeterEstimatedIncomingSpeed;
    QVector<signed char> ServiceMeterCinrMin;
    QVector<signed char> ServiceMeterCinrMax;
    QVector<unsigned char> ServiceMeterUtilizationRate;
    QVector<qint64> BytesReceivedOnStart;
    QVector<qint64> BytesSentOnStart;
    QVector<qint64> BytesReceivedOnStop;
    QVector<qint64> BytesSentOnStop;
    // Per interval, the highest incoming speed of each ten-second window and
    // the signal values measured at each of them.
    QVector<QVector<unsigned short>> IncomingSpeedLocalMax10Seconds;
    QVector<QVector<unsigned short>> OutgoingSpeedLocalMax10Seconds;
    QVector<QVector<signed char>> SignalStrengthOnIncomingSpeedLocalMax;
    QVector<QVector<signed char>> SignalQualityOnIncomingSpeedLocalMax;
    QVector<QVector<short>> ReferenceSignalStrengthOnIncomingSpeedLocalMax;
    QVector<QVector<double>> ReferenceSignalQualityOnIncomingSpeedLocalMax;
    QVector<QVector<double>> TransmitPowerOnIncomingSpeedLocalMax;
    QVector<Histogram<unsigned short>> IncomingSpeedHistograms;
    QVector<Histogram<unsigned short>> OutgoingSpeedHistograms;
    QVector<Histogram<signed char>> SignalQualityHistograms;
    QVector<Histogram<short>> ReferenceSignalStrengthHistograms;

    BaseStationEntry() { Clear(); }
    void Clear();

    // Per interval, the median of the ten-second speed maxima with the signal
    // values at it; appends to the outputs.
    void GetMedianValues(QVector<unsigned short>& incoming, QVector<unsigned short>& outgoing,
                         QVector<signed char>& strength, QVector<signed char>& quality,
                         QVector<short>& referenceStrength, QVector<double>& referenceQuality,
                         QVector<double>& power) const;

    static Communication::ProtocolMessage& Serialize(Communication::ProtocolMessage& message,
                                                     BaseStationEntry const& value);
    static Communication::ProtocolMessage& Deserialize(Communication::ProtocolMessage& message,
                                                       BaseStationEntry& value);

    bool operator==(BaseStationEntry const& other) const;

private:
    // Visits every field in wire order with the same function.
    template <typename Entry, typename Visit>
    static void ForEachField(Entry& entry, Visit&& visit);
};

Communication::ProtocolMessage& operator<<(Communication::ProtocolMessage& message, BaseStationEntry const& value);
Communication::ProtocolMessage& operator>>(Communication::ProtocolMessage& message, BaseStationEntry& value);

} // namespace Statistics
} // namespace Zorv
