/*
 * Holds one snapshot of service-meter values as plain data and declares its transfer, alone or in
 * the list that a device's statistics keep.
 */
#pragma once

#include "Basis/Communication/ProtocolMessage.h"
#include "Basis/System/DateTime.h"
#include "Basis/System/TimeSpan.h"

#include <QList>
#include <QString>

namespace Zorv {
namespace Statistics {

// A snapshot taken when the main device's service-meter values were discarded.
class ServiceMeterRawStatistics
{
public:
    QString Bsid;
    signed char Cinr;
    signed char Rssi;
    double TxPwr;
    // kbit/s.
    unsigned short DLSpeed;
    // The speed fields are unsigned short, so none holds more than 65535, which for DLSpeed is
    // about 65.5 Mbit/s.
    unsigned short ULSpeed;
    unsigned short DLSpeedMax;
    unsigned short ULSpeedMax;
    System::DateTime OccurredTime;
    System::TimeSpan ConnectedTime;
    unsigned char ServiceLevel;
    unsigned short DLSpeedEstimated;
    // Wider than Cinr, which is a signed char; the types decide which stream operators are chosen.
    int CinrMinDl;
    int CinrMaxDl;
    int UtilRateDl;
    int TableVersion;

    // A new snapshot equals a cleared one, with the times at their defaults and the numbers at
    // zero.
    ServiceMeterRawStatistics() { Clear(); }
    void Clear();
};

Communication::ProtocolMessage& operator<<(Communication::ProtocolMessage& message,
                                           ServiceMeterRawStatistics const& value);
Communication::ProtocolMessage& operator>>(Communication::ProtocolMessage& message, ServiceMeterRawStatistics& value);
Communication::ProtocolMessage& operator>>(Communication::ProtocolMessage& message,
                                           QList<ServiceMeterRawStatistics>& values);

} // namespace Statistics
} // namespace Zorv
