#include "Service/Facilities/BaseStationStatusManager.h"

#include "Basis/Network/DeviceConnectionMode.h"
#include "Basis/System/Assert.h"
#include "Basis/System/Environment.h"
#include "Basis/System/HttpException.h"
#include "Basis/System/HttpUtils.h"
#include "Basis/System/Logger.h"
#include "Basis/System/PlainTextProperties.h"
#include "Basis/System/ThreadName.h"
#include "Service/Facilities/ServiceMeterManager.h"
#include "Service/Facilities/TariffManager.h"
#include "Service/MainService.h"
#include "Service/ServiceFacade.h"
#include "Service/ServiceSettings.h"

#include <QUrl>

namespace Zorv {
namespace Facilities {

using Network::BaseStationStatus;
using Network::DeviceInfo;
using Network::NETWORK_TECHNOLOGY;
using Network::NetworkStatistics;
using System::CriticalSectionLock;
using System::DateTime;

namespace {

// The reply is a handful of "name=value" lines; far more than any server's
// reply, far less than would strain the service.
long long const MaxReplyBytes = 64 * 1024;

// The operator's cells of the 3GPP technologies begin with its network code.
char const OperatorCellPrefix[] = "25011";

NETWORK_TECHNOLOGY TechnologyOf(NetworkStatistics const& statistics)
{
    return Network::DeviceConnectionModeHelper::DEVICE_CONNECTION_MODE_To_NETWORK_TECHNOLOGY(
        statistics.connectionMode);
}

QString Percent(QString const& value)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(value));
}

// Tenths of a double, cut toward zero, as the server reads them.
QString Tenths(double value)
{
    return QString::number(static_cast<qint64>(value * 10));
}

// Speeds are kept in units of 2^20 bit/s; the server reads 2^10 bit/s.
QString KilobitSpeed(double speed)
{
    return QString::number(static_cast<qint64>(speed * 1024));
}

// The record of a request's base station; identities as the technology carries them.
BaseStationStatus MakeRecord(DeviceInfo const& device, NetworkStatistics const& statistics, bool withCellIdentities)
{
    BaseStationStatus record;
    record.networkTechnology = TechnologyOf(statistics);
    switch (record.networkTechnology)
    {
    case Network::NETWORK_TECHNOLOGY_Wimax:
        record.macAddress = device.macAddress;
        break;
    case Network::NETWORK_TECHNOLOGY_Lte:
        record.referenceSignalQuality = statistics.referenceSignalQuality;
        record.referenceSignalStrength = statistics.referenceSignalStrength;
        [[fallthrough]];
    case Network::NETWORK_TECHNOLOGY_2g:
    case Network::NETWORK_TECHNOLOGY_3g:
        if (withCellIdentities || record.networkTechnology == Network::NETWORK_TECHNOLOGY_Lte)
        {
            record.imei = device.imei;
            record.iccid = device.iccid;
            record.imsi = device.imsi;
        }
        break;
    default:
        UNEXPECTED_SWITCH_VALUE(record.networkTechnology);
    }
    record.baseStationId = statistics.baseStationId;
    record.signalQuality = statistics.signalQuality;
    record.signalStrength = statistics.signalStrength;
    record.transmitPower = statistics.transmitPower;
    return record;
}

// The request carries the subscriber's identities: it goes to a verified server only.
bool IsServerAddressAccepted(QString const& url)
{
    if (url.isEmpty())
    {
        LOG_INFO("BaseStationStatusManager: Base station status request failed: no server address");
        return false;
    }
    if (System::HttpUtils::IsHttpsUrl(url))
        return true;
    LOG_ERROR("BaseStationStatusManager: Refused a network-status server address that is not https: " << url);
    return false;
}

} // namespace

BaseStationStatusManager::BaseStationStatusManager()
    : enabled_(ServiceSettings::IsBaseStationStatusEnabled()), forcedTries_(0), lastForcedRequest_(DateTime::MinValue)
{
}

BaseStationStatusManager::~BaseStationStatusManager()
{
    StopRequests();
}

