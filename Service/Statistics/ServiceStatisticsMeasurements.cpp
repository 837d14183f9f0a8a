/*
 * Turns the once-a-second readings of the three device groups into stays at base stations, each
 * stay split into measurement intervals. An update first reaches UpdateConnectionInfoConnected,
 * which decides whether the current stay goes on. If it does, ProcessMeasurement folds the reading
 * into the stay's last interval; if not, ProcessBsidEntryChange opens a stay and
 * StartNewMeasurementInterval gives it its first interval. Intervals are parallel lists inside the
 * stay, one element per interval, so the stay must exist before an interval is added, and an
 * interval before anything is measured. The current keys, interval starts and ping phase are
 * shared under lock_, which the methods enter again while calling each other, so it has to be
 * re-enterable.
 */
#include "Service/Statistics/ServiceStatisticsManager.h"

#include "Basis/Network/DeviceConnectionMode.h"
#include "Basis/System/MathUtils.h"
#include "Basis/System/Ping.h"
#include "Service/Statistics/NoBaseStation.h"

#include <algorithm>
#include <cmath>

namespace Zorv {
namespace Statistics {

using Network::NetworkStatistics;
using System::CriticalSectionLock;
using System::DateTime;
using System::MathUtils;

// In the stored unit of 1/1024 Mbit/s: 1024 is 1 Mbit/s and 20000 about 19.5 Mbit/s.
QVector<unsigned short> const ServiceStatisticsManager::SPEED_BOUNDS = {1,    64,   128,  256,   512,
                                                                        1024, 2048, 5000, 10000, 20000};
QVector<signed char> const ServiceStatisticsManager::SIGNAL_QUALITY_BOUNDS = {2, 12, 23};
QVector<short> const ServiceStatisticsManager::REFERENCE_SIGNAL_STRENGTH_BOUNDS = {-105, -90, -75};
System::TimeSpan const ServiceStatisticsManager::MEASUREMENT_INTERVAL(300);
System::TimeSpan const ServiceStatisticsManager::INTERVAL_10_SECONDS(10);

namespace {

// A stay goes on only while its measurements come at most this far apart.
System::TimeSpan const StayContinuation(5);
// The marker is also kept in signed char lists and recognised by comparison with this int, which
// works only for a value that a signed char can hold.
int const NoValue = NetworkStatistics::NO_SIGNAL_VALUE;
double const NoTransmitPower = NetworkStatistics::NO_TRANSMIT_POWER;

// The marker is tested before clamping, or a missing value would be pulled into the range and pass
// for a reading. A real signal strength of -20 with the limits -123 and -30 becomes -30.
int ClampSignal(int value, int low, int high)
{
    return value == NoValue ? value : std::clamp(value, low, high);
}

// As ClampSignal, but with a tolerant comparison, because a double marker need not match bit for
// bit.
double ClampDouble(double value, double marker, double low, double high)
{
    return MathUtils::IsEqualFuzzy(value, marker) ? value : std::clamp(value, low, high);
}


// Works on the open interval, the last element, so the list must not be empty. A marker there
// means "no value yet" and is replaced by the first reading whatever its size; otherwise a marker
// above the real readings would remain as the maximum.
template <typename T>
void RaiseMax(QVector<T>& list, T value, T marker)
{
    T& last = list.last();
    if (value > last || last == marker)
        last = value;
}

template <typename T>
void LowerMin(QVector<T>& list, T value, T marker)
{
    T& last = list.last();
    if (value < last || last == marker)
        last = value;
}

// For lists of double these overloads win over the templates and compare the marker tolerantly.
// They must stay declared before AddSignal: a template finds such helpers only among the earlier
// declarations, and would otherwise quietly use the exact comparison.
void RaiseMax(QVector<double>& list, double value, double marker)
{
    double& last = list.last();
    if (value > last || MathUtils::IsEqualFuzzy(last, marker))
        last = value;
}

void LowerMin(QVector<double>& list, double value, double marker)
{
    double& last = list.last();
    if (value < last || MathUtils::IsEqualFuzzy(last, marker))
        last = value;
}

// One measurement's values, clamped to their ranges; markers stay markers.
struct Measurement
{
    // The names in order: signal strength, signal quality, reference signal strength, reference
    // signal quality, transmit power, incoming speed and outgoing speed, the speeds in 1/1024
    // Mbit/s.
    signed char ss;
    signed char sq;
    short rs;
    double rq;
    double tx;
    unsigned short dl;
    unsigned short ul;

