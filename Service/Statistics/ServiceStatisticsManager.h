#pragma once

#include "Basis/Communication/RepeatedLogLines.h"
#include "Basis/Network/DeviceInfo.h"
#include "Basis/Network/NetworkStatistics.h"
#include "Basis/Network/NetworkTechnology.h"
#include "Basis/Statistics/AgentRawStatistics.h"
#include "Basis/Statistics/ServiceRawStatistics.h"
#include "Basis/System/CountPerInterval.h"
#include "Basis/System/DateTime.h"
#include "Basis/System/EventHandle.h"
#include "Basis/System/SingleThreadSynchronizeInvoke.h"
#include "Basis/System/StringBuilder.h"
#include "Basis/System/TimeSpan.h"

#include <QFlags>
#include <QSet>
#include <QSharedPointer>
#include <QStringList>
#include <QString>
#include <QVariantMap>
#include <QVector>
#include <cstdint>

namespace Zorv {
namespace Statistics {

class GatewayPinger;
struct ReportDocument;

// The service's raw statistics of one report period: the agents' usage
// counters, per device its counts, connection events and time per state, and
// per base station every stay measured in five-minute intervals with gateway
// pings. The period lives in "RawStatistics.bin" across restarts.
//
// The measurements arrive once a second on the service's queue under the main
// service's lock: they only touch memory. Files are written on the manager's
// own queue, pings run on a second one.
class ServiceStatisticsManager
{
public:
    enum DEVICE_GROUP
    {
        Main = 0,
        Wifi = 1,
        Fixed = 2
    };
    static int const DEVICE_GROUP_COUNT = 3;

    // What the agents' calls may add to a period, which any local user's agent
    // can send as often as it likes. A person discards the service meter by
    // hand, a few times a minute at most.
    static constexpr int SERVICE_METER_DISCARDINGS_PER_MINUTE = 10;
    // The users whose agents ran on one machine within a day; root's and the
    // seat user's records come on top and are always kept.
    static constexpr int MAX_USER_RECORDS = 64;
    // An installation id is a GUID and a language a short code.
    static constexpr int MAX_USER_TEXT_LENGTH = 64;

    // The kinds of report files; both go to the statistics server.
    enum REPORT_TYPE
    {
        REPORT_TYPE_Statistics = 1,
        REPORT_TYPE_UpdateStatistics = 4
    };
    using REPORT_TYPES = QFlags<REPORT_TYPE>;
    static REPORT_TYPES const ALL_REPORT_TYPES;

    // The installed .NET runtimes: none on this platform, and no report asks.
    static QStringList GetDotNetVersions() { return {}; }

    // The stay a device group measures now.
    struct BsidEntryKey
    {
        QString deviceId;
        QString bsid;
        QString ipAddress;
        Network::NETWORK_TECHNOLOGY technology = Network::NETWORK_TECHNOLOGY(0);

        bool operator==(BsidEntryKey const& other) const
        {
            return deviceId == other.deviceId && bsid == other.bsid && ipAddress == other.ipAddress &&
                   technology == other.technology;
        }
    };

    static QVector<unsigned short> const SPEED_BOUNDS;
    static QVector<signed char> const SIGNAL_QUALITY_BOUNDS;
    static QVector<short> const REFERENCE_SIGNAL_STRENGTH_BOUNDS;
    static System::TimeSpan const MEASUREMENT_INTERVAL;
    static System::TimeSpan const INTERVAL_10_SECONDS;
    static QString const RAW_STATISTICS_FILE_NAME;
    static QString const STATISTICS_REPORT_FILE_EXT;
    static QString const UPDATE_REPORT_FILE_EXT;
    // Counted from local midnight of the date in a report file's name.
    static System::TimeSpan const REPORT_ACTUALITY_TIME;
    static System::TimeSpan const UPDATE_REPORT_ACTUALITY_TIME;
    // The 16-bit speed lists saturate here (1/1024 Mbit/s) instead of wrapping.
    static unsigned short const MAX_STORED_SPEED = 65535;

    // Mbit/s in 1/1024 Mbit/s, the fraction dropped after the multiplication.
    static unsigned short ToStoredSpeed(double megabits);
    // The service meter's estimated speed in the same unit.
    static unsigned short ToStoredEstimatedSpeed(int estimatedSpeed);