bool BaseStationStatusManager::IsBaseStationSupported(NetworkStatistics const& statistics)
{
    switch (TechnologyOf(statistics))
    {
    case Network::NETWORK_TECHNOLOGY_Wimax:
        return true;
    case Network::NETWORK_TECHNOLOGY_Lte:
    case Network::NETWORK_TECHNOLOGY_2g:
    case Network::NETWORK_TECHNOLOGY_3g:
        return statistics.baseStationId.startsWith(OperatorCellPrefix);
    default:
        return false;
    }
}

int BaseStationStatusManager::FindEntry(QString const& baseStationId) const
{
    for (int i = 0; i < cache_.size(); ++i)
    {
        if (cache_.at(i).status.baseStationId == baseStationId)
            return i;
    }
    return -1;
}

void BaseStationStatusManager::AppendEntry(LoadInfo const& entry)
{
    cache_.append(entry);
    while (cache_.size() > MAX_CACHED_STATIONS)
        cache_.removeFirst();
}

void BaseStationStatusManager::Update(DeviceInfo const& device, NetworkStatistics const& statistics)
{
    if (!enabled_ || !IsBaseStationSupported(statistics))
        return;
    BaseStationStatus fresh;
    {
        CriticalSectionLock guard(lock_);
        DateTime const now = DateTime::Now();
        bool startRequest = false;
        if (forcedTries_ > 0)
        {
            if (lastForcedRequest_ + System::TimeSpan(FORCED_REQUEST_SPACING) > now || !handler_.IsRequestsEnabled())
                return;
            AppendEntry(LoadInfo{now, MakeRecord(device, statistics, false)});
            startRequest = true;
        }
        else
        {
            int const found = FindEntry(statistics.baseStationId);
            if (found >= 0 && cache_.at(found).timeStamp + System::TimeSpan(handler_.GetUpdateInterval()) > now)
            {
                fresh = cache_.at(found).status;
            }
            else if (!handler_.IsRequestsEnabled())
            {
                return;
            }
            else
            {
                if (found >= 0)
                    cache_[found].timeStamp = now;
                else
                    AppendEntry(LoadInfo{now, MakeRecord(device, statistics, false)});
                startRequest = true;
            }
        }
        if (startRequest)
        {
            requests_.Start(System::Delegate<void(QString, DeviceInfo, NetworkStatistics)>(
                                this, &BaseStationStatusManager::StatusRequestRoutine),
                            handler_.GetServerUrl(), device, statistics);
            return;
        }
    }
    OnStatusUpdated(fresh);
}

void BaseStationStatusManager::SetForceUpdateTriesCount(int count)
{
    CriticalSectionLock guard(lock_);
    forcedTries_ = count;
    lastForcedRequest_ = DateTime::Now() - System::TimeSpan(FORCED_REQUEST_SPACING);
}

BaseStationStatus BaseStationStatusManager::GetStatus(QString const& baseStationId) const
{
    CriticalSectionLock guard(lock_);
    int const found = FindEntry(baseStationId);
    return found >= 0 ? cache_.at(found).status : BaseStationStatus();
}

void BaseStationStatusManager::Reset()
{
    CriticalSectionLock guard(lock_);
    handler_.Reset();
}

