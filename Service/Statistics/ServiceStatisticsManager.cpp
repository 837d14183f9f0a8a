/*
 * Gathers counters of users and devices for the running period and drives their saving and sending
 * by timers. Callers use the Process and Update methods, which change the shared records under
 * lock_, while the timer routines run on invoker_ and write the period to disk or send reports.
 * Start() creates the queues and loads the saved period before it posts Invoker_Start(). Stop()
 * disposes both queues before the final write. Pause() and Resume() pass through the same queue as
 * the timers.
 */
#include "Service/Statistics/ServiceStatisticsManager.h"

#include "Basis/System/Environment.h"
#include "Basis/System/Folders.h"
#include "Basis/System/IO/Directory.h"
#include "Basis/System/IO/Path.h"
#include "Basis/System/Logger.h"
#include "Basis/System/SystemError.h"
#include "Basis/System/Type.h"
#include "Service/ServiceFolders.h"
#include "Service/ServiceSettings.h"

namespace Zorv {
namespace Statistics {

using System::CriticalSectionLock;
using System::DateTime;
using System::Delegate;
using System::SingleThreadSynchronizeInvoke;
using System::SynchronizeInvoke;

namespace {

// What one user's agent can count within a day: clicks and opens one a second,
// times in milliseconds and the waits before a click in seconds.
constexpr qlonglong DayCount = 86400;
constexpr qlonglong DayMilliseconds = 86400LL * 1000;
// Records are filed under the agent's uid as text.
QString const RootUserId = QStringLiteral("0");

// A record as a day can hold it: counters within 0 and their day, texts within their length.
AgentRawStatistics BoundedToADay(AgentRawStatistics const& statistics)
{
    // The generic map lets one loop bound all fields, so a counter added to the record is covered
    // too, provided ToVariantMap() lists it.
    QMap<QString, QVariant> map = statistics.ToVariantMap();
    for (auto value = map.begin(); value != map.end(); ++value)
    {
        if (value.value().type() == QVariant::String)
        {
            value.value() = value.value().toString().left(ServiceStatisticsManager::MAX_USER_TEXT_LENGTH);
            continue;
        }
        // The key decides the limit: one that starts with OpenTicks_ may reach 86400000, other
        // numbers 86400. A negative number becomes 0.
        qlonglong const most = value.key().startsWith("OpenTicks_") ? DayMilliseconds : DayCount;
        value.value() = qBound(0LL, value.value().toLongLong(), most);
    }
    return AgentRawStatistics::FromVariantMap(map);
}

int const UpdateInterval = 1000;
// One report sending for a burst of address changes, once the link has settled.
int const DefaultReportSendDelay = 30000;
int reportSendDelay = DefaultReportSendDelay;
// An hour at most, so that a crash never loses more than that.
uint32_t const MaxFlushInterval = 3600000;
int const DefaultFlushInterval = 30000;
// Update reports waiting for a server are tried again this often.
int const UpdateReportsSendInterval = 3600000;

QString ClassName()
{
    return System::Type::GetShortName<ServiceStatisticsManager>();
}

} // namespace

QString const ServiceStatisticsManager::RAW_STATISTICS_FILE_NAME = "RawStatistics.bin";

QString ServiceStatisticsManager::GetStatDir()
{
    return System::Environment::GetGlobalApplicationDataDirectory() + "/Velanta/Velanta Internet/Statistics";
}

void ServiceStatisticsManager::MakeStatisticsFolder(QString const& folder)
{
    if (System::IO::Directory::Exists(folder))
        return;
    uid_t owner = 0;
    if (!System::MakeFolderWithMode(folder, System::PrivateFolderMode, &owner))
    {
        // errno is copied before the logging starts, as calls made for the log line may overwrite
        // it.
        int const error = errno;
        LOG_ERROR("Cannot create directory \"" << folder << "\": " << System::SystemErrorText(error));
    }
    else
        ServiceFolders::Keep(folder);
}

QString ServiceStatisticsManager::GetRawStatisticsPath()
{
    return System::IO::Path::Combine(GetStatDir(), RAW_STATISTICS_FILE_NAME);
}

// The delay is shared by all managers and read when the send timer is next started, so a wait
// already running keeps its length. Zero or a negative value restores the default of 30000.
void ServiceStatisticsManager::SetReportSendDelay(int milliseconds)
{
    reportSendDelay = milliseconds > 0 ? milliseconds : DefaultReportSendDelay;
}

ServiceStatisticsManager::ServiceStatisticsManager()
    : enabled_(ServiceSettings::IsStatisticsEnabled()),
      updateTimerId_(0),
      backupTimerId_(0),
      sendTimerId_(0),
      updateReportsTimerId_(0),
      isPingPhase_(false),
      pingCancelCount_(0),
      pingCancelled_(System::EventHandle::CreateAutoResetEvent()),
      discardings_(SERVICE_METER_DISCARDINGS_PER_MINUTE, 60 * 1000),
      boundLines_(1, 60 * 1000),
      lastUpdateTick_(0),
      isPaused_(false),
      isStarted_(false),
      isSendRunInProgress_(false),
      uploadTotal_(-1),
      uploadSent_(-1)
{
    DateTime const now = DateTime::Now();
    for (DateTime& start : intervalStarts_)
        start = now;
}

ServiceStatisticsManager::~ServiceStatisticsManager()
{
    // A manager that was never stopped still ends its threads before its members go.
    if (connectionInfoInvoker_)
        connectionInfoInvoker_->Dispose(false);
    if (invoker_)
        invoker_->Dispose(false);
}

bool ServiceStatisticsManager::IsStarted() const
{
    CriticalSectionLock guard(lock_);
    return isStarted_;
}

void ServiceStatisticsManager::Start()
{
    invoker_.reset(new SingleThreadSynchronizeInvoke(ClassName() + "::Invoker"));
    connectionInfoInvoker_.reset(new SingleThreadSynchronizeInvoke(ClassName() + "::ConnectionInfoInvoker"));
    updateTimerId_ = invoker_->CreateTimer();
    backupTimerId_ = invoker_->CreateTimer();
    sendTimerId_ = invoker_->CreateTimer();
    updateReportsTimerId_ = invoker_->CreateTimer();
    {
        // The lock covers folder, load and flag together, so that IsStarted() cannot report true
        // before the loading is done.
        CriticalSectionLock guard(lock_);
        QString const statDir = GetStatDir();
        LOG_INFO("Statdir: " << statDir);
        lastUpdateTick_ = System::Environment::GetTickCount();
        MakeStatisticsFolder(statDir);
        DeserializeRawStatistics();
        isStarted_ = true;
    }
    // Posted last, because the routine sends and closes reports and needs the loaded period.
    invoker_->InvokeEntry(new SynchronizeInvoke::ThreadMethodEntryTN<void>(
        SynchronizeInvoke::Asynchronous, Delegate<void()>(this, &ServiceStatisticsManager::Invoker_Start)));
}

void ServiceStatisticsManager::Invoker_Start()
{
    LOG_INFO(ClassName() << "::Invoker_Start()");
    StartPeriodicTimers(false);
    invoker_->StartTimer(updateReportsTimerId_,
                         Delegate<void()>(this, &ServiceStatisticsManager::Invoker_SendUpdateReportsTimerRoutine),
                         UpdateReportsSendInterval, false);
    ProcessReportStarted();
    SendReports(ALL_REPORT_TYPES);
    CriticalSectionLock guard(lock_);
    TryCloseReport();
}

void ServiceStatisticsManager::Stop()
{
    LOG_INFO(ClassName() << "::Stop()");
    {
        CriticalSectionLock guard(lock_);
        isStarted_ = false;
        pendingReports_.clear();
        isSendRunInProgress_ = false;
    }
    UpdateMainDeviceConnectionInfoNotConnected();
    UpdateWifiDeviceConnectionInfoNotConnected();
    UpdateFixedDeviceConnectionInfoNotConnected();
    // The queues go before the last write, so that no routine changes the period after it.
    if (connectionInfoInvoker_)
        connectionInfoInvoker_->Dispose(false);
    if (invoker_)
        invoker_->Dispose(false);
    SerializeRawStatistics();
}

// Handed to invoker_, which also runs the timer routines, so that the timers are not stopped from
// another thread in the middle of one. Before Start() there is no queue and the call does nothing.
void ServiceStatisticsManager::Pause()
{
    if (invoker_)
        invoker_->InvokeNowOrSync(Delegate<void()>(this, &ServiceStatisticsManager::Invoker_Pause));
}

void ServiceStatisticsManager::Resume()
{
    if (invoker_)
        invoker_->InvokeNowOrSync(Delegate<void()>(this, &ServiceStatisticsManager::Invoker_Resume));
}

void ServiceStatisticsManager::Invoker_Pause()
{
    {
        CriticalSectionLock guard(lock_);
        // A second pause is ignored, so pauses do not nest: one Resume() ends any number of them.
        if (isPaused_)
            return;
        isPaused_ = true;
    }
    LOG_INFO(ClassName() << "::Invoker_Pause()");
    StopPeriodicTimers();
    // A delayed sending that was waiting is dropped here, and Invoker_Resume() arms a new one. The
    // timer for update reports keeps running.
    invoker_->StopTimer(sendTimerId_);
}

void ServiceStatisticsManager::Invoker_Resume()
{
    {
        CriticalSectionLock guard(lock_);
        // Without this check a resume that follows no pause would restart the timers and move
        // lastUpdateTick_, losing the time since the last update.
        if (!isPaused_)
            return;
        isPaused_ = false;
        // The paused time counts for no device.
        lastUpdateTick_ = System::Environment::GetTickCount();
    }
    LOG_INFO(ClassName() << "::Invoker_Resume()");
    StartPeriodicTimers(true);
    // Treated like an address change: the reports go out after the usual delay, not at once.
    ProcessGlobalIpAddressChanged();
}

void ServiceStatisticsManager::StartPeriodicTimers(bool runUpdateNow)
{
    invoker_->StartTimer(updateTimerId_,
                         Delegate<void()>(this, &ServiceStatisticsManager::Invoker_UpdateStatisticsTimerRoutine),
                         UpdateInterval, runUpdateNow);
    invoker_->StartTimer(backupTimerId_,
                         Delegate<void()>(this, &ServiceStatisticsManager::Invoker_BackupRawStatisticsTimerRoutine),
                         GetFlushInterval(), false);
}

void ServiceStatisticsManager::StopPeriodicTimers()
{
    invoker_->StopTimer(updateTimerId_);
    invoker_->StopTimer(backupTimerId_);
}

int ServiceStatisticsManager::GetFlushInterval()
{
    uint32_t const interval = ServiceSettings::GetRawStatisticsFlushInterval();
    // A value out of range is replaced, not clamped: 7200000 gives 30000, not 3600000, and so does
    // 0. The upper bound is checked before the cast, so the value fits an int.
    return interval >= 1 && interval <= MaxFlushInterval ? static_cast<int>(interval) : DefaultFlushInterval;
}

void ServiceStatisticsManager::Invoker_BackupRawStatisticsTimerRoutine()
{
    SerializeRawStatistics();
}

void ServiceStatisticsManager::ProcessGlobalIpAddressChanged()
{
    // The local copy keeps the queue object alive until the timer is started. Without a queue the
    // change is ignored.
    QSharedPointer<SingleThreadSynchronizeInvoke> const queue = invoker_;
    if (queue)
        queue->StartTimer(sendTimerId_,
                          Delegate<void()>(this, &ServiceStatisticsManager::Invoker_SendStatisticsReportsTimerRoutine),
                          reportSendDelay, false);
}

void ServiceStatisticsManager::Invoker_SendStatisticsReportsTimerRoutine()
{
    // The timer repeats, so it is stopped first to make the routine run once per burst.
    invoker_->StopTimer(sendTimerId_);
    LOG_INFO(ClassName() << "::Invoker_SendStatisticsReportsTimerRoutine()");
    SendReports(ALL_REPORT_TYPES);
}

// Adds one user's counts to the period. The root user and seat users are entered in
// alwaysKeptUsers_ and never refused, while the others share MAX_USER_RECORDS places. When those
// are taken, a uid that already has a record still grows, but a new one is turned away.
void ServiceStatisticsManager::UpdateUserStatistics(QString const& userId, AgentRawStatistics const& statistics,
                                                    bool isSeatUser)
{
    if (userId.isEmpty())
        return;
    CriticalSectionLock guard(lock_);
    if (userId == RootUserId || isSeatUser)
        alwaysKeptUsers_.insert(userId);
    else if (!rawStatistics_.Users.contains(userId) && CountOtherUsersRecords() >= MAX_USER_RECORDS)
    {
        boundLines_.Write("users", "WARN ",
                          QString("ServiceStatisticsManager: the period holds %1 users' records; those of uid %2 "
                                  "are not kept")
                              .arg(MAX_USER_RECORDS)
                              .arg(userId));
        return;
    }
    AgentRawStatistics& kept = rawStatistics_.Users[userId];
    // Bounded twice: first the input, so that one report cannot bring more than a day's worth or a
    // negative count, then the result. A counter at 86000 that receives 1000 more would stand at
    // 87000 and is cut to 86400.
    kept.Increase(BoundedToADay(statistics));
    kept = BoundedToADay(kept);
}

// The caller must hold lock_. Only records are visited, so an exempt user without one does not
// distort the count.
int ServiceStatisticsManager::CountOtherUsersRecords() const
{
    int count = 0;
    for (auto user = rawStatistics_.Users.cbegin(); user != rawStatistics_.Users.cend(); ++user)
        count += alwaysKeptUsers_.contains(user.key()) ? 0 : 1;
    return count;
}

void ServiceStatisticsManager::ProcessScanningSucceeded(QString const& deviceId)
{
    // An empty id is ignored, as the index operator below would otherwise open a record under an
    // empty key. For a new device that operator is what creates the record.
    if (deviceId.isEmpty())
        return;
    CriticalSectionLock guard(lock_);
    ++rawStatistics_.Devices[deviceId].SucceededScanningsCount;
}

void ServiceStatisticsManager::ProcessScanningFailed(QString const& deviceId)
{
    if (deviceId.isEmpty())
        return;
    CriticalSectionLock guard(lock_);
    ++rawStatistics_.Devices[deviceId].FailedScanningsCount;
}

namespace {

NetworkEntry MakeNetworkEntry(QString const& bsid, Network::NETWORK_TECHNOLOGY technology, bool result,
                              QString const& reason)
{
    NetworkEntry entry;
    entry.NetworkTechnology = technology;
    entry.Bsid = bsid;
    // The callers build the entry with lock_ held, so entries are stamped in the order in which
    // they are appended.
    entry.Timestamp = DateTime::Now();
    entry.Result = result;
    entry.Reason = reason;
    return entry;
}

} // namespace

void ServiceStatisticsManager::ProcessConnectionFailed(QString const& deviceId, QString const& bsid,
                                                       QString const& reason, Network::NETWORK_TECHNOLOGY technology)
{
    if (deviceId.isEmpty())
        return;
    CriticalSectionLock guard(lock_);
    DeviceRawStatistics& device = rawStatistics_.Devices[deviceId];
    ++device.FailedConnectionsCount;
    device.NetworkEntries.append(MakeNetworkEntry(bsid, technology, false, reason));
}

void ServiceStatisticsManager::ProcessConnected(QString const& deviceId, QString const& bsid,
                                                Network::NETWORK_TECHNOLOGY technology)
{
    if (deviceId.isEmpty())
        return;
    CriticalSectionLock guard(lock_);
    // A success has no counter here, unlike a failure; it shows only as an entry with Result true
    // and an empty reason.
    rawStatistics_.Devices[deviceId].NetworkEntries.append(MakeNetworkEntry(bsid, technology, true, QString()));
}

void ServiceStatisticsManager::UpdateDeviceInfo(Network::DeviceInfo const& info)
{
    QString const deviceId = info.GetDeviceId();
    if (deviceId.isEmpty())
        return;
    CriticalSectionLock guard(lock_);
    DeviceRawStatistics& device = rawStatistics_.Devices[deviceId];
    // Only the description is overwritten, so the latest call wins. The period's counters and
    // network entries stay.
    device.NetworkTechnologies = static_cast<int>(info.supportedNetworkTechnologies);
    device.ModelName = info.modelName;
    device.DriverVersion = info.driverVersion;
    device.FirmwareVersion = info.firmwareVersion;
    device.IsEmulated = info.isEmulated;
}

void ServiceStatisticsManager::UpdateMainDeviceGateway(QString const& gateway)
{
    CriticalSectionLock guard(lock_);
    mainDeviceGateway_ = gateway;
}

// Does the work of StartNewPeriod() except for CalculateReportTimes(): the content is dropped, but
// the report times are not calculated anew.
void ServiceStatisticsManager::ResetRawStatistics()
{
    CriticalSectionLock guard(lock_);
    rawStatistics_.Clear();
    alwaysKeptUsers_.clear();
    UpdateMainDeviceConnectionInfoNotConnected();
    UpdateWifiDeviceConnectionInfoNotConnected();
    UpdateFixedDeviceConnectionInfoNotConnected();
    ProcessReportStarted();
}

ServiceRawStatistics ServiceStatisticsManager::GetRawStatistics() const
{
    CriticalSectionLock guard(lock_);
    // The copy is made before the guard releases the lock, so the caller gets a consistent
    // snapshot and needs no lock to read it.
    return rawStatistics_;
}

DateTime ServiceStatisticsManager::GetPeriodStart() const
{
    CriticalSectionLock guard(lock_);
    return periodStart_;
}

DateTime ServiceStatisticsManager::GetPeriodEnd() const
{
    CriticalSectionLock guard(lock_);
    return periodEnd_;
}

} // namespace Statistics
} // namespace Zorv
