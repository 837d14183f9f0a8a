// The identities of the current main device handed to the update server, and
// the user's dismissal of the service meter for the service statistics.
#include "Service/MainService.h"
#include "Service/MainServiceQueue.h"

#include "Basis/Network/DeviceConnectionMode.h"
#include "Basis/System/PlainTextProperties.h"
#include "Service/ServiceSettings.h"
#include "Service/Statistics/ServiceStatisticsManager.h"
#include "Service/TargetingIdentities.h"
#include "Service/Update/UpdatesManager.h"

namespace Zorv {

using System::CriticalSectionLock;

// An unexpected technology abandons this update alone: whoever called it goes on.
void MainService::UpdateTargetingParameters()
{
    Network::NetworkStatistics record;
    Network::DeviceInfo information;
    {
        CriticalSectionLock guard(lock_);
        record = mainStatistics;
        information = GetCurrentMainDevice()->GetDeviceInfo();
    }
    TargetingIdentities identities;
    try
    {
        identities = TargetingIdentities::For(
            Network::DeviceConnectionModeHelper::DEVICE_CONNECTION_MODE_To_NETWORK_TECHNOLOGY(record.connectionMode),
            information);
    }
    catch (int)
    {
        LOG_WARN("MainService: the targeting parameters are left as they were");
        return;
    }
    System::PlainTextProperties parameters;
    parameters.Merge("current_imsi", identities.imsi);
    parameters.Merge("current_imei", identities.imei);
    parameters.Merge("current_iccid", identities.iccid);
    parameters.Merge("current_mac", identities.mac);
    if (identities.hasService)
    {
        QList<QPair<QString, QString>> const cached{{"cached_imsi", identities.imsi},
                                                    {"cached_imei", identities.imei},
                                                    {"cached_iccid", identities.iccid},
                                                    {"cached_mac", identities.mac},
                                                    {"cached_short_device_id", identities.shortDeviceId}};
        for (QPair<QString, QString> const& entry : cached)
        {
            parameters.Merge(entry.first, entry.second);
            ServiceSettings::SetCachedTargetingParameter(entry.first, entry.second);
        }
    }
    ServiceFacade::GetUpdatesManager()->SetTargetingParameters(parameters);
}

void MainService::ProcessServiceMeterDiscarding()
{
    CriticalSectionLock guard(lock_);
    if (state_ != Network::STATE_Connected)
        return;
    if (Statistics::ServiceStatisticsManager* statistics = GetStartedStatistics())
    {
        System::DateTime const now = System::DateTime::Now();
        statistics->AddMainDeviceServiceMeterDiscarding(GetCurrentMainDevice()->GetDeviceInfo().GetDeviceId(),
                                                        mainStatistics, now, now - connectedTime_);
    }
}

} // namespace Zorv
