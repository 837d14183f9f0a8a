/*
 * Creates the managers, hands out pointers to them and deletes them, all through static members
 * guarded by syncRoot_. Initialize comes first, since it sets up the security configuration and
 * the statistics event handler; InitializeManagers then builds the managers, and Deinitialize
 * undoes both. The getters lock only while they copy a pointer, so a caller must be done with a
 * manager before Deinitialize deletes it. The stopping flag shares the lock and switches the
 * devices' signal thresholds to fixed values.
 */
#include "Service/ServiceFacade.h"

#include "ModemLink/Network/DeviceManager.h"
#include "ModemLink/Network/MessageManager.h"
#include "ModemLink/Network/NetworkProfileManager.h"
#include "Service/CoreJsPluginManager.h"
#include "Service/Facilities/BalanceManager.h"
#include "Service/Facilities/BaseStationStatusManager.h"
#include "Service/Facilities/ServiceMeterManager.h"
#include "Service/Facilities/SignalThresholdManager.h"
#include "Service/Facilities/TariffManager.h"
#include "Service/Statistics/ServiceStatisticsManager.h"
#include "Service/Update/UpdatesManager.h"

namespace Zorv {

using System::CriticalSectionLock;

char const* const ServiceFacade::CONSTRAINT_PREFIX_DEVICE_LAST_PLUG = "DEVICE_LAST_PLUG_";

// Must be re-entrant: InitializeManagers holds it while InitializeMessageManager and
// InitializeDeviceManager take it again on the same thread.
System::CriticalSection ServiceFacade::syncRoot_;
bool ServiceFacade::isStopping_ = false;
Security::SecurityConfiguration* ServiceFacade::securityConfiguration_ = nullptr;
Network::MessageManager* ServiceFacade::messageManager_ = nullptr;
Network::DeviceManager* ServiceFacade::deviceManager_ = nullptr;
Network::NetworkProfileManager* ServiceFacade::networkProfileManager_ = nullptr;
Update::UpdatesManager* ServiceFacade::updatesManager_ = nullptr;
Facilities::BaseStationStatusManager* ServiceFacade::baseStationStatusManager_ = nullptr;
Facilities::ServiceMeterManager* ServiceFacade::serviceMeterManager_ = nullptr;
Statistics::ServiceStatisticsManager* ServiceFacade::statisticsManager_ = nullptr;
Facilities::SignalThresholdManager* ServiceFacade::signalThresholdManager_ = nullptr;
Facilities::BalanceManager* ServiceFacade::balanceManager_ = nullptr;
Facilities::TariffManager* ServiceFacade::tariffManager_ = nullptr;
Scripting::CoreJsPluginManager* ServiceFacade::coreJsPluginManager_ = nullptr;
QSet<Network::DEVICE_MODEL> ServiceFacade::supportedDeviceModels_;

// Takes the member by reference so that the pointer is loaded after the lock is held; passed by
// value, it would be read in the getter before the guard exists.
template <typename T>
T* ServiceFacade::Read(T* const& member)
{
    CriticalSectionLock guard(syncRoot_);
    return member;
}

// Expects syncRoot_ to be held. A null member is fine, as deleting null does nothing, so managers
// that were not created need no check. The member becomes null only after the destructor has
// returned.
template <typename T>
void ServiceFacade::Delete(T*& member)
{
    delete member;
    member = nullptr;
}

void ServiceFacade::InstallSetupContent()
{
    // The service's start leaves these to its content work; this run does them first, as it always did.
    Update::UpdatesManager::ProcessBeforeServiceStart();
    Update::UpdatesManager::InstallSetupContent();
}

void ServiceFacade::InitializeManagers()
{
    {
        // Held until the last manager exists, so other threads' getters wait and then see the full
        // set. A constructor running here gets null for the managers created after it, and must
        // not wait for a thread that calls a getter.
        CriticalSectionLock guard(syncRoot_);
        isStopping_ = false;
        InitializeMessageManager();
        InitializeDeviceManager();
        networkProfileManager_ = new Network::NetworkProfileManager();
        updatesManager_ = new Update::UpdatesManager();
        baseStationStatusManager_ = new Facilities::BaseStationStatusManager();
        serviceMeterManager_ = new Facilities::ServiceMeterManager();
        statisticsManager_ = new Statistics::ServiceStatisticsManager();
        signalThresholdManager_ = new Facilities::SignalThresholdManager();
        balanceManager_ = new Facilities::BalanceManager(false);
        tariffManager_ = new Facilities::TariffManager();
        coreJsPluginManager_ = new Scripting::CoreJsPluginManager();
    }
    Update::UpdatesManager* const updates = GetUpdatesManager();
    // Runs after InitializeDeviceManager has filled the model set and outside the lock. Each
    // enabled model registers one id, the prefix followed by its model id; if the serial modem was
    // not initialized the set is empty and nothing is registered.
    for (Network::DEVICE_MODEL model : GetSupportedDeviceModels())
        updates->RegisterConstraintConfigurationItemId(CONSTRAINT_PREFIX_DEVICE_LAST_PLUG +
                                                       Network::DeviceModelHelper::GetDeviceModelId(model));
}

void ServiceFacade::InitializeMessageManager()
{
    // Still held for the setting below, so no other thread can get the message manager before its
    // delivered-state updating is off.
    CriticalSectionLock guard(syncRoot_);
    messageManager_ = new Network::MessageManager();
    messageManager_->SetUpdateDeliveredMessageState(false);
}

// The requests are stopped without syncRoot_, because one still running may need the lock for a
// getter before it can end. The null checks cover a facade whose managers were not created.
// Afterwards Initialize has to run again before InitializeManagers, since the security
// configuration and the statistics handler are gone too.
void ServiceFacade::Deinitialize()
{
    // Requests reach into the other managers and the facade: they end before any manager goes.
    if (Facilities::BaseStationStatusManager* const stations = GetBaseStationStatusManager())
        stations->StopRequests();
    if (Facilities::SignalThresholdManager* const thresholds = GetSignalThresholdManager())
        thresholds->StopDownloads();
    {
        // Getters on other threads wait here until every manager is deleted, then return null. The
        // device manager goes before the threshold manager, which its devices ask for their
        // thresholds.
        CriticalSectionLock guard(syncRoot_);
        Delete(statisticsManager_);
        Delete(serviceMeterManager_);
        Delete(baseStationStatusManager_);
        Delete(updatesManager_);
        Delete(deviceManager_);
        Delete(messageManager_);
        Delete(networkProfileManager_);
        Delete(signalThresholdManager_);
        Delete(tariffManager_);
        Delete(balanceManager_);
        Delete(coreJsPluginManager_);
        // Enabled on the serial modem just deleted: the next one enables its own.
        supportedDeviceModels_.clear();
        DeinitializeSecurityConfiguration();
        // Every request that read it has ended; a facade made again serves a
        // service that has not begun to stop.
        isStopping_ = false;
    }
    // Balances the Add in Initialize, so that a later Initialize does not register the handler a
    // second time.
    Update::UpdatesManager::StatisticsEvent.Remove(&Statistics::ServiceStatisticsManager::ProcessUpdateStatisticsEvent);
}

Network::MessageManager* ServiceFacade::GetMessageManager()
{
    return Read(messageManager_);
}

Network::DeviceManager* ServiceFacade::GetDeviceManager()
{
    return Read(deviceManager_);
}

Network::NetworkProfileManager* ServiceFacade::GetNetworkProfileManager()
{
    return Read(networkProfileManager_);
}

Update::UpdatesManager* ServiceFacade::GetUpdatesManager()
{
    return Read(updatesManager_);
}

Facilities::BaseStationStatusManager* ServiceFacade::GetBaseStationStatusManager()
{
    return Read(baseStationStatusManager_);
}

Facilities::ServiceMeterManager* ServiceFacade::GetServiceMeterManager()
{
    return Read(serviceMeterManager_);
}

Facilities::SignalThresholdManager* ServiceFacade::GetSignalThresholdManager()
{
    return Read(signalThresholdManager_);
}

Facilities::BalanceManager* ServiceFacade::GetBalanceManager()
{
    return Read(balanceManager_);
}

Facilities::TariffManager* ServiceFacade::GetTariffManager()
{
    return Read(tariffManager_);
}

Statistics::ServiceStatisticsManager* ServiceFacade::GetStatisticsManager()
{
    return Read(statisticsManager_);
}

Scripting::CoreJsPluginManager* ServiceFacade::GetCoreJsPluginManager()
{
    return Read(coreJsPluginManager_);
}

QSet<Network::DEVICE_MODEL> ServiceFacade::GetSupportedDeviceModels()
{
    // The set is copied under the lock, so a caller can walk its copy while Deinitialize clears
    // the member.
    CriticalSectionLock guard(syncRoot_);
    return supportedDeviceModels_;
}

bool ServiceFacade::IsStopping()
{
    CriticalSectionLock guard(syncRoot_);
    return isStopping_;
}

void ServiceFacade::SetStopping(bool stopping)
{
    CriticalSectionLock guard(syncRoot_);
    isStopping_ = stopping;
}

} // namespace Zorv
