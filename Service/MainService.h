#pragma once

#include "Basis/Network/DeviceKind.h"
#include "Basis/Network/NetworkStatistics.h"
#include "Basis/Network/State.h"
#include "Basis/System/DateTime.h"
#include "Basis/System/Service.h"

#include <QMap>
#include <QSharedPointer>
#include <QStringList>
#include <memory>

namespace Zorv {

namespace Communication {
class AgentProxy;
}
namespace Network {
class Message;
}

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

    // The connection state as the agents see it: ConnectionFail while a
    // failure is shown.
    Network::STATE GetShownState();

    // The facts a troubleshooter may ask for, by the link's state and technology.
    void FillContext(QMap<QString, QString>& context);

    // Called by the update manager after it installed items into a new content
    // directory: the agents are told, then the service switches to it.
    void NotifyContentUpdated(QString newContentPath, QStringList itemIds);

    // Sends a newly admitted agent the service's whole state.
    void InitializeGUI(Communication::AgentProxy const* agent);
    // The message store, profile store and device-manager message events.
    void SubscribeManagerEvents();
    void UnsubscribeManagerEvents();

private:
    using MessagePtr = QSharedPointer<Network::Message>;

    MainService();

    void MessageManager_MessageAdded(MessagePtr message);
    void MessageManager_MessageUpdated(MessagePtr message);
    void MessageManager_MessageRemoved(MessagePtr message);
    void MessageManager_DeletedMessagesCacheUpdated(QList<MessagePtr> messages);
    void NetworkProfileManager_ProfileListUpdated();
    void NetworkProfileManager_ActiveProfileUpdated();
    void DeviceManager_MessageReceived(Network::DEVICE_KIND kind, MessagePtr message);
    void DeviceManager_MessageSendingStarted(Network::DEVICE_KIND kind, MessagePtr message);
    void DeviceManager_MessageSendingSucceeded(Network::DEVICE_KIND kind, QString messageId, int messageNumber);
    void DeviceManager_MessageSendingFailed(Network::DEVICE_KIND kind, QString messageId, int errorCode);
    void DeviceManager_DeviceMessageCacheInitialized(Network::DEVICE_KIND kind, QList<MessagePtr> messages);
    void DeviceManager_MessageDeletedFromCache(Network::DEVICE_KIND kind, MessagePtr message);
    // Subscribes (true) or removes (false) every handler above.
    void ConnectManagerEvents(bool subscribe);
    void ServiceContent_ContentUpdated(QString const& newContentPath, QStringList const& itemIds);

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
    Network::STATE state_;
    bool connectionFailShown_;
    Network::WIFI_STATE wifiState_;
    Network::FIXED_STATE fixedState_;
    System::DateTime connectedTime_;
    System::DateTime wifiConnectedTime_;
    System::DateTime fixedConnectedTime_;
    System::DateTime timeToStartConnecting_;
};

} // namespace Zorv
