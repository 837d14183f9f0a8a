#pragma once

#include "Basis/Network/DeviceModel.h"
#include "Basis/Network/SignalThresholds.h"
#include "Basis/System/EventHandle.h"

#include <QSet>

namespace Zorv {

namespace Facilities {
class BalanceManager;
class BaseStationStatusManager;
class ServiceMeterManager;
class SignalThresholdManager;
class TariffManager;
} // namespace Facilities
namespace Network {
class DeviceManager;
class MessageManager;
class NetworkProfileManager;
} // namespace Network
namespace Scripting {
class CoreJsPluginManager;
} // namespace Scripting
namespace Security {
class SecurityConfiguration;
} // namespace Security
namespace Statistics {
class ServiceStatisticsManager;
} // namespace Statistics
namespace Update {
class UpdatesManager;
} // namespace Update

// The service's registry of managers: it creates, hands out and deletes them
// and the security configuration. Getters hold the lock only for the read;
// outside InitializeManagers..Deinitialize they return null.
class ServiceFacade
{
public:
    static char const* const CONSTRAINT_PREFIX_DEVICE_LAST_PLUG;

    ServiceFacade() = delete;

    // Interface registry, security configuration, constant update constraints.
    static void Initialize();
    static void InitializeSecurityConfiguration();
    static void InstallSetupContent();
    static void InitializeManagers();
    static void InitializeMessageManager();
    static void InitializeDeviceManager();
    static void Deinitialize();

    static Network::MessageManager* GetMessageManager();
    static Network::DeviceManager* GetDeviceManager();
    static Network::NetworkProfileManager* GetNetworkProfileManager();
    static Update::UpdatesManager* GetUpdatesManager();
    static Facilities::BaseStationStatusManager* GetBaseStationStatusManager();
    static Facilities::ServiceMeterManager* GetServiceMeterManager();
    static Facilities::SignalThresholdManager* GetSignalThresholdManager();
    static Facilities::BalanceManager* GetBalanceManager();
    static Facilities::TariffManager* GetTariffManager();
    static Statistics::ServiceStatisticsManager* GetStatisticsManager();
    static Scripting::CoreJsPluginManager* GetCoreJsPluginManager();

    // The modem models enabled on the serial modem device.
    static QSet<Network::DEVICE_MODEL> GetSupportedDeviceModels();

    // Asked by the devices; fixed values while the service stops.
    static Network::SignalThresholds GetSignalThresholds(Network::DEVICE_MODEL model);
    static bool IsStopping();
    static void SetStopping(bool stopping);

private:
    template <typename T>
    static T* Read(T* const& member);
    template <typename T>
    static void Delete(T*& member);
    // Withdraws the configuration from the interface registry and deletes it.
    static void DeinitializeSecurityConfiguration();

    static System::CriticalSection syncRoot_;
    static bool isStopping_;
    static Security::SecurityConfiguration* securityConfiguration_;
    static Network::MessageManager* messageManager_;
    static Network::DeviceManager* deviceManager_;
    static Network::NetworkProfileManager* networkProfileManager_;
    static Update::UpdatesManager* updatesManager_;
    static Facilities::BaseStationStatusManager* baseStationStatusManager_;
    static Facilities::ServiceMeterManager* serviceMeterManager_;
    static Statistics::ServiceStatisticsManager* statisticsManager_;
    static Facilities::SignalThresholdManager* signalThresholdManager_;
    static Facilities::BalanceManager* balanceManager_;
    static Facilities::TariffManager* tariffManager_;
    static Scripting::CoreJsPluginManager* coreJsPluginManager_;
    static QSet<Network::DEVICE_MODEL> supportedDeviceModels_;
};

} // namespace Zorv
