#include "Service/MainService.h"

#include "Basis/System/Environment.h"
#include "Basis/System/Logger.h"
#include "Basis/System/ProductVersion.h"
#include "Basis/System/RuntimePaths.h"
#include "Basis/System/Type.h"
#include "ModemLink/Network/DeviceManager.h"
#include "Service/ServiceContent.h"
#include "Service/ServiceFacade.h"
#include "Service/Statistics/ServiceStatisticsManager.h"
#include "Service/WifiNetworkJoiner.h"

namespace Zorv {

using System::CriticalSectionLock;

char const* const MainService::SERVICE_ID = "com.zorv.VelantaInternet.Service";
char const* const MainService::PRODUCT_VERSION = ProductVersion::FULL;
char const* const MainService::MESSAGE_MANAGER_DATA_FILENAME = "Messages.bin";
char const* const MainService::NETWORK_PROFILE_MANAGER_DATA_FILENAME = "NetworkProfiles.bin";

QString MainService::GetStoreFile(char const* name)
{
    return System::RuntimePaths::GetServiceStoresDirectory() + "/" + name;
}

QSharedPointer<MainService> MainService::instance_;
System::CriticalSection MainService::singletonLock_;

MainService::MainService()
    : System::Service(SERVICE_ID, CAPABILITIES(0x6b), "Velanta Internet Management Service", 2,
                      System::TimeSpan(3600), System::TimeSpan(30), GetConflictingServiceNamesList()),
      connectionFailTimerId_(0),
      waitAutoconnectTimerId_(0),
      downloadSignalThresholdsTimerId_(0),
      turnOnMainDeviceTimerId_(0),
      connectingLimitTimerId_(0),
      trafficLastUpdateTime_(System::DateTime::Now()),
      state_(Network::STATE_DeviceAbsent),
      connectionFailShown_(false),
      wifiState_(Network::WIFI_STATE_DeviceAbsent),
      fixedState_(Network::FIXED_STATE_DeviceAbsent),
      connectedTime_(System::DateTime::MinValue),
      wifiConnectedTime_(System::DateTime::MinValue),
      fixedConnectedTime_(System::DateTime::MinValue),
      timeToStartConnecting_(System::DateTime::MinValue),
      relaxationRequired_(false),
      disconnectRequested_(false),
      currentMainKind_(Network::DEVICE_KIND_Null),
      currentWifiKind_(Network::DEVICE_KIND_Null),
      currentFixedKind_(Network::DEVICE_KIND_Null),
      pendingTurnOnKind_(Network::DEVICE_KIND_Null),
      lastScanningFailureTick_(System::Environment::GetTickCount() - 5000),
      lastWakeupCheckTick_(System::Environment::GetTickCount())
{
}

MainService::~MainService() = default;

void MainService::StartOnOwnQueue()
{
    {
        CriticalSectionLock guard(lock_);
        invoker_ = QSharedPointer<System::SingleThreadSynchronizeInvoke>::create("MainService::Invoker");
    }
    InvokeOnQueue(System::Delegate<void()>(this, &MainService::Invoker_OnStart));
}

void MainService::StopOnOwnQueue()
{
    InvokeOnQueue(System::Delegate<void()>(this, &MainService::Invoker_OnStop));
}

void MainService::InvokeOnQueue(System::Delegate<void()> const& call)
{
    invoker_->InvokeNowOrSync(call);
}

MainService* MainService::GetInstance()
{
    if (instance_.isNull())
    {
        CriticalSectionLock guard(singletonLock_);
        if (instance_.isNull())
            instance_.reset(new MainService());
    }
    return instance_.data();
}

void MainService::DestroyInstance()
{
    CriticalSectionLock guard(singletonLock_);
    instance_.reset();
}

QStringList MainService::GetConflictingServiceNamesList()
{
    QStringList names{SERVICE_ID, "com.zorv.QVDConnect.Service", "com.zorv.ZorvConnect.Service",
                      "com.zorv.VarnicomInternet.Service", "com.zorv.PexaAccess.Service"};
    names.removeOne(SERVICE_ID);
    return names;
}

void MainService::Invoker_OnShutdown()
{
    Invoker_OnStop();
}

void MainService::Invoker_OnGlobalDeviceInserted(QString path)
{
    ServiceFacade::GetDeviceManager()->ProcessGlobalDeviceInserted(path);
}

void MainService::Invoker_OnGlobalDeviceRemoved(QString path)
{
    ServiceFacade::GetDeviceManager()->ProcessGlobalDeviceRemoved(path);
}

void MainService::Invoker_OnGlobalIpAddressChanged()
{
    LOG_INFO(System::Type::GetShortName<MainService>() << ": Global IP change notification received");
    ServiceFacade::GetDeviceManager()->ProcessGlobalIpAddressChanged();
    Statistics::ServiceStatisticsManager* const statistics = ServiceFacade::GetStatisticsManager();
    if (statistics->IsStarted())
        statistics->ProcessGlobalIpAddressChanged();
}

} // namespace Zorv
