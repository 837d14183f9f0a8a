#include "Service/Statistics/ServiceStatisticsManager.h"

#include "Basis/System/Assert.h"
#include "Basis/System/Ping.h"
#include "Service/Statistics/GatewayPinger.h"

#include <atomic>

namespace Zorv {
namespace Statistics {

using System::CriticalSectionLock;
using System::Delegate;
using System::SynchronizeInvoke;

namespace {

// Pings of a series, the first only wakes the link up and is not recorded.
int const PingsPerSeries = 5;
unsigned short const PingWaitTime = 5000;
int const PauseAfterPing = 1000;

std::atomic<GatewayPinger*> scriptedPinger{nullptr};

GatewayPinger& CurrentPinger()
{
    GatewayPinger* const pinger = scriptedPinger.load();
    return pinger ? *pinger : GatewayPinger::GetSystemPinger();
}

} // namespace

void ServiceStatisticsManager::SetGatewayPinger(GatewayPinger* pinger)
{
    scriptedPinger.store(pinger);
}

void ServiceStatisticsManager::StartPing(QString const& deviceId, QString const& bsid)
{
    CriticalSectionLock guard(lock_);
    StopPing();
    if (!connectionInfoInvoker_)
        return;
    QList<BaseStationEntry> const& entries = EntriesOf(deviceId, bsid);
    int const intervalCount = entries.isEmpty() ? 0 : entries.last().PingRttMin.size();
    connectionInfoInvoker_->InvokeEntry(new SynchronizeInvoke::ThreadMethodEntryTN<void, QString, QString, int, int>(
        SynchronizeInvoke::Asynchronous,
        Delegate<void(QString, QString, int, int)>(this, &ServiceStatisticsManager::ConnectionInfoInvoker_DoPings),
        deviceId, bsid, entries.size(), intervalCount));
}

void ServiceStatisticsManager::StopPing()
{
    CriticalSectionLock guard(lock_);
    if (!connectionInfoInvoker_)
        return;
    ++pingCancelCount_;
    pingCancelled_.Set();
    connectionInfoInvoker_->InvokeEntry(new SynchronizeInvoke::ThreadMethodEntryTN<void>(
        SynchronizeInvoke::Asynchronous,
        Delegate<void()>(this, &ServiceStatisticsManager::ConnectionInfoInvoker_ResetPing)));
}

void ServiceStatisticsManager::ConnectionInfoInvoker_ResetPing()
{
    CriticalSectionLock guard(lock_);
    // The series the stops were meant for have ended: no later series may find the wake-up.
    if (--pingCancelCount_ == 0)
        pingCancelled_.Reset();
}

bool ServiceStatisticsManager::IsPingCancelled() const
{
    CriticalSectionLock guard(lock_);
    return pingCancelCount_ != 0;
}

void ServiceStatisticsManager::ConnectionInfoInvoker_DoPings(QString deviceId, QString bsid, int entryCount,
                                                             int intervalCount)
{
    QString gateway;
    {
        CriticalSectionLock guard(lock_);
        gateway = mainDeviceGateway_;
    }
    GatewayPinger& pinger = CurrentPinger();
    // The lock is never held while pinging or pausing: the measurements go on meanwhile.
    for (int number = 0; number < PingsPerSeries; ++number)
    {
        if (IsPingCancelled())
            return;
        uint16_t const rtt = pinger.Ping(gateway, PingWaitTime);
        if (number == 1)
        {
            CriticalSectionLock guard(lock_);
            if (pingCancelCount_ != 0)
                return;
            isPingPhase_ = true;
        }
        if (number >= 1 && rtt != System::Ping::INVALID_PING_RTT &&
            !RecordPing(deviceId, bsid, entryCount, intervalCount, rtt))
            return;
        pinger.Pause(PauseAfterPing, pingCancelled_);
    }
    CriticalSectionLock guard(lock_);
    isPingPhase_ = false;
}

bool ServiceStatisticsManager::RecordPing(QString const& deviceId, QString const& bsid, int entryCount,
                                          int intervalCount, uint16_t rtt)
{
    CriticalSectionLock guard(lock_);
    if (pingCancelCount_ != 0)
        return false;
    // Looked up without creating: a stay that is gone leaves no empty record behind.
    auto const device = rawStatistics_.Devices.find(deviceId);
    bool const known = device != rawStatistics_.Devices.end() && device->BaseStations.contains(bsid);
    if (ALARM_IF(!known || device->BaseStations[bsid].Entries.isEmpty()))
        return false;
    QList<BaseStationEntry>& entries = device->BaseStations[bsid].Entries;
    BaseStationEntry& stay = entries.last();
    if (ALARM_IF(stay.PingRttMin.isEmpty()))
        return false;
    if (entries.size() != entryCount || stay.PingRttMin.size() != intervalCount)
        return false;
    ++stay.PingCount.last();
    stay.PingRttSum.last() += rtt;
    unsigned short& max = stay.PingRttMax.last();
    if (rtt > max || max == System::Ping::INVALID_PING_RTT)
        max = rtt;
    unsigned short& min = stay.PingRttMin.last();
    if (rtt < min || min == System::Ping::INVALID_PING_RTT)
        min = rtt;
    return true;
}

} // namespace Statistics
} // namespace Zorv