    // The statistics folder, resolved at each call so that the run-time root is honoured.
    static QString GetStatDir();
    static QString GetRawStatisticsPath();
    static QString GetUpdateStatDir();
    // Makes a missing statistics folder the service's alone (logged when it cannot).
    static void MakeStatisticsFolder(QString const& folder);
    // The upload address below the statistics server's base, by the "StatPathID" setting.
    static QString GetStatisticsServerUrl();
    // The payload of a file behind its checksum, or empty when it is missing,
    // too short, unreadable or its checksum does not match.
    static QByteArray DeserializeChecksummedFile(QString const& path);

    // Tests script the pings; null restores the system's.
    static void SetGatewayPinger(GatewayPinger* pinger);
    // Tests shorten the wait between an address change and the report sending; 0 restores it.
    static void SetReportSendDelay(int milliseconds);

    ServiceStatisticsManager();
    ~ServiceStatisticsManager();
    ServiceStatisticsManager(ServiceStatisticsManager const&) = delete;
    ServiceStatisticsManager& operator=(ServiceStatisticsManager const&) = delete;

    bool IsEnabled() const { return enabled_; }
    bool IsStarted() const;

    void Start();
    void Stop();
    void Pause();
    void Resume();

    // One update statistics report per event of the update manager, sent at once.
    static void ProcessUpdateStatisticsEvent(QString const& eventName, QVariantMap const& values);
    static void CreateUpdateStatisticsReport(QString const& eventName, QVariantMap const& values,
                                             System::DateTime const& reportTime, System::StringBuilder& report);

    // The report of a period, from its raw statistics; reportDate is the day it covers.
    static void CreateStatisticsReport(ServiceRawStatistics const& statistics, System::DateTime const& reportDate,
                                       System::StringBuilder& report);
    // Writes a report file atomically and readable by root alone (it holds device
    // identities): the checksum, then the text without its last line end, scrambled.
    // Named by the local date, with uniqueName also by the time and a random number.
    static void SerializeReport(QString const& directory, System::DateTime const& reportTime, bool uniqueName,
                                QString const& report, QString const& extension);
    // The report files' byte scramble, its own inverse.
    static QByteArray ScrambleReportBytes(QByteArray bytes);

    // Queues the waiting report files of the kinds for upload, deleting those past
    // their keeping time; nothing while a send run is in progress.
    void SendReports(REPORT_TYPES reportTypes);
    // The HTTP client's progress of the running upload; false cancels it.
    bool UpdateUploadProgress(long long total, long long sent);
    void ProcessGlobalIpAddressChanged();

    // isSeatUser: the filing agent's session is active on a seat now.
    void UpdateUserStatistics(QString const& userId, AgentRawStatistics const& statistics, bool isSeatUser = false);
    void ProcessScanningSucceeded(QString const& deviceId);
    void ProcessScanningFailed(QString const& deviceId);
    void ProcessConnectionFailed(QString const& deviceId, QString const& bsid, QString const& reason,
                                 Network::NETWORK_TECHNOLOGY technology);
    void ProcessConnected(QString const& deviceId, QString const& bsid, Network::NETWORK_TECHNOLOGY technology);
    void UpdateDeviceInfo(Network::DeviceInfo const& info);
    void UpdateMainDeviceGateway(QString const& gateway);
    void AddMainDeviceServiceMeterDiscarding(QString const& deviceId, Network::NetworkStatistics const& statistics,
                                             System::DateTime const& occurred, System::TimeSpan const& connectedTime);
    void ResetRawStatistics();

    void UpdateMainDeviceConnectionInfoConnected(QString const& deviceId, Network::NetworkStatistics const& statistics);
    void UpdateWifiDeviceConnectionInfoConnected(QString const& deviceId, Network::NetworkStatistics const& statistics);
    void UpdateFixedDeviceConnectionInfoConnected(QString const& deviceId,
                                                  Network::NetworkStatistics const& statistics);
    void UpdateMainDeviceConnectionInfoNotConnected();
    void UpdateWifiDeviceConnectionInfoNotConnected();
    void UpdateFixedDeviceConnectionInfoNotConnected();

    // Copies taken under the lock, for the reports and for tests.
    ServiceRawStatistics GetRawStatistics() const;
    System::DateTime GetPeriodStart() const;
    System::DateTime GetPeriodEnd() const;

    // Writes the period atomically, readable by root alone: it holds device identities.
    // Only the statistics queue and the stop call it, so no two writes overlap; the
    // lock is held just for taking a copy, so the measurements never wait for the disk.
    void SerializeRawStatistics();
    // Restores the period, or starts a new one (the old file kept aside when it is damaged).
    void DeserializeRawStatistics();
    // The period around the time: from 06:00 local time to 06:00 the next day.
    void CalculateReportTimes(System::DateTime const& time);
    // Starts a new period when the clock has left the current one.
    void TryCloseReport();
    // Records the description of every initialised device.
    void ProcessReportStarted();