    // The integer signals are clamped before the cast, so that readings fit their narrow types.
    // Reference signal quality uses the integer marker converted to double, while transmit power
    // has a marker of its own. Speeds have none: zero stands for no traffic.
    explicit Measurement(NetworkStatistics const& statistics)
        : ss(static_cast<signed char>(ClampSignal(statistics.signalStrength, -123, -30))),
          sq(static_cast<signed char>(ClampSignal(statistics.signalQuality, -10, 53))),
          rs(static_cast<short>(ClampSignal(statistics.referenceSignalStrength, -140, -44))),
          rq(ClampDouble(statistics.referenceSignalQuality, NoValue, -19.5, -3.0)),
          tx(ClampDouble(statistics.transmitPower, NoTransmitPower, -84.0, 43.5)),
          dl(ServiceStatisticsManager::ToStoredSpeed(statistics.currentIncomingSpeed)),
          ul(ServiceStatisticsManager::ToStoredSpeed(statistics.currentOutgoingSpeed))
    {
    }

    bool HasReferenceQuality() const { return !MathUtils::IsEqualFuzzy(rq, NoValue); }
    bool HasTransmitPower() const { return !MathUtils::IsEqualFuzzy(tx, NoTransmitPower); }
};

// Extremes always, sums only while the gateway is being pinged.
template <typename T, typename S>
void AddSignal(QVector<T>& max, QVector<T>& min, QVector<S>& sum, T value, T marker, bool sampled)
{
    RaiseMax(max, value, marker);
    LowerMin(min, value, marker);
    if (sampled)
        sum.last() += value;
}

// A new interval's empty sample list.
template <typename T>
void AppendInterval(QVector<QVector<T>>& samples)
{
    samples.append(QVector<T>());
}

Network::NETWORK_TECHNOLOGY TechnologyOf(NetworkStatistics const& statistics)
{
    return Network::DeviceConnectionModeHelper::DEVICE_CONNECTION_MODE_To_NETWORK_TECHNOLOGY(
        statistics.connectionMode);
}

} // namespace

// For example, 1.5 becomes 1536, 0.0005 becomes 0 and 100, which gives 102400 units, becomes
// 65535.
unsigned short ServiceStatisticsManager::ToStoredSpeed(double megabits)
{
    double const units = std::trunc(megabits * 1024.0);
    // Written as a negation so that NaN, for which each comparison is false, also ends as 0.
    if (!(units > 0))
        return 0;
    // The limit is applied while the value is still a double, since casting one beyond the
    // target's range is undefined.
    return static_cast<unsigned short>(std::min(units, double(MAX_STORED_SPEED)));
}

// The integer division drops the remainder before the limits apply: 1023 gives 0, 2048 gives 2, a
// negative estimate gives 0 and 70000000, divided to 68359, gives 65535.
unsigned short ServiceStatisticsManager::ToStoredEstimatedSpeed(int estimatedSpeed)
{
    return static_cast<unsigned short>(std::clamp(estimatedSpeed / 1024, 0, int(MAX_STORED_SPEED)));
}

void ServiceStatisticsManager::UpdateMainDeviceConnectionInfoConnected(QString const& deviceId,
                                                                       NetworkStatistics const& statistics)
{
    UpdateConnectionInfoConnected(Main, deviceId, statistics);
}

void ServiceStatisticsManager::UpdateWifiDeviceConnectionInfoConnected(QString const& deviceId,
                                                                       NetworkStatistics const& statistics)
{
    UpdateConnectionInfoConnected(Wifi, deviceId, statistics);
}

void ServiceStatisticsManager::UpdateFixedDeviceConnectionInfoConnected(QString const& deviceId,
                                                                        NetworkStatistics const& statistics)
{
    UpdateConnectionInfoConnected(Fixed, deviceId, statistics);
}

void ServiceStatisticsManager::UpdateMainDeviceConnectionInfoNotConnected()
{
    // Held over both calls, so that no measurement comes between the end of the pings and the end
    // of the stay.
    CriticalSectionLock guard(lock_);
    StopPing();
    ProcessBsidEntryChange(Main, BsidEntryKey());
}

void ServiceStatisticsManager::UpdateWifiDeviceConnectionInfoNotConnected()
{
    // The empty key adds no entry, it only replaces the current one. The next connected update
    // therefore opens a new stay, even when it comes within five seconds at the same base station.
    ProcessBsidEntryChange(Wifi, BsidEntryKey());
}

void ServiceStatisticsManager::UpdateFixedDeviceConnectionInfoNotConnected()
{
    ProcessBsidEntryChange(Fixed, BsidEntryKey());
}

// Looks up with operator[], which creates missing records on the way, so an unknown device or base
// station yields an empty list. The caller must hold lock_ for as long as it uses the reference.
QList<BaseStationEntry>& ServiceStatisticsManager::EntriesOf(QString const& deviceId, QString const& bsid)
{
    return rawStatistics_.Devices[deviceId].BaseStations[bsid].Entries;
}

void ServiceStatisticsManager::UpdateConnectionInfoConnected(DEVICE_GROUP group, QString const& deviceId,
                                                             NetworkStatistics const& statistics)
{
    QString const& bsid = statistics.baseStationId;
    // Leaves the current stay as it is; if such updates last longer than the continuation time,
    // the next usable one opens a new stay.
    if (statistics.ipAddress.isEmpty() || deviceId.isEmpty())
        return;
    // A Fixed device may have no base station; its stays are then filed under the empty bsid.
    if (group != Fixed && (bsid.isEmpty() || bsid == NoBaseStation))
        return;
    CriticalSectionLock guard(lock_);
    DateTime const now = DateTime::Now();
    BsidEntryKey key;
    key.deviceId = deviceId;
    key.bsid = bsid;
    key.ipAddress = statistics.ipAddress;
    key.technology = TechnologyOf(statistics);
    QList<BaseStationEntry> const& entries = EntriesOf(deviceId, bsid);
    // Without a recorded stay the exit time is MinValue, so a matching key alone cannot continue a
    // stay that is no longer in the statistics.
    DateTime const lastExit = entries.isEmpty() ? DateTime::MinValue : entries.last().ExitTime;
    // Needs the same key, a clock not set back behind the last measurement and a gap of at most
    // five seconds. After a measurement at 12:00:00, one at 12:00:05 continues the stay and one at
    // 12:00:06 opens another.
    if (currentKeys_[group] == key && lastExit <= now && now <= lastExit + StayContinuation)
    {
        // Measured before the interval is changed: the reading that finds the interval over still
        // belongs to it, and its byte totals become the start of the next, so no traffic is lost
        // between the two.
        ProcessMeasurement(group, deviceId, statistics);
        if (intervalStarts_[group] + MEASUREMENT_INTERVAL < now)
            StartNewMeasurementInterval(group, deviceId, bsid, statistics);
        return;
    }
    // The update that opens a stay is not measured.
    ProcessBsidEntryChange(group, key);
    StartNewMeasurementInterval(group, deviceId, bsid, statistics);
}

// Opens a stay when the key names one; an empty key only ends the current one. The stay left
// behind is not touched, as its exit time already is that of its last measurement.
void ServiceStatisticsManager::ProcessBsidEntryChange(DEVICE_GROUP group, BsidEntryKey const& key)
{
    CriticalSectionLock guard(lock_);
    if (!key.deviceId.isEmpty() && !key.ipAddress.isEmpty() && (group == Fixed || !key.bsid.isEmpty()))
    {
        BaseStationEntry entry;
        entry.EntryTime = DateTime::Now();
        // Gives the stay a valid end from the start: the next update compares itself with it, and
        // a stay that is never measured has length zero.
        entry.ExitTime = entry.EntryTime;
        entry.IpAddress = key.ipAddress;
        entry.NetworkTechnology = key.technology;
        EntriesOf(key.deviceId, key.bsid).append(entry);
    }
    currentKeys_[group] = key;
}

// Appends one element to each list of the interval, so that the same index means the same interval
// throughout. A new per-interval list must be extended here too, because ProcessMeasurement writes
// to the last elements without checking each list.
void ServiceStatisticsManager::StartNewMeasurementInterval(DEVICE_GROUP group, QString const& deviceId,
                                                           QString const& bsid, NetworkStatistics const& statistics)
{
    if (deviceId.isEmpty() || (group != Fixed && bsid.isEmpty()))
        return;
    CriticalSectionLock guard(lock_);
    QList<BaseStationEntry>& entries = EntriesOf(deviceId, bsid);
    if (entries.isEmpty())
        return;
    BaseStationEntry& stay = entries.last();
    stay.MeasurementsCount.append(0);
    stay.SignalStrengthSum.append(0);
    stay.SignalQualitySum.append(0);
    stay.ReferenceSignalStrengthSum.append(0);
    stay.ReferenceSignalQualitySum.append(0.0);
    stay.TransmitPowerSum.append(0.0);
    // Extremes start as markers, so that the first reading sets both; the speed maxima can start
    // at zero, below any traffic.
    stay.SignalStrengthMax.append(NoValue);
    stay.SignalStrengthMin.append(NoValue);
    stay.SignalQualityMax.append(NoValue);
    stay.SignalQualityMin.append(NoValue);
    stay.ReferenceSignalStrengthMax.append(NoValue);
    stay.ReferenceSignalStrengthMin.append(NoValue);
    stay.ReferenceSignalQualityMax.append(NoValue);
    stay.ReferenceSignalQualityMin.append(NoValue);
    stay.TransmitPowerMax.append(NoTransmitPower);
    stay.TransmitPowerMin.append(NoTransmitPower);
    stay.IncomingSpeedMax.append(0);
    stay.OutgoingSpeedMax.append(0);
    stay.PingRttMax.append(System::Ping::INVALID_PING_RTT);
    stay.PingRttMin.append(System::Ping::INVALID_PING_RTT);
    stay.PingCount.append(0);
    stay.PingRttSum.append(0);
    stay.ServiceMeterValid.append(false);
    stay.ServiceMeterServiceLevel.append(0);
    stay.ServiceMeterEstimatedIncomingSpeed.append(0);
    stay.ServiceMeterCinrMin.append(0);
    stay.ServiceMeterCinrMax.append(0);
    stay.ServiceMeterUtilizationRate.append(0);
    // Start and stop begin equal, so an interval without a measurement shows no traffic.
    // Measurements move only the stop: a start of 1000 and a stop of 5000 mean 4000 bytes.
    qint64 const received = statistics.GetTotalBytesReceived();
    qint64 const sent = statistics.GetTotalBytesSent();
    stay.BytesReceivedOnStart.append(received);
    stay.BytesReceivedOnStop.append(received);
    stay.BytesSentOnStart.append(sent);
    stay.BytesSentOnStop.append(sent);
    if (group == Main)
    {
        // Cleared before StartPing, so that a phase left on by the previous interval does not feed
        // the sums of the new one.
        isPingPhase_ = false;
        StartPing(deviceId, bsid);
        AppendInterval(stay.IncomingSpeedLocalMax10Seconds);
        AppendInterval(stay.OutgoingSpeedLocalMax10Seconds);
        AppendInterval(stay.SignalStrengthOnIncomingSpeedLocalMax);
        AppendInterval(stay.SignalQualityOnIncomingSpeedLocalMax);
        AppendInterval(stay.ReferenceSignalStrengthOnIncomingSpeedLocalMax);
        AppendInterval(stay.ReferenceSignalQualityOnIncomingSpeedLocalMax);
        AppendInterval(stay.TransmitPowerOnIncomingSpeedLocalMax);
        stay.SignalStrengthOnIncomingSpeedMax.append(NoValue);
        stay.SignalQualityOnIncomingSpeedMax.append(NoValue);
        stay.ReferenceSignalStrengthOnIncomingSpeedMax.append(NoValue);
        stay.ReferenceSignalQualityOnIncomingSpeedMax.append(NoValue);
        stay.TransmitPowerOnIncomingSpeedMax.append(NoTransmitPower);
        // MinValue lets the first non-zero speed open a sample at once. With the old window still
        // running, the new interval's empty list would have no sample to raise until that window
        // ended.
        downloadSampleWindowStart_ = DateTime::MinValue;
        uploadSampleWindowStart_ = DateTime::MinValue;
        stay.IncomingSpeedHistograms.append(Histogram<unsigned short>(SPEED_BOUNDS));
        stay.OutgoingSpeedHistograms.append(Histogram<unsigned short>(SPEED_BOUNDS));
        stay.SignalQualityHistograms.append(Histogram<signed char>(SIGNAL_QUALITY_BOUNDS));
        stay.ReferenceSignalStrengthHistograms.append(Histogram<short>(REFERENCE_SIGNAL_STRENGTH_BOUNDS));
    }
    intervalStarts_[group] = DateTime::Now();
}

void ServiceStatisticsManager::ProcessMeasurement(DEVICE_GROUP group, QString const& deviceId,
                                                  NetworkStatistics const& statistics)
{
    QString const& bsid = statistics.baseStationId;
    if (deviceId.isEmpty() || (group != Fixed && bsid.isEmpty()))
        return;
    // Built from the arguments alone, hence before the lock is taken.
    Measurement const m(statistics);
    CriticalSectionLock guard(lock_);
    QList<BaseStationEntry>& entries = EntriesOf(deviceId, bsid);
    // The stay got its first interval when it opened; an empty list here would be a fault of ours.
    if (entries.isEmpty() || entries.last().MeasurementsCount.isEmpty())
        return;
    BaseStationEntry& stay = entries.last();
    DateTime const now = DateTime::Now();
    // This is the time by which the next update judges whether the stay goes on.
    stay.ExitTime = now;
    // One flag gates the sums of all three groups, and a new Main interval clears it.
    bool const sampled = isPingPhase_;
    // Typed copies of the marker: AddSignal deduces one type from lists, value and marker, and
    // would not compile with the int.
    signed char const noSignal = NoValue;
    short const noReference = NoValue;
    if (m.ss != NoValue)
        AddSignal(stay.SignalStrengthMax, stay.SignalStrengthMin, stay.SignalStrengthSum, m.ss, noSignal, sampled);
    if (m.sq != NoValue)
        AddSignal(stay.SignalQualityMax, stay.SignalQualityMin, stay.SignalQualitySum, m.sq, noSignal, sampled);
    if (m.rs != NoValue)
        AddSignal(stay.ReferenceSignalStrengthMax, stay.ReferenceSignalStrengthMin, stay.ReferenceSignalStrengthSum,
                  m.rs, noReference, sampled);
    if (m.HasReferenceQuality())
        AddSignal(stay.ReferenceSignalQualityMax, stay.ReferenceSignalQualityMin, stay.ReferenceSignalQualitySum,
                  m.rq, double(NoValue), sampled);
    if (m.HasTransmitPower())
        AddSignal(stay.TransmitPowerMax, stay.TransmitPowerMin, stay.TransmitPowerSum, m.tx, NoTransmitPower,
                  sampled);
    if (sampled)
        ++stay.MeasurementsCount.last();

    // Strictly greater, so the signals kept are those at the first time the top speed was reached.
    // Without any traffic they stay markers.
    if (m.dl > stay.IncomingSpeedMax.last())
    {
        stay.IncomingSpeedMax.last() = m.dl;
        if (group == Main)
        {
            stay.SignalStrengthOnIncomingSpeedMax.last() = m.ss;
            stay.SignalQualityOnIncomingSpeedMax.last() = m.sq;
            stay.ReferenceSignalStrengthOnIncomingSpeedMax.last() = m.rs;
            stay.ReferenceSignalQualityOnIncomingSpeedMax.last() = m.rq;
            stay.TransmitPowerOnIncomingSpeedMax.last() = m.tx;
        }
    }
    if (m.ul > stay.OutgoingSpeedMax.last())
        stay.OutgoingSpeedMax.last() = m.ul;

    // Taken once per interval, from the first measurement with service meter data after PingCount
    // has left zero.
    if (stay.PingCount.last() != 0 && !stay.ServiceMeterValid.last() && !statistics.hasNoServiceMeterData)
    {
        stay.ServiceMeterValid.last() = true;
        stay.ServiceMeterServiceLevel.last() = static_cast<unsigned char>(statistics.serviceLevel);
        stay.ServiceMeterEstimatedIncomingSpeed.last() = ToStoredEstimatedSpeed(statistics.serviceMeterEstimatedSpeed);
        stay.ServiceMeterCinrMin.last() = static_cast<signed char>(statistics.serviceMeterCinrMinDl);
        stay.ServiceMeterCinrMax.last() = static_cast<signed char>(statistics.serviceMeterCinrMaxDl);
        stay.ServiceMeterUtilizationRate.last() = static_cast<unsigned char>(statistics.serviceMeterUtilRateDl);
    }
    stay.BytesReceivedOnStop.last() = statistics.GetTotalBytesReceived();
    stay.BytesSentOnStop.last() = statistics.GetTotalBytesSent();

    // The sample lists and histograms below get their elements only from Main intervals; last() on
    // an empty list would be invalid.
    if (group != Main || stay.IncomingSpeedLocalMax10Seconds.isEmpty())
        return;
    if (m.dl != 0)
    {
        // A window starts with the reading that opens it, not on a fixed grid. If 500 opens one at
        // 12:00:00, 800 at 12:00:04 replaces it, 12:00:10 still belongs to it and a reading at
        // 12:00:11 opens the next.
        if (downloadSampleWindowStart_ + INTERVAL_10_SECONDS < now)
        {
            // The six lists grow together and are replaced together, so that an index gives a peak
            // and the signals measured with it.
            stay.IncomingSpeedLocalMax10Seconds.last().append(m.dl);
            stay.SignalStrengthOnIncomingSpeedLocalMax.last().append(m.ss);
            stay.SignalQualityOnIncomingSpeedLocalMax.last().append(m.sq);
            stay.ReferenceSignalStrengthOnIncomingSpeedLocalMax.last().append(m.rs);
            stay.ReferenceSignalQualityOnIncomingSpeedLocalMax.last().append(m.rq);
            stay.TransmitPowerOnIncomingSpeedLocalMax.last().append(m.tx);
            downloadSampleWindowStart_ = now;
        }
        else if (!stay.IncomingSpeedLocalMax10Seconds.last().isEmpty() &&
                 m.dl > stay.IncomingSpeedLocalMax10Seconds.last().last())
        {
            stay.IncomingSpeedLocalMax10Seconds.last().last() = m.dl;
            stay.SignalStrengthOnIncomingSpeedLocalMax.last().last() = m.ss;
            stay.SignalQualityOnIncomingSpeedLocalMax.last().last() = m.sq;
            stay.ReferenceSignalStrengthOnIncomingSpeedLocalMax.last().last() = m.rs;
            stay.ReferenceSignalQualityOnIncomingSpeedLocalMax.last().last() = m.rq;
            stay.TransmitPowerOnIncomingSpeedLocalMax.last().last() = m.tx;
        }
    }
    // Uploads have their own window, and no signals are kept with their peaks.
    if (m.ul != 0)
    {
        QVector<unsigned short>& samples = stay.OutgoingSpeedLocalMax10Seconds.last();
        if (uploadSampleWindowStart_ + INTERVAL_10_SECONDS < now)
        {
            samples.append(m.ul);
            uploadSampleWindowStart_ = now;
        }
        else if (!samples.isEmpty() && m.ul > samples.last())
        {
            samples.last() = m.ul;
        }
    }
    // Speeds are counted in every Main measurement, zero included and whatever the ping phase.
    // Signals are left out when missing, as the marker would otherwise be counted as a reading.
    stay.IncomingSpeedHistograms.last().IncreaseBin(m.dl);
    stay.OutgoingSpeedHistograms.last().IncreaseBin(m.ul);
    if (m.sq != NoValue)
        stay.SignalQualityHistograms.last().IncreaseBin(m.sq);
    if (m.rs != NoValue)
        stay.ReferenceSignalStrengthHistograms.last().IncreaseBin(m.rs);
}

} // namespace Statistics
} // namespace Zorv