QString BaseStationStatusManager::MakeNetworkStatusRequestUrl(QString const& serverUrl, DeviceInfo const& device,
                                                              NetworkStatistics const& statistics)
{
    QString url = serverUrl;
    if (!url.isEmpty() && !url.endsWith('/'))
        url += '/';
    url += "bs_status?action=set_device_status";
    switch (TechnologyOf(statistics))
    {
    case Network::NETWORK_TECHNOLOGY_Wimax:
        url += "&mac=" + Percent(QString(device.macAddress).remove(':'));
        url += "&bsid=" + Percent(QString(statistics.baseStationId).remove(':'));
        url += "&dl_rssi=" + QString::number(statistics.signalStrength);
        url += "&dl_cinr=" + QString::number(statistics.signalQuality);
        break;
    case Network::NETWORK_TECHNOLOGY_Lte:
        url += "&imei=" + Percent(device.imei) + "&iccid=" + Percent(device.iccid) + "&imsi=" + Percent(device.imsi);
        url += "&ecgi=" + Percent(statistics.baseStationId);
        url += "&dl_rssi=" + QString::number(statistics.signalStrength);
        url += "&dl_sinr=" + QString::number(statistics.signalQuality);
        url += "&dl_rsrp=" + QString::number(statistics.referenceSignalStrength);
        url += "&dl_rsrq10=" + Tenths(statistics.referenceSignalQuality);
        break;
    case Network::NETWORK_TECHNOLOGY_2g:
    case Network::NETWORK_TECHNOLOGY_3g:
        url += "&imei=" + Percent(device.imei) + "&iccid=" + Percent(device.iccid) + "&imsi=" + Percent(device.imsi);
        url += "&cgi=" + Percent(statistics.baseStationId);
        url += "&dl_rssi=" + QString::number(statistics.signalStrength);
        break;
    default:
        break;
    }
    url += "&tx_power10=" + Tenths(statistics.transmitPower);
    url += "&model_name=" + Network::DeviceModelHelper::GetDeviceModelIdPelmo(device.deviceModel);
    ServiceMeterManager* const meter = ServiceFacade::GetServiceMeterManager();
    url += "&cinr_table_version=" + QString::number(meter ? meter->GetServiceMeterDataVersion(device.deviceModel) : 0u);
    url += "&product_version=" + QString(MainService::PRODUCT_VERSION);
    url += "&os_name=Linux";
    url += "&os_version=" + Percent(System::Environment::GetOperatingSystemVersion().ToString());
    url += QString("&os_bitness=") + (System::Environment::Is64BitOperatingSystem ? "64" : "32");
    url += "&dl_speed=" + KilobitSpeed(statistics.currentIncomingSpeed);
    url += "&ul_speed=" + KilobitSpeed(statistics.currentOutgoingSpeed);
    if (!statistics.ipAddress.isEmpty())
        url += "&ip=" + Percent(statistics.ipAddress);
    return url;
}

void BaseStationStatusManager::StatusRequestRoutine(QString serverUrl, DeviceInfo device,
                                                    NetworkStatistics statistics)
{
    System::ThreadName::SetCurrent("BaseStationStatusManager::StatusRequestRoutine()");
    {
        CriticalSectionLock guard(lock_);
        if (forcedTries_ > 0)
        {
            --forcedTries_;
            lastForcedRequest_ = DateTime::Now();
        }
    }
    try
    {
        RunRequest(serverUrl, device, statistics);
    }
    catch (...)
    {
        // Anything but an HTTP failure ends the request without a trace, as a lost answer would.
    }
}

void BaseStationStatusManager::RunRequest(QString serverUrl, DeviceInfo const& device,
                                          NetworkStatistics const& statistics)
{
    for (int redirects = 0;;)
    {
        if (ServiceFacade::IsStopping())
        {
            LOG_INFO("BaseStationStatusManager: Base station status check cancelled: service is stopping");
            return;
        }
        if (!IsServerAddressAccepted(serverUrl))
        {
            ProcessRequestError(BaseStationStatus(), DateTime::Now(), -1);
            return;
        }
        QString const requestUrl = MakeNetworkStatusRequestUrl(serverUrl, device, statistics);
        // The request carries the subscriber's identities: messages name the server only.
        auto const logged = [&](System::HttpException const& failure) {
            LOG_INFO("BaseStationStatusManager: " << QString(failure.GetMessage()).replace(requestUrl, serverUrl));
        };
        try
        {
            QString const body = System::HttpUtils::DownloadToString(requestUrl, System::HttpTimeouts::Default,
                                                                     System::HttpLimits::Text(MaxReplyBytes));
            LOG_INFO("BaseStationStatusManager: Server was requested successfuly. url = " << serverUrl);
            ProcessReply(body, serverUrl, device, statistics);
            return;
        }
        catch (System::HttpRedirectException const& redirect)
        {
            logged(redirect);
            if (redirect.GetNewUrl().isEmpty() || !IsServerAddressAccepted(redirect.GetNewUrl()))
            {
                ProcessRequestError(BaseStationStatus(), DateTime::Now(), redirect.GetStatusCode());
                return;
            }
            serverUrl = redirect.GetNewUrl();
            if (++redirects > MAX_REDIRECTS)
            {
                LOG_INFO("BaseStationStatusManager: Base station status request failed. Redirection chain too long");
                ProcessRequestError(BaseStationStatus(), DateTime::Now(), redirect.GetStatusCode());
                return;
            }
        }
        catch (System::HttpUnauthorizedException const& unauthorized)
        {
            logged(unauthorized);
            if (unauthorized.GetRetryAfter() > 0)
            {
                ProcessRequestAuthorization(serverUrl, unauthorized.GetRetryAfter());
                return;
            }
            ProcessRequestError(BaseStationStatus(), DateTime::Now(), unauthorized.GetStatusCode());
            return;
        }
        catch (System::HttpTooLargeException const& tooLarge)
        {
            LOG_WARN("BaseStationStatusManager: Refused the reply of " << serverUrl << ": " << tooLarge.GetMessage());
            ProcessRequestError(BaseStationStatus(), DateTime::Now(), tooLarge.GetStatusCode());
            return;
        }
        catch (System::HttpException const& failure)
        {
            logged(failure);
            ProcessRequestError(BaseStationStatus(), DateTime::Now(), failure.GetStatusCode());
            return;
        }
    }
}

