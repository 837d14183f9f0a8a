// The agent's network-selection form: listing the networks in reach,
// registering on one by hand, and going back to automatic selection.
#include "Service/MainService.h"
#include "Service/MainServiceQueue.h"

#include "Service/Communication/AgentProxy.h"

namespace Zorv {

using Communication::AgentProxy;
using Network::DEVICE_KIND;

void MainService::RetrieveNetworkList()
{
    Post(&MainService::Invoker_RetrieveNetworkList);
}

void MainService::SelectNetwork(unsigned int networkId)
{
    Post(&MainService::Invoker_SelectNetwork, networkId);
}

void MainService::SetAutoNetworkSelection()
{
    Post(&MainService::Invoker_SetAutoNetworkSelection);
}

// A device without the operation answers false: the agents learn it at once.
void MainService::Invoker_RetrieveNetworkList()
{
    if (!GetCurrentMainDevice()->StartNetworkListRetrieval())
        AgentProxy::NotifyAll("ProcessNetworkListRetrievalCompleted", false, NetworkMap());
}

void MainService::Invoker_SelectNetwork(unsigned int networkId)
{
    if (!GetCurrentMainDevice()->StartNetworkSelection(networkId))
        AgentProxy::NotifyAll("ProcessNetworkSelectionCompleted", false);
}

void MainService::Invoker_SetAutoNetworkSelection()
{
    GetCurrentMainDevice()->SetAutoNetworkSelection();
}

// A device that stopped being the main one answers for nobody.
void MainService::Invoker_ProcessNetworkListRetrievalCompleted(DEVICE_KIND kind, bool success, NetworkMap networks)
{
    System::CriticalSectionLock guard(lock_);
    if (kind == currentMainKind_)
        AgentProxy::NotifyAll("ProcessNetworkListRetrievalCompleted", success, networks);
}

void MainService::Invoker_ProcessNetworkSelectionCompleted(DEVICE_KIND kind, bool success)
{
    System::CriticalSectionLock guard(lock_);
    if (kind == currentMainKind_)
        AgentProxy::NotifyAll("ProcessNetworkSelectionCompleted", success);
}

} // namespace Zorv
