// The facade's start-up: interface registry, trust anchors, update constraints.
#include "Service/ServiceFacade.h"

#include "Basis/Plugin/InterfaceContainer.h"
#include "Basis/Security/SecurityConfiguration.h"
#include "Basis/System/Environment.h"
#include "Basis/System/Logger.h"
#include "Basis/Security/CompiledTrust.h"
#include "Service/Statistics/ServiceStatisticsManager.h"
#include "Service/Update/UpdatesManager.h"

#include <climits>

namespace Zorv {

using Plugin::InterfaceContainer;
using Plugin::InterfaceProvider;
using Security::SecurityConfiguration;
using System::CriticalSectionLock;

namespace {

char const* const ApplicationPackageVersion = "15.08.05.3030";
// Update items name the systems they are for; a Linux service must not take macOS items.
char const* const OperatingSystemType = "LINUX";
// Items are built per word size: the one this service was built for.
int const BuildBitness = static_cast<int>(sizeof(void*) * CHAR_BIT);

// Null when no instance is set or it is of another type, hence the checks at both callers.
InterfaceContainer* Registry()
{
    return dynamic_cast<InterfaceContainer*>(InterfaceProvider::GetInstance());
}

} // namespace

void ServiceFacade::Initialize()
{
    {
        CriticalSectionLock guard(syncRoot_);
        isStopping_ = false;
        // The registry has to be in place before the next call, which adds the security
        // configuration to it.
        InterfaceProvider::SetInstance(new InterfaceContainer());
        InitializeSecurityConfiguration();
    }
    // Set after the lock is released. With 8-byte pointers the word size passed is 8 * 8 = 64,
    // with 4-byte ones 32.
    Update::UpdatesManager::SetConstantConstraints(System::Environment::GetOperatingSystemVersion(),
                                                   System::Version(ApplicationPackageVersion),
                                                   BuildBitness,
                                                   OperatingSystemType);
    Update::UpdatesManager::StatisticsEvent.Add(&Statistics::ServiceStatisticsManager::ProcessUpdateStatisticsEvent);
}

void ServiceFacade::InitializeSecurityConfiguration()
{
    CriticalSectionLock guard(syncRoot_);
    // A repeated call keeps the existing configuration and does not add it to the registry again,
    // so a new registry gets one only after Deinitialize has cleared the old.
    if (securityConfiguration_ != nullptr)
        return;
    securityConfiguration_ = new SecurityConfiguration();
    // Filled before it is registered, so that nobody can find a configuration without its trust
    // anchors through the registry.
    Security::ApplyCompiledTrust(*securityConfiguration_);

    if (InterfaceContainer* registry = Registry())
        registry->AddInterface(securityConfiguration_);
}

// Takes no lock itself: Deinitialize calls it with syncRoot_ held, after the managers are deleted.
// Without a configuration it does nothing.
void ServiceFacade::DeinitializeSecurityConfiguration()
{
    if (securityConfiguration_ == nullptr)
        return;
    // Withdrawn by interface name before the delete, or the registry would go on handing out a
    // dangling pointer.
    if (InterfaceContainer* registry = Registry())
        registry->RemoveInterface(InterfaceProvider::GetInterfaceName<SecurityConfiguration>());
    delete securityConfiguration_;
    securityConfiguration_ = nullptr;
}

} // namespace Zorv