void BaseStationStatusManager::ProcessReply(QString const& body, QString const& serverUrl, DeviceInfo const& device,
                                            NetworkStatistics const& statistics)
{
    System::PlainTextProperties const properties(body);
    int const interval = properties.GetInt32("update_interval", -1);
    BaseStationStatus record = MakeRecord(device, statistics, true);
    BaseStationStatus const defaults;
    record.status = properties.GetInt32("bs_status", defaults.status);
    record.cinrMinDl = properties.GetInt32("cinr_min_dl", defaults.cinrMinDl);
    record.cinrMaxDl = properties.GetInt32("cinr_max_dl", defaults.cinrMaxDl);
    record.utilRateDl = properties.GetInt32("dl_rr_util_rate_avg", defaults.utilRateDl);
    OnStatusUpdated(record);
    if (ServiceMeterManager* const meter = ServiceFacade::GetServiceMeterManager())
        meter->SetServiceMeterData(device.deviceModel, properties);
    if (TariffManager* const tariff = ServiceFacade::GetTariffManager())
        tariff->SetTariffData(properties);
    ProcessRequestSuccess(record, DateTime::Now(), interval, serverUrl);
    CriticalSectionLock guard(lock_);
    forcedTries_ = 0;
}

void BaseStationStatusManager::OnStatusUpdated(BaseStationStatus const& status)
{
    if (!StatusUpdated.IsEmpty() && status.status != -1)
        StatusUpdated(status);
}

void BaseStationStatusManager::ProcessRequestSuccess(BaseStationStatus const& status, DateTime time, int interval,
                                                     QString const& serverUrl)
{
    CriticalSectionLock guard(lock_);
    if (status.status != -1 || interval != -1)
    {
        LOG_INFO("BaseStationStatusManager: Base station baseStationId = "
                 << status.baseStationId << (status.status != -1 ? ", status = " + QString::number(status.status) : "")
                 << (interval != -1 ? ", update_interval = " + QString::number(interval) + " sec" : "")
                 << ", cinr_min_dl = " << status.cinrMinDl << ", cinr_max_dl = " << status.cinrMaxDl
                 << ", util_rate_dl = " << status.utilRateDl);
    }
    handler_.ProcessSuccess(interval, serverUrl);
    if (status.status == -1)
        UpdateTimeStamp(status, time);
    else
        UpdateStatus(status, time);
}

void BaseStationStatusManager::ProcessRequestAuthorization(QString const& serverUrl, int interval)
{
    CriticalSectionLock guard(lock_);
    handler_.ProcessAuthorization(serverUrl, interval);
}

void BaseStationStatusManager::ProcessRequestError(BaseStationStatus const& status, DateTime time, int statusCode)
{
    CriticalSectionLock guard(lock_);
    handler_.ProcessError(statusCode);
    UpdateTimeStamp(status, time);
}

void BaseStationStatusManager::UpdateStatus(BaseStationStatus const& status, DateTime const& time)
{
    CriticalSectionLock guard(lock_);
    int const found = FindEntry(status.baseStationId);
    if (found >= 0)
    {
        cache_[found] = LoadInfo{time, status};
        return;
    }
    AppendEntry(LoadInfo{time, status});
}

void BaseStationStatusManager::UpdateTimeStamp(BaseStationStatus const& status, DateTime const& time)
{
    CriticalSectionLock guard(lock_);
    int const found = FindEntry(status.baseStationId);
    if (found >= 0)
        cache_[found].timeStamp = time;
}

} // namespace Facilities
} // namespace Zorv
