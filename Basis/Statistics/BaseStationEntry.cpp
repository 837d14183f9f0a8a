/*
 * Clears, stores, loads and compares the record of one stay through a single list of its fields.
 * ForEachField holds that list; Clear, Serialize and Deserialize each pass it a different
 * function, so they cannot disagree on which fields exist or in which order they travel. Equality
 * uses the list too, as it compares the bytes Serialize writes. GetMedianValues stands apart and
 * boils the ten-second values of each interval down to one value per output.
 */
#include "Basis/Statistics/BaseStationEntry.h"

#include "Basis/System/Assert.h"
#include "Basis/System/MathUtils.h"

namespace Zorv {
namespace Statistics {

using Communication::ProtocolMessage;

// The order of the visits is the wire format: moving one breaks the reading of stored files, and a
// field left out is neither cleared, stored nor compared. Entry is deduced as const for Serialize
// and non-const for Clear and Deserialize. The comma operator runs the visits strictly left to
// right.
template <typename Entry, typename Visit>
void BaseStationEntry::ForEachField(Entry& e, Visit&& visit)
{
    visit(e.EntryTime), visit(e.ExitTime), visit(e.IpAddress), visit(e.NetworkTechnology);
    visit(e.MeasurementsCount), visit(e.SignalStrengthSum), visit(e.SignalQualitySum);
    visit(e.ReferenceSignalStrengthSum), visit(e.ReferenceSignalQualitySum), visit(e.TransmitPowerSum);
    visit(e.SignalStrengthMax), visit(e.SignalStrengthMin), visit(e.SignalQualityMax), visit(e.SignalQualityMin);
    visit(e.ReferenceSignalStrengthMax), visit(e.ReferenceSignalStrengthMin);
    visit(e.ReferenceSignalQualityMax), visit(e.ReferenceSignalQualityMin);
    visit(e.TransmitPowerMax), visit(e.TransmitPowerMin);
    visit(e.IncomingSpeedMax), visit(e.OutgoingSpeedMax), visit(e.PingRttMax), visit(e.PingRttMin);
    visit(e.PingCount), visit(e.PingRttSum), visit(e.ServiceMeterValid), visit(e.ServiceMeterServiceLevel);
    visit(e.ServiceMeterEstimatedIncomingSpeed), visit(e.ServiceMeterCinrMin), visit(e.ServiceMeterCinrMax);
    visit(e.ServiceMeterUtilizationRate), visit(e.BytesReceivedOnStart);
    // The stored files have the stop count received before the start count sent.
    visit(e.BytesReceivedOnStop), visit(e.BytesSentOnStart), visit(e.BytesSentOnStop);
    visit(e.IncomingSpeedLocalMax10Seconds), visit(e.OutgoingSpeedLocalMax10Seconds);
    visit(e.SignalStrengthOnIncomingSpeedLocalMax), visit(e.SignalQualityOnIncomingSpeedLocalMax);
    visit(e.ReferenceSignalStrengthOnIncomingSpeedLocalMax), visit(e.ReferenceSignalQualityOnIncomingSpeedLocalMax);
    visit(e.TransmitPowerOnIncomingSpeedLocalMax);
    visit(e.IncomingSpeedHistograms), visit(e.OutgoingSpeedHistograms), visit(e.SignalQualityHistograms);
    visit(e.ReferenceSignalStrengthHistograms);
    // The class declares these five before PingCount, yet they travel last, so the declaration
    // order is no guide to the wire order.
    visit(e.SignalStrengthOnIncomingSpeedMax), visit(e.SignalQualityOnIncomingSpeedMax);
    visit(e.ReferenceSignalStrengthOnIncomingSpeedMax), visit(e.ReferenceSignalQualityOnIncomingSpeedMax);
    visit(e.TransmitPowerOnIncomingSpeedMax);
}

namespace {

struct ClearField
{
    void operator()(System::DateTime& time) const { time = System::DateTime::MinValue; }
    void operator()(QString& text) const { text = QString(); }
    void operator()(Network::NETWORK_TECHNOLOGY& technology) const { technology = Network::NETWORK_TECHNOLOGY(0); }
    // Takes the nested sequences and the histograms as well; they end up with no intervals, not
    // with intervals of zeros.
    template <typename T>
    void operator()(QVector<T>& items) const { items.clear(); }
};

// The element at index of one interval, or the missing mark where a damaged
// record holds fewer elements than the speeds.
template <typename T>
T ElementOr(QVector<T> const& values, int index, T missing)
{
    // Checks the upper end only, so a negative index has to be handled before the call.
    return index < values.size() ? values[index] : missing;
}

} // namespace

void BaseStationEntry::Clear()
{
    ForEachField(*this, ClearField());
}

void BaseStationEntry::GetMedianValues(QVector<unsigned short>& incoming, QVector<unsigned short>& outgoing,
                                       QVector<signed char>& strength, QVector<signed char>& quality,
                                       QVector<short>& referenceStrength, QVector<double>& referenceQuality,
                                       QVector<double>& power) const
{
    // The loop below uses one i for all six sequences, so they must cover equally many intervals.
    // On a mismatch nothing is appended, not even to outgoing.
    if (ALARM_IF(IncomingSpeedLocalMax10Seconds.size() != SignalStrengthOnIncomingSpeedLocalMax.size() ||
                 IncomingSpeedLocalMax10Seconds.size() != SignalQualityOnIncomingSpeedLocalMax.size() ||
                 IncomingSpeedLocalMax10Seconds.size() != ReferenceSignalStrengthOnIncomingSpeedLocalMax.size() ||
                 IncomingSpeedLocalMax10Seconds.size() != ReferenceSignalQualityOnIncomingSpeedLocalMax.size() ||
                 IncomingSpeedLocalMax10Seconds.size() != TransmitPowerOnIncomingSpeedLocalMax.size()))
        return;

    for (int i = 0; i < IncomingSpeedLocalMax10Seconds.size(); ++i)
    {
        QVector<unsigned short> const& speeds = IncomingSpeedLocalMax10Seconds[i];
        // The index refers to the unsorted list, so it also finds the signal values measured with
        // that speed. For speeds 300, 100 and 200 the median 200 is at index 2, and strength gets
        // the third element of its interval, or 127 if that holds only two.
        int const index = System::MathUtils::IndexOfMedian(speeds);
        if (index < 0)
        {
            // An interval without a median still adds one element to each of these outputs, which
            // keeps them aligned by interval.
            incoming.append(0);
            strength.append(127);
            quality.append(127);
            referenceStrength.append(127);
            referenceQuality.append(127.0);
            power.append(44.0);
            continue;
        }
        incoming.append(speeds[index]);
        // The type is spelled out because the int 127 would clash with the element type in
        // deduction.
        strength.append(ElementOr<signed char>(SignalStrengthOnIncomingSpeedLocalMax[i], index, 127));
        quality.append(ElementOr<signed char>(SignalQualityOnIncomingSpeedLocalMax[i], index, 127));
        referenceStrength.append(ElementOr<short>(ReferenceSignalStrengthOnIncomingSpeedLocalMax[i], index, 127));
        referenceQuality.append(ElementOr(ReferenceSignalQualityOnIncomingSpeedLocalMax[i], index, 127.0));
        power.append(ElementOr(TransmitPowerOnIncomingSpeedLocalMax[i], index, 44.0));
    }
    // Outgoing speeds have no signal values beside them, and their number of intervals is not
    // compared with the incoming one, so outgoing may differ in length from the other outputs.
    for (QVector<unsigned short> const& speeds : OutgoingSpeedLocalMax10Seconds)
    {
        int const index = System::MathUtils::IndexOfMedian(speeds);
        outgoing.append(index < 0 ? 0 : speeds[index]);
    }
}

ProtocolMessage& BaseStationEntry::Serialize(ProtocolMessage& message, BaseStationEntry const& value)
{
    ForEachField(value, [&message](auto const& field) { message << field; });
    return message;
}

ProtocolMessage& BaseStationEntry::Deserialize(ProtocolMessage& message, BaseStationEntry& value)
{
    // Sequences, nested ones too, go to the ReadValue overload that checks a count before
    // reserving room; other fields go to their own operator.
    ForEachField(value, [&message](auto& field) { Private::ReadValue(message, field); });
    return message;
}

bool BaseStationEntry::operator==(BaseStationEntry const& other) const
{
    ProtocolMessage mine;
    ProtocolMessage theirs;
    Serialize(mine, *this);
    Serialize(theirs, other);
    // Comparing the lengths first keeps memcmp inside both buffers.
    return mine.GetBufferLen() == theirs.GetBufferLen() &&
           std::memcmp(mine.GetBuffer(), theirs.GetBuffer(), static_cast<size_t>(mine.GetBufferLen())) == 0;
}

ProtocolMessage& operator<<(ProtocolMessage& message, BaseStationEntry const& value)
{
    return BaseStationEntry::Serialize(message, value);
}

ProtocolMessage& operator>>(ProtocolMessage& message, BaseStationEntry& value)
{
    return BaseStationEntry::Deserialize(message, value);
}

} // namespace Statistics
} // namespace Zorv
