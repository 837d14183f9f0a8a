/*
 * Keeps the report period in step with the clock, adds up the time devices spend in each state and
 * records service meter discardings. The update timer's routine leads: it takes the device
 * snapshots, then under lock_ credits the time since the last tick and lets TryCloseReport check
 * the period. When the period has ended, its report is written before the statistics start anew
 * and are saved. Discardings arrive on a separate path and share only the lock and the raw
 * statistics.
 */
#include "Service/Statistics/ServiceStatisticsManager.h"

#include "Basis/System/Assert.h"
#include "Basis/System/Environment.h"
#include "Basis/System/Logger.h"
#include "Basis/System/Type.h"
#include "ModemLink/Network/Device.h"
#include "ModemLink/Network/DeviceManager.h"
#include "Service/ServiceFacade.h"
#include "Service/Statistics/NoBaseStation.h"


namespace Zorv {
namespace Statistics {

using Network::DEVICE_KIND;
using Network::DEVICE_STATE;
using System::CriticalSectionLock;
using System::DateTime;
using System::TimeSpan;

namespace {

// Periods run from 06:00 local time, so that a night's use stays in one report.
TimeSpan const REPORT_CLOSE_TIME(6 * 3600);
// A longer gap between two ticks is a suspended machine, not time in any state.
uint32_t const MaxCountedGap = 59999;
// Every device kind, Null to Vad.
int const DeviceKindCount = Network::DEVICE_KIND_Vad + 1;

} // namespace

// A copy of what AddStateTime needs, so that no device object is touched while lock_ is held.
struct ServiceStatisticsManager::DeviceSnapshot
{
    QString deviceId;
    DEVICE_STATE state;
};

void ServiceStatisticsManager::CalculateReportTimes(DateTime const& time)
{
    CriticalSectionLock guard(lock_);
    // Exactly 06:00 already belongs to the new period. 14:30 on the 5th gives 06:00 on the 5th to
    // 06:00 on the 6th; 02:00 on the 5th gives 06:00 on the 4th to 06:00 on the 5th.
    if (time.GetTime(true) >= REPORT_CLOSE_TIME)
    {
        periodStart_ = time.SetTime(true, REPORT_CLOSE_TIME);
        periodEnd_ = periodStart_.AddDays(true, 1);
    }
    else
    {
        periodEnd_ = time.SetTime(true, REPORT_CLOSE_TIME);
        periodStart_ = periodEnd_.AddDays(true, -1);
    }
}

void ServiceStatisticsManager::TryCloseReport()
{
    CriticalSectionLock guard(lock_);
    // A report bears the day its period began: the one ending at 06:00 on the 6th is dated the
    // 5th.
    DateTime const reportDate = periodStart_.GetDate(true);
    DateTime const now = DateTime::Now();
    // Both ends count as inside, so the period closes at the first check after its end.
    if (now >= periodStart_ && now <= periodEnd_)
        return;
    // A clock set back drops the period unreported; only an ended one is reported.
    bool const written = now > periodEnd_ && enabled_ && WriteStatisticsReport(reportDate);
    // Only after the report, which is made from the statistics of the old period. A report that
    // could not be created does not hold this up.
    StartNewPeriod();
    // Saved at once, so that a restart does not pick up the closed period from the file again.
    SerializeRawStatistics();
    // After the lock is released: the upload's name lookup must not hold up the measurements.
    if (written)
        PostSendReports(REPORT_TYPE_Statistics);
}

// The text is completed before any file is written, so a failed creation leaves no partial report.
// SerializeReport returns nothing: true means that the text was handed over to it.
bool ServiceStatisticsManager::WriteStatisticsReport(DateTime const& reportDate)
{
    System::StringBuilder report;
    try
    {
        CreateStatisticsReport(rawStatistics_, reportDate, report);
    }
    catch (int)
    {
        LOG_ERROR("Statistics report of " << reportDate.FormatIsoDate(true) << " abandoned");
        return false;
    }
    // Without a unique name the file is named by its date alone, so a second report for the same
    // day gets the same name.
    SerializeReport(GetStatDir(), reportDate, false, report, STATISTICS_REPORT_FILE_EXT);
    return true;
}

void ServiceStatisticsManager::ProcessReportStarted()
{
    LOG_INFO(System::Type::GetShortName<ServiceStatisticsManager>() << "::ProcessReportStarted()");
    Network::DeviceManager* const devices = ServiceFacade::GetDeviceManager();
    if (!devices)
        return;
    for (int kind = 0; kind < DeviceKindCount; ++kind)
    {
        Network::Device* const device = devices->GetDevice(static_cast<DEVICE_KIND>(kind));
        if (device && device->IsInitialized())
            UpdateDeviceInfo(device->GetDeviceInfo());
    }
}

// Call it without holding lock_, because it asks the devices themselves. A missing manager gives
// an empty list.
QList<ServiceStatisticsManager::DeviceSnapshot> ServiceStatisticsManager::TakeDeviceSnapshots()
{
    QList<DeviceSnapshot> snapshots;
    Network::DeviceManager* const devices = ServiceFacade::GetDeviceManager();
    if (!devices)
        return snapshots;
    for (int kind = 0; kind < DeviceKindCount; ++kind)
    {
        Network::Device* const device = devices->GetDevice(static_cast<DEVICE_KIND>(kind));
        if (!device || !device->IsInitialized())
            continue;
        QString const deviceId = device->GetDeviceInfo().GetDeviceId();
        // Devices without an id are left out; they would otherwise share one record under the
        // empty key.
        if (!deviceId.isEmpty())
            snapshots.append({deviceId, device->GetDeviceState()});
    }
    return snapshots;
}

// The caller holds lock_. The whole gap goes to the state seen at its end: a device that connected
// one second before a tick that closes a ten-second gap gets 10000 ms of connected time.
void ServiceStatisticsManager::AddStateTime(QList<DeviceSnapshot> const& devices, uint32_t gap)
{
    for (DeviceSnapshot const& device : devices)
    {
        switch (device.state)
        {
        // In these states no time is counted, and no device record is created either.
        case Network::DEVICE_STATE_Absent:
        case Network::DEVICE_STATE_SimAbsent:
        case Network::DEVICE_STATE_PasswordRequired:
        case Network::DEVICE_STATE_PasswordResetRequired:
        case Network::DEVICE_STATE_CardUnlockCodeRequired:
        case Network::DEVICE_STATE_HardwareOff:
        case Network::DEVICE_STATE_SoftwareOff:
            break;
        case Network::DEVICE_STATE_Ready:
        case Network::DEVICE_STATE_Scanning:
        case Network::DEVICE_STATE_WaitAutoconnect:
        case Network::DEVICE_STATE_Connecting:
        case Network::DEVICE_STATE_ObtainingIp:
            rawStatistics_.Devices[device.deviceId].DisconnectedMilliseconds += static_cast<int>(gap);
            break;
        case Network::DEVICE_STATE_Connected:
            rawStatistics_.Devices[device.deviceId].ConnectedMilliseconds += static_cast<int>(gap);
            break;
        case Network::DEVICE_STATE_PermissionDenied:
            rawStatistics_.Devices[device.deviceId].PermissionDeniedMilliseconds += static_cast<int>(gap);
            break;
        default:
            UNEXPECTED_SWITCH_VALUE(device.state);
        }
    }
}

void ServiceStatisticsManager::Invoker_UpdateStatisticsTimerRoutine()
{
    // The devices' own locks are taken before ours, never under it.
    QList<DeviceSnapshot> const devices = TakeDeviceSnapshots();
    CriticalSectionLock guard(lock_);
    // For example, a last tick of 4294967000 and a present one of 704 give a gap of 1000 ms.
    uint32_t const tick = System::Environment::GetTickCount();
    // Unsigned, so that a wrap of the tick count still gives the true gap.
    uint32_t const gap = tick - lastUpdateTick_;
    // A gap above the limit is dropped whole, not cut down to it.
    if (gap <= MaxCountedGap)
        AddStateTime(devices, gap);
    // Moved on after a dropped gap too, or the following gaps would also be measured from before
    // the suspension.
    lastUpdateTick_ = tick;
    // Comes last, so that the time up to this tick still goes to the period that is ending.
    TryCloseReport();
}

void ServiceStatisticsManager::AddMainDeviceServiceMeterDiscarding(QString const& deviceId,
                                                                   Network::NetworkStatistics const& statistics,
                                                                   DateTime const& occurred,
                                                                   TimeSpan const& connectedTime)
{
    {
        // The allowance is taken before the arguments are checked, so a call rejected further down
        // uses it up as well. The lock is released before the logging and taken again only to
        // append.
        CriticalSectionLock guard(lock_);
        if (!discardings_.Take(System::Environment::GetTickCount()))
        {
            // Its own line stays the kept discardings' alone.
            boundLines_.Write("discardings", "WARN ",
                          QString("ServiceStatisticsManager: more than %1 service meter discardings within a "
                                  "minute; the others are not kept")
                              .arg(SERVICE_METER_DISCARDINGS_PER_MINUTE));
            return;
        }
    }
    LOG_INFO(System::Type::GetShortName<ServiceStatisticsManager>()
             << "::AddMainDeviceServiceMeterDiscarding(deviceId = " << deviceId
             << ", connectedTime(seconds) = " << connectedTime.GetTotalSeconds() << ")");
    QString const& bsid = statistics.baseStationId;
    // A device without a base station is an ordinary case and returns quietly, before the alarms
    // for empty ids.
    if (bsid == NoBaseStation || ALARM_IF(bsid.isEmpty()) || ALARM_IF(deviceId.isEmpty()))
        return;
    ServiceMeterRawStatistics discarding;
    discarding.Bsid = bsid;
    discarding.Cinr = static_cast<signed char>(statistics.signalQuality);
    discarding.Rssi = static_cast<signed char>(statistics.signalStrength);
    discarding.TxPwr = statistics.transmitPower;
    // Transmit power is kept as it is, whereas the speeds go through the stored unit and saturate:
    // 100 Mbit/s is kept as 65535.
    discarding.DLSpeed = ToStoredSpeed(statistics.currentIncomingSpeed);
    discarding.ULSpeed = ToStoredSpeed(statistics.currentOutgoingSpeed);
    discarding.DLSpeedMax = ToStoredSpeed(statistics.maxIncomingSpeed);
    discarding.ULSpeedMax = ToStoredSpeed(statistics.maxOutgoingSpeed);
    discarding.OccurredTime = occurred;
    discarding.ConnectedTime = connectedTime;
    discarding.ServiceLevel = static_cast<unsigned char>(statistics.serviceLevel);
    discarding.DLSpeedEstimated =
        ToStoredEstimatedSpeed(statistics.serviceMeterEstimatedSpeed);
    discarding.CinrMinDl = statistics.serviceMeterCinrMinDl;
    discarding.CinrMaxDl = statistics.serviceMeterCinrMaxDl;
    discarding.UtilRateDl = statistics.serviceMeterUtilRateDl;
    discarding.TableVersion = statistics.serviceMeterTableVersion;
    CriticalSectionLock guard(lock_);
    rawStatistics_.Devices[deviceId].ServiceMeterDiscardings.append(discarding);
}

} // namespace Statistics
} // namespace Zorv
