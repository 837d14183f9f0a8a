#pragma once

#include "Basis/Network/NetworkStatistics.h"
#include "Basis/System/DateTime.h"
#include "Basis/System/Service.h"

#include <QSharedPointer>
#include <QStringList>
#include <memory>

namespace Zorv {

class ServiceContent;

// The background service: one per process. Its start routine builds the running
// service (settings, facade and managers, content, installation files, timers)
// and its stop routine takes it down in a fixed order; both run on the
// service's queue "MainService::Invoker", made by the runner.
class MainService : public System::Service
{
public:
    static char const* const SERVICE_ID;
    static char const* const MESSAGE_MANAGER_DATA_FILENAME;
    static char const* const NETWORK_PROFILE_MANAGER_DATA_FILENAME;

    // Made on the first call; it starts nothing.
    static MainService* GetInstance();
    // The services of the other editions, which must not run beside this one.
    static QStringList GetConflictingServiceNamesList();

    ~MainService() override;

    void Invoker_OnStart() override;
    void Invoker_OnStop() override;
    void Invoker_OnShutdown() override;
    void Invoker_OnGlobalDeviceInserted(QString path) override;
    void Invoker_OnGlobalDeviceRemoved(QString path) override;
    void Invoker_OnGlobalIpAddressChanged() override;

private:
    MainService();

    void LoadInstallationFiles(QString const& contentDir);
    void SetTargetingParameters();
    void CreateTimers();
    void RestoreTrafficTotals();
    void SetDeviceLastPlugConstraints();

    static QSharedPointer<MainService> instance_;
    static System::CriticalSection singletonLock_;

    std::unique_ptr<ServiceContent> content_;
    unsigned connectionFailTimerId_;
    unsigned waitAutoconnectTimerId_;
    unsigned downloadSignalThresholdsTimerId_;
    unsigned turnOnMainDeviceTimerId_;
    Network::NetworkStatistics mainStatistics;
    Network::NetworkStatistics wifiStatistics;
    Network::NetworkStatistics fixedStatistics;
    System::DateTime trafficLastUpdateTime_;
};

} // namespace Zorv
