// Once a second the three links' records are refreshed from their devices,
// the traffic totals of today, this month and this year roll over and are
// written back now and then, and the records go to every agent.
#include "Service/MainService.h"
#include "Service/MainServiceQueue.h"

#include "Basis/Network/DeviceConnectionMode.h"
#include "Basis/System/CappedFile.h"
#include "Basis/System/Folders.h"
#include "Basis/System/RuntimePaths.h"
#include "Service/Communication/AgentProxy.h"
#include "Service/Facilities/BalanceManager.h"
#include "Service/Facilities/BaseStationStatusManager.h"
#include "Service/Facilities/ServiceMeterManager.h"
#include "Service/ServiceSettings.h"
#include "Service/Statistics/ServiceStatisticsManager.h"

#include <QDir>

namespace Zorv {

using Communication::AgentProxy;
using MainServiceDetail::Wire;
using Network::NetworkStatistics;
using Network::STATE;
using System::CriticalSectionLock;

namespace {

char const* const DeviceStatusFileName = "DeviceStatus.csv";
// About three days of a line a second; the oldest part goes beyond it.
qint64 const DeviceStatusFileCap = 1024 * 1024;

bool RefreshesModes(STATE state)
{
    switch (state)
    {
    case Network::STATE_Scanning:
    case Network::STATE_ReadyToConnect:
    case Network::STATE_NoNetwork:
    case Network::STATE_Connecting:
    case Network::STATE_ConnectionFail:
    case Network::STATE_ObtainingIp:
    case Network::STATE_ConnectionStatusCheck:
    case Network::STATE_Connected:
    case Network::STATE_SoftwareOff:
    case Network::STATE_HardwareOff:
    case Network::STATE_WaitAutoconnect:
        return true;
    default:
        return false;
    }
}

bool RefreshesSignal(STATE state)
{
    return RefreshesModes(state) && state != Network::STATE_Scanning && state != Network::STATE_NoNetwork &&
           state != Network::STATE_SoftwareOff && state != Network::STATE_HardwareOff;
}

bool CountsTraffic(STATE state)
{
    return state == Network::STATE_ConnectionStatusCheck || state == Network::STATE_Connected;
}

Network::NETWORK_TECHNOLOGY Technology(NetworkStatistics const& statistics)
{
    return Network::DeviceConnectionModeHelper::DEVICE_CONNECTION_MODE_To_NETWORK_TECHNOLOGY(
        statistics.connectionMode);
}

// Six significant digits at most, fixed or exponent, whichever is shorter.
QString Decimal(double value)
{
    return QString::number(value, 'g', 6);
}

// Periods that end: 1 a day, 2 a month, 3 a year.
int EndedPeriods(System::DateTime const& last, System::DateTime const& now)
{
    if (now.GetYear(true) != last.GetYear(true))
        return 3;
    if (now.GetMonth(true) != last.GetMonth(true))
        return 2;
    return now.GetDayOfMonth(true) != last.GetDayOfMonth(true) ? 1 : 0;
}

void ResetTotals(NetworkStatistics& statistics, int endedPeriods)
{
    bool const month = endedPeriods >= 2;
    bool const year = endedPeriods >= 3;
    statistics.SetTotalBytes(0, 0, month ? 0 : statistics.totalBytesReceivedThisMonth,
                             month ? 0 : statistics.totalBytesSentThisMonth,
                             year ? 0 : statistics.totalBytesReceivedThisYear,
                             year ? 0 : statistics.totalBytesSentThisYear);
}

} // namespace

void MainService::Invoker_UpdateNetworkStatisticsTimerRoutine()
{
    Invoker_UpdateNetworkStatistics();
    Invoker_CheckWakeup();
    ServiceFacade::GetBalanceManager()->CheckTimeLimits();
}

void MainService::Invoker_UpdateNetworkStatistics()
{
    bool technologyChanged = false;
    {
        CriticalSectionLock guard(lock_);
        Network::Device* const main = GetCurrentMainDevice();
        Network::Device* const wifi = GetCurrentWifiDevice();
        Network::Device* const fixed = GetCurrentFixedDevice();
        STATE const state = state_;
        bool send = false;

        if (RefreshesModes(state))
        {
            Network::DEVICE_CONNECTION_MODE const oldMode = mainStatistics.connectionMode;
            Network::NETWORK_TECHNOLOGY const oldTechnology = Technology(mainStatistics);
            main->UpdateNetworkStatisticsConnectionMode(mainStatistics);
            if (mainStatistics.connectionMode != oldMode)
                ServiceFacade::GetBalanceManager()->ProcessDeviceConnectionModeChange(main->GetKind(),
                                                                                     mainStatistics.connectionMode);
            technologyChanged = Technology(mainStatistics) != oldTechnology;
            Network::DEVICE_KIND const kind = main->GetKind();
            if (kind == Network::DEVICE_KIND_ComPort || kind == Network::DEVICE_KIND_HttpBased ||
                kind == Network::DEVICE_KIND_Vad)
                main->UpdateNetworkStatisticsNetworkName(mainStatistics);
            send = true;
        }
        if (wifiState_ != Network::WIFI_STATE_DeviceAbsent)
        {
            wifi->UpdateNetworkStatisticsConnectionMode(wifiStatistics);
            send = true;
        }
        if (fixedState_ != Network::FIXED_STATE_DeviceAbsent)
        {
            fixed->UpdateNetworkStatisticsConnectionMode(fixedStatistics);
            send = true;
        }
        if (state != Network::STATE_DeviceAbsent && state != Network::STATE_PermissionDenied)
        {
            main->UpdateNetworkStatisticsPasswordProtectionMode(mainStatistics);
            main->UpdateNetworkStatisticsPasswordsTriesRemained(mainStatistics);
            send = true;
        }
        bool signalRead = false;
        if (RefreshesSignal(state))
        {
            main->UpdateNetworkStatisticsSignal(mainStatistics);
            ServiceFacade::GetServiceMeterManager()->UpdateNetworkStatisticsServiceMeter(
                main->GetDeviceInfo().deviceModel, mainStatistics.baseStationId, mainStatistics.signalQuality,
                mainStatistics);
            signalRead = true;
        }
        if (wifiState_ == Network::WIFI_STATE_ReadyToConnect || wifiState_ == Network::WIFI_STATE_Connected)
        {
            wifi->UpdateNetworkStatisticsSignal(wifiStatistics);
            signalRead = true;
        }
        send = send || signalRead;
        if (signalRead && ServiceSettings::IsDeviceStatusLogEnabled())
            AppendDeviceStatusLine();

        System::DateTime const now = System::DateTime::Now();
        if (int const ended = EndedPeriods(trafficLastUpdateTime_, now))
        {
            for (NetworkStatistics* statistics : {&mainStatistics, &wifiStatistics, &fixedStatistics})
                ResetTotals(*statistics, ended);
            send = true;
        }
        trafficLastUpdateTime_ = now;

        Statistics::ServiceStatisticsManager* const serviceStatistics = GetStartedStatistics();
        if (CountsTraffic(state))
        {
            main->UpdateNetworkStatisticsTraffic(mainStatistics);
            ServiceFacade::GetBaseStationStatusManager()->Update(main->GetDeviceInfo(), mainStatistics);
            send = true;
            if (serviceStatistics)
                serviceStatistics->UpdateMainDeviceConnectionInfoConnected(main->GetDeviceInfo().GetDeviceId(),
                                                                           mainStatistics);
        }
        if (wifiState_ == Network::WIFI_STATE_Connected)
        {
            wifi->UpdateNetworkStatisticsTraffic(wifiStatistics);
            send = true;
            if (serviceStatistics)
                serviceStatistics->UpdateWifiDeviceConnectionInfoConnected(wifi->GetDeviceInfo().GetDeviceId(),
                                                                           wifiStatistics);
        }
        if (fixedState_ == Network::FIXED_STATE_Connected)
        {
            fixed->UpdateNetworkStatisticsTraffic(fixedStatistics);
            send = true;
            if (serviceStatistics)
                serviceStatistics->UpdateFixedDeviceConnectionInfoConnected(fixed->GetDeviceInfo().GetDeviceId(),
                                                                            fixedStatistics);
        }

        System::TimeSpan const interval(ServiceSettings::GetRawStatisticsFlushInterval() / 1000);
        if (trafficSaveTime_ + interval < now)
        {
            trafficSaveTime_ = now;
            WriteBackTrafficTotals();
        }
        if (send)
        {
            AgentProxy::NotifyAll("SetNetworkStatisticsMain", Wire(mainStatistics));
            AgentProxy::NotifyAll("SetNetworkStatisticsWifi", Wire(wifiStatistics));
            AgentProxy::NotifyAll("SetNetworkStatisticsFixed", Wire(fixedStatistics));
        }
    }
    if (technologyChanged)
        UpdateTargetingParameters();
}

void MainService::WriteBackTrafficTotals()
{
    auto totals = [](NetworkStatistics const& statistics) {
        return ServiceSettings::LinkTotals{statistics.totalBytesReceivedToday,     statistics.totalBytesSentToday,
                                           statistics.totalBytesReceivedThisMonth, statistics.totalBytesSentThisMonth,
                                           statistics.totalBytesReceivedThisYear,  statistics.totalBytesSentThisYear};
    };
    CriticalSectionLock guard(lock_);
    std::array<ServiceSettings::LinkTotals, 3> const current{totals(mainStatistics), totals(wifiStatistics),
                                                             totals(fixedStatistics)};
    // The stored time stays the one at which these counts were written.
    if (writtenTotals_ == current)
        return;
    ServiceSettings::SetTrafficTotals(trafficLastUpdateTime_, current[0], current[1], current[2]);
    writtenTotals_ = current;
}

// In the service's log folder, one line per update, its owner's only (the
// device id is built from the IMSI); a file that cannot be opened loses the
// line and nothing else.
void MainService::AppendDeviceStatusLine()
{
    QString const folder = System::RuntimePaths::GetGlobalLogsDirectory();
    System::CreateFolderPath(folder, System::PrivateFolderMode);
    NetworkStatistics const& main = mainStatistics;
    QStringList const fields{System::DateTime::Now().FormatIso(true),
                             GetCurrentMainDevice()->GetDeviceInfo().GetDeviceId(),
                             main.baseStationId,
                             QString::number(main.signalQuality),
                             QString::number(main.signalStrength),
                             Decimal(main.transmitPower),
                             QString::number(main.GetTotalBytesReceived()),
                             QString::number(main.GetTotalBytesSent()),
                             Decimal(main.currentIncomingSpeed),
                             Decimal(main.currentOutgoingSpeed),
                             QString::number(main.serviceMeterEstimatedSpeed),
                             QString::number(main.serviceLevel),
                             main.hasNoServiceMeterData ? "True" : "False",
                             QString::number(wifiStatistics.signalQualityPercent)};
    System::AppendCapped(QDir(folder).filePath(DeviceStatusFileName), (fields.join(';') + '\n').toUtf8(),
                         DeviceStatusFileCap, 0600);
}

} // namespace Zorv
