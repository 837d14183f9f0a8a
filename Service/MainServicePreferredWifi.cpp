// While the user is online over the mobile link and Wi-Fi is idle, a listed
// network in range is offered once to the agent at the console; an accepted
// offer is joined with the password of the list.
#include "Service/MainService.h"
#include "Service/MainServiceQueue.h"

#include "Basis/System/LoggerText.h"
#include "Service/Communication/AgentProxy.h"
#include "Service/PreferredWifiNetworks.h"
#include "Service/ServiceContent.h"
#include "Service/ServiceFacade.h"
#include "Service/WifiNetworkJoiner.h"

namespace Zorv {

using Communication::AgentProxy;
using System::CriticalSectionLock;

namespace {

// Between two offers at least.
qint64 const NoticeHoldSeconds = 30;

} // namespace

void MainService::ClearOfferedWifiNetworks()
{
    CriticalSectionLock guard(lock_);
    offeredWifiNetworks_.clear();
}

void MainService::TryNotifyPreferredWifiNetwork()
{
    {
        CriticalSectionLock guard(lock_);
        if (state_ != Network::STATE_Connected)
            return;
    }
    Network::Device* const wifi = GetCurrentWifiDevice();
    if (wifi->GetDeviceState() != Network::DEVICE_STATE_Ready)
        return;
    QStringList const inRange = wifi->GetAvailableNetworks();
    QList<PreferredWifiNetworks::Network> const listed = PreferredWifiNetworks::Read(content_->GetServiceContentDir());

    CriticalSectionLock guard(lock_);
    System::DateTime const now = System::DateTime::Now();
    if (!lastWifiNoticeTime_.IsMinValue() && !(lastWifiNoticeTime_ + System::TimeSpan(NoticeHoldSeconds) < now))
        return;
    QSet<QString> seen;
    bool offered = false;
    for (PreferredWifiNetworks::Network const& network : listed)
    {
        if (!inRange.contains(network.name))
            continue;
        seen.insert(network.name);
        if (offeredWifiNetworks_.contains(network.name) || offered)
            continue;
        lastWifiNoticeTime_ = now;
        if (QSharedPointer<AgentProxy> const agent = AgentProxy::FindActive())
            agent->InvokeAsync("ProcessPreferredWifiNetworkFound", network.name, network.password,
                               wifi->GetExternalConnectionProfileName(network.name, network.password),
                               wifi->GetExternalConnectionAdapterId());
        offered = true;
    }
    offeredWifiNetworks_ = seen;
}

// What the agent sends back is only the choice: the password comes from the
// list, the adapter from the Wi-Fi device.
bool MainService::JoinOfferedWifiNetwork(QString const& networkName)
{
    {
        CriticalSectionLock guard(lock_);
        if (!content_ || !offeredWifiNetworks_.contains(networkName))
        {
            LOG_WARN("MainService: the Wi-Fi network \"" << System::CutForLog(networkName) << "\" is not on offer");
            return false;
        }
    }
    for (PreferredWifiNetworks::Network const& network :
         PreferredWifiNetworks::Read(content_->GetServiceContentDir()))
    {
        if (network.name != networkName)
            continue;
        QString const adapterId = GetCurrentWifiDevice()->GetExternalConnectionAdapterId();
        CriticalSectionLock guard(lock_);
        if (ServiceFacade::IsStopping())
            return false;
        if (!wifiJoiner_)
            wifiJoiner_ = std::make_unique<WifiNetworkJoiner>();
        wifiJoiner_->Start(network.name, network.password, adapterId);
        return true;
    }
    return false;
}

void MainService::EndWifiJoins()
{
    std::unique_ptr<WifiNetworkJoiner> joiner;
    {
        CriticalSectionLock guard(lock_);
        joiner.swap(wifiJoiner_);
    }
}

} // namespace Zorv