    // Routines of the statistics queue.
    void Invoker_Start();
    void Invoker_Pause();
    void Invoker_Resume();
    void Invoker_UpdateStatisticsTimerRoutine();
    void Invoker_BackupRawStatisticsTimerRoutine();
    void Invoker_SendStatisticsReportsTimerRoutine();
    void Invoker_SendUpdateReportsTimerRoutine();
    // Sends the first pending report file, then posts itself for the next.
    void Invoker_SendFirstStatisticsReport();
    // Routines of the ping queue.
    void ConnectionInfoInvoker_DoPings(QString deviceId, QString bsid, int entryCount, int intervalCount);
    void ConnectionInfoInvoker_ResetPing();

private:
    // Under lock_: the records MAX_USER_RECORDS bounds.
    int CountOtherUsersRecords() const;
    void UpdateConnectionInfoConnected(DEVICE_GROUP group, QString const& deviceId,
                                       Network::NetworkStatistics const& statistics);
    void ProcessBsidEntryChange(DEVICE_GROUP group, BsidEntryKey const& key);
    void StartNewMeasurementInterval(DEVICE_GROUP group, QString const& deviceId, QString const& bsid,
                                     Network::NetworkStatistics const& statistics);
    void ProcessMeasurement(DEVICE_GROUP group, QString const& deviceId, Network::NetworkStatistics const& statistics);
    QList<BaseStationEntry>& EntriesOf(QString const& deviceId, QString const& bsid);

    void StartPing(QString const& deviceId, QString const& bsid);
    void StopPing();
    // Adds an answer to the interval the series was started for; false when that interval is gone.
    bool RecordPing(QString const& deviceId, QString const& bsid, int entryCount, int intervalCount, uint16_t rtt);
    bool IsPingCancelled() const;

    void StartNewPeriod();
    void KeepRawStatisticsFileAside(QString const& path);
    void StartPeriodicTimers(bool runUpdateNow);
    void StopPeriodicTimers();
    static int GetFlushInterval();
    static void FillOperatingSystemReportData(ReportDocument& report);
    // The report of the ended period into its file, with the lock held; true when one was written.
    bool WriteStatisticsReport(System::DateTime const& reportDate);
    void PostSendReports(REPORT_TYPES reportTypes);
    void SendReportFile(QString const& path);
    // The devices' counters by their state, for the gap since the last tick.
    struct DeviceSnapshot;
    static QList<DeviceSnapshot> TakeDeviceSnapshots();
    void AddStateTime(QList<DeviceSnapshot> const& devices, uint32_t gap);

    bool const enabled_;
    QSharedPointer<System::SingleThreadSynchronizeInvoke> invoker_;
    mutable System::CriticalSection lock_;
    QSharedPointer<System::SingleThreadSynchronizeInvoke> connectionInfoInvoker_;
    unsigned int updateTimerId_;
    unsigned int backupTimerId_;
    unsigned int sendTimerId_;
    unsigned int updateReportsTimerId_;
    QString mainDeviceGateway_;
    BsidEntryKey currentKeys_[DEVICE_GROUP_COUNT];
    System::DateTime intervalStarts_[DEVICE_GROUP_COUNT];
    System::DateTime downloadSampleWindowStart_;
    System::DateTime uploadSampleWindowStart_;
    bool isPingPhase_;
    uint16_t pingCancelCount_;
    // Set with each stop, so that a series does not sit out its pause.
    System::EventHandle pingCancelled_;
    ServiceRawStatistics rawStatistics_;
    // The period's records filed by root or the seat user: outside MAX_USER_RECORDS.
    QSet<QString> alwaysKeptUsers_;
    // The service meter discardings a minute may add to the period.
    System::CountPerInterval discardings_;
    // What the agents' calls could not add, said once a minute per kind.
    Communication::RepeatedLogLines boundLines_;
    System::DateTime periodStart_;
    System::DateTime periodEnd_;
    uint32_t lastUpdateTick_;
    bool isPaused_;
    bool isStarted_;
    // The report files of the send run in progress, in sending order. The run
    // lasts until the sender finds the list empty, its last upload included.
    QStringList pendingReports_;
    bool isSendRunInProgress_;
    long long uploadTotal_;
    long long uploadSent_;
};

} // namespace Statistics
} // namespace Zorv
