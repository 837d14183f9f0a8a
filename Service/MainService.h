#pragma once

#include "Basis/Network/DeviceConnectionMode.h"
#include "Basis/Network/DeviceKind.h"
#include "Basis/Network/DeviceState.h"
#include "Basis/Network/NetworkStatistics.h"
#include "Basis/Network/State.h"
#include "Basis/System/DateTime.h"
#include "Basis/System/Service.h"
#include "Service/ServiceSettings.h"

#include <QList>
#include <QMap>
#include <QSet>
#include <QSharedPointer>
#include <QStringList>
#include <array>
#include <memory>
#include <optional>

namespace Zorv {

namespace Communication {
class AgentProxy;
}
namespace Statistics {
class ServiceStatisticsManager;
}
namespace Network {
class Device;
class Message;
}

class ServiceContent;
class WifiNetworkJoiner;

// The background service: one per process. Its start routine builds the running
// service (settings, facade and managers, content, installation files, timers)
// and its stop routine takes it down in a fixed order; both run on the
// service's queue "MainService::Invoker", made by the runner.
class MainService : public System::Service
{
public:
    static char const* const SERVICE_ID;
    static char const* const PRODUCT_VERSION;
    static char const* const MESSAGE_MANAGER_DATA_FILENAME;
    static char const* const NETWORK_PROFILE_MANAGER_DATA_FILENAME;
    // Where the service keeps one of its stores.
    static QString GetStoreFile(char const* name);

    // Made on the first call; it starts nothing.
    static MainService* GetInstance();
    // For a host that runs the service more than once in a process (tests),
    // after its stop routine: the next call above makes a fresh one.
    static void DestroyInstance();
    // The services of the other editions, which must not run beside this one.
    static QStringList GetConflictingServiceNamesList();

    ~MainService() override;

    void Invoker_OnStart() override;
    void Invoker_OnStop() override;
    void Invoker_OnShutdown() override;
    void Invoker_OnGlobalDeviceInserted(QString path) override;
    void Invoker_OnGlobalDeviceRemoved(QString path) override;
    void Invoker_OnGlobalIpAddressChanged() override;

    // For a host other than the service program (tests): a queue like the
    // one Run makes, then the start routine on it. The stop routine ends it.
    void StartOnOwnQueue();
    void StopOnOwnQueue();
    // Runs the call on the service queue after what is queued, and waits.
    void InvokeOnQueue(System::Delegate<void()> const& call);

    // The real connection state of the main device.
    Network::STATE GetState();
    // The connection state as the agents see it: ConnectionFail while a
    // failure is shown.
    Network::STATE GetShownState();

    // The devices of the current kinds; the null device while a kind is Null.
    Network::Device* GetCurrentMainDevice();
    Network::Device* GetCurrentWifiDevice();
    Network::Device* GetCurrentFixedDevice();

    // Requests from any thread: each posts its queue operation and returns.
    void StartScanning();
    void StartConnecting(bool force);
    void StartDisconnecting();
    void StartConnectingIfReadyToConnect();
    void TurnOnMainDevice();
    void TurnOffMainDevice();
    void TurnOnWifi();
    void TurnOffWifi();
    void TurnOnFixed();
    void TurnOffFixed();
    void SetFixedPreferredAdapterId(QString const& adapterId);
    void EnterDevicePassword(QString password);
    void ResetDevicePassword(QString masterPassword, QString newPassword);
    void ChangeDevicePassword(QString oldPassword, QString newPassword);
    void EnableDevicePassword(QString password);
    void DisableDevicePassword(QString password);
    void EnterDeviceCardUnlockCode(QString code);
    void SetConnectionModePreference(Network::DEVICE_CONNECTION_MODE_PREFERENCE value);
    void RetrieveNetworkList();
    void SelectNetwork(unsigned int networkId);
    void SetAutoNetworkSelection();
    // The user dismissed the service meter; runs on the caller's thread.
    void ProcessServiceMeterDiscarding();
    // Starts joining an offered network with the password of the
    // preferred-networks file and returns; false (nothing run) for a name that
    // is not on offer.
    bool JoinOfferedWifiNetwork(QString const& networkName);

    using NetworkMap = QMap<unsigned int, QString>;

    // SIM and network-mode requests and their completions, on the service queue.
    void Invoker_EnterDevicePassword(QString password);
    void Invoker_ResetDevicePassword(QString masterPassword, QString newPassword);
    void Invoker_ChangeDevicePassword(QString oldPassword, QString newPassword);
    void Invoker_EnableDevicePassword(QString password);
    void Invoker_DisableDevicePassword(QString password);
    void Invoker_EnterDeviceCardUnlockCode(QString code);
    void Invoker_SetConnectionModePreference(Network::DEVICE_CONNECTION_MODE_PREFERENCE value);
    void Invoker_ProcessEnterPasswordCompleted(Network::DEVICE_KIND kind, bool success);
    void Invoker_ProcessResetPasswordCompleted(Network::DEVICE_KIND kind, bool success);
    void Invoker_ProcessChangePasswordCompleted(Network::DEVICE_KIND kind, bool success);
    void Invoker_ProcessEnablePasswordCompleted(Network::DEVICE_KIND kind, bool success);
    void Invoker_ProcessDisablePasswordCompleted(Network::DEVICE_KIND kind, bool success);
    void Invoker_ProcessEnterCardUnlockCodeCompleted(Network::DEVICE_KIND kind, bool success);
    void Invoker_ProcessConnectionModePreferenceChangeCompleted(Network::DEVICE_KIND kind, bool success);

    // The network list and selection, on the service queue.
    void Invoker_RetrieveNetworkList();
    void Invoker_SelectNetwork(unsigned int networkId);
    void Invoker_SetAutoNetworkSelection();
    void Invoker_ProcessNetworkListRetrievalCompleted(Network::DEVICE_KIND kind, bool success, NetworkMap networks);
    void Invoker_ProcessNetworkSelectionCompleted(Network::DEVICE_KIND kind, bool success);

    // The Wi-Fi and fixed links, on the service queue.
    void Invoker_ProcessWifiDeviceStateChanged(Network::DEVICE_KIND deviceKind, Network::DEVICE_STATE deviceState);
    void Invoker_ProcessFixedDeviceStateChanged(Network::DEVICE_KIND deviceKind, Network::DEVICE_STATE deviceState);
    void Invoker_ProcessCurrentWifiDeviceChanged(Network::DEVICE_KIND kind);
    void Invoker_ProcessCurrentFixedDeviceChanged(Network::DEVICE_KIND kind);
    void Invoker_TurnOnWifiDevice(Network::DEVICE_KIND kind);
    void Invoker_TurnOffWifiDevice(Network::DEVICE_KIND kind);
    void Invoker_TurnOnFixedDevice(Network::DEVICE_KIND kind);
    void Invoker_TurnOffFixedDevice(Network::DEVICE_KIND kind);
    void Invoker_SetFixedPreferredAdapterId(QString adapterId);
    void Invoker_SetWifiState(Network::WIFI_STATE newState);
    void Invoker_SetFixedState(Network::FIXED_STATE newState);
    Network::WIFI_STATE GetWifiState();
    Network::FIXED_STATE GetFixedState();

    // The traffic counters, on the service queue.
    void Invoker_UpdateNetworkStatisticsTimerRoutine();
    void Invoker_UpdateNetworkStatistics();
    // The identities handed to the update server, on the service queue.
    void UpdateTargetingParameters();
    // The offer of a listed Wi-Fi network in range, on the service queue.
    void TryNotifyPreferredWifiNetwork();

    // The state machine, on the service queue.
    void Invoker_SetState(Network::STATE newState);
    void Invoker_ProcessStateChanged(Network::STATE oldState, Network::STATE newState);
    void Invoker_StartScanning();
    void Invoker_StartConnecting(bool force);
    void Invoker_StartDisconnecting();
    void Invoker_StartConnectingIfReadyToConnect();
    void Invoker_CancelConnectionFail();
    void Invoker_CancelWaitAutoconnect();

    // Entry actions, on the service queue.
    void Invoker_GotoScanningState();
    void Invoker_GotoWaitAutoconnectState(System::TimeSpan delay);
    void Invoker_GotoReadyToConnectState();
    void Invoker_GotoNoNetworkState();
    void Invoker_GotoConnectingState();
    void Invoker_GotoObtainingIpState();
    void Invoker_GotoConnectionStatusCheckState();
    void Invoker_GotoConnectedState(bool retrieveConnectedTimeFromDevice, unsigned int connectionId);
    void Invoker_GotoConnectionFailState();
    void Invoker_GotoDeviceAbsentState();
    void Invoker_GotoSoftwareOffState();
    void Invoker_GotoHardwareOffState();
    void Invoker_GotoPermissionDeniedState();
    void Invoker_GotoSimAbsentState();
    void Invoker_GotoPasswordRequiredState();
    void Invoker_GotoPasswordResetRequiredState();
    void Invoker_GotoCardUnlockCodeRequiredState();

    // Timer routines, on the service queue.
    void Invoker_NotifyAutoconnectTimeoutTimerRoutine();
    void Invoker_NotifyConnectionFailTimeoutTimerRoutine();
    void Invoker_DownloadSignalThresholdsTimerRoutine();
    void Invoker_ConnectingLimitTimerRoutine();
    void Invoker_TurnOnMainDeviceTimerRoutine();

    // Device power and the choice of main device, on the service queue.
    void Invoker_ProcessDelayedTurnOnOff();
    void Invoker_TurnOnMainDevice(Network::DEVICE_KIND kind);
    void Invoker_TurnOffMainDevice(Network::DEVICE_KIND kind);
    void Invoker_ProcessCurrentMainDeviceChanged(Network::DEVICE_KIND deviceKind);

    // The profile store's home network: the IMSI's first five digits, 0 when they are no number.
    static unsigned int HomeNetworkCode(QString const& imsi);

    // Makes the current main and Wi-Fi devices report their state again.
    void Invoker_RefreshDeviceState();
    // After each tick of the statistics timer: a long gap may be a wake-up.
    void Invoker_CheckWakeup();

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
    void DeviceManager_CurrentMainDeviceChanged(Network::DEVICE_KIND kind);
    void DeviceManager_DeviceStateChanged(Network::DEVICE_KIND kind, Network::DEVICE_STATE deviceState);
    void DeviceManager_ScanningSucceeded(Network::DEVICE_KIND kind, QString networkName, QString baseStationId,
                                         int signalQuality, int signalStrength, double referenceSignalQuality,
                                         int referenceSignalStrength, int signalQualityPercent);
    void DeviceManager_ScanningFailed(Network::DEVICE_KIND kind);
    void DeviceManager_ConnectionFailed(Network::DEVICE_KIND kind, QString phase);
    void DeviceManager_IpAddressChanged(Network::DEVICE_KIND kind, QString ipAddress);
    void DeviceManager_BatteryStatusChanged(Network::DEVICE_KIND kind, bool isDischarging, int batteryLevel);
    void DeviceManager_DeviceInfoChanged(Network::DEVICE_KIND kind);
    // Subscribes (true) or removes (false) every handler above.
    void ConnectManagerEvents(bool subscribe);
    void ServiceContent_ContentUpdated(QString const& newContentPath, QStringList const& itemIds);
    // Queues a member call on the service queue, also from the queue's own thread.
    template <typename... P, typename... A>
    void Post(void (MainService::*member)(P...), A const&... args);

    // Main device events, on the service queue.
    void Invoker_ProcessDeviceStateChanged(Network::DEVICE_KIND deviceKind, Network::DEVICE_STATE deviceState);
    void Invoker_ProcessMainDeviceStateChanged(Network::DEVICE_KIND deviceKind, Network::DEVICE_STATE deviceState);
    void Invoker_ProcessScanningSucceeded(Network::DEVICE_KIND deviceKind, QString networkName, QString baseStationId,
                                          int signalQuality, int signalStrength, double referenceSignalQuality,
                                          int referenceSignalStrength, int signalQualityPercent);
    void Invoker_ProcessScanningFailed(Network::DEVICE_KIND deviceKind);
    void Invoker_ProcessConnectionFailed(Network::DEVICE_KIND deviceKind, QString phase);
    void Invoker_ProcessIpAddressChanged(Network::DEVICE_KIND deviceKind, QString ipAddress);
    void Invoker_ProcessBatteryStatusChanged(Network::DEVICE_KIND deviceKind, bool isDischarging, int batteryLevel);
    void Invoker_ProcessDeviceInfoChanged(Network::DEVICE_KIND deviceKind);

    void DeviceManager_CurrentWifiDeviceChanged(Network::DEVICE_KIND deviceKind);
    void DeviceManager_CurrentFixedDeviceChanged(Network::DEVICE_KIND deviceKind);
    void DeviceManager_EnterPasswordCompleted(Network::DEVICE_KIND kind, bool success);
    void DeviceManager_ResetPasswordCompleted(Network::DEVICE_KIND kind, bool success);
    void DeviceManager_ChangePasswordCompleted(Network::DEVICE_KIND kind, bool success);
    void DeviceManager_EnablePasswordCompleted(Network::DEVICE_KIND kind, bool success);
    void DeviceManager_DisablePasswordCompleted(Network::DEVICE_KIND kind, bool success);
    void DeviceManager_EnterCardUnlockCodeCompleted(Network::DEVICE_KIND kind, bool success);
    void DeviceManager_ConnectionModePreferenceChangeCompleted(Network::DEVICE_KIND kind, bool success);
    void DeviceManager_NetworkListRetrievalCompleted(Network::DEVICE_KIND kind, bool success, NetworkMap networks);
    void DeviceManager_NetworkSelectionCompleted(Network::DEVICE_KIND kind, bool success);

    // The record refreshed from the current main device, then the outcome, to every agent.
    void SendSimOutcome(bool success, bool connectionMode, char const* outcome);
    // Appends the exclusive devices to turn off first, then the delayed step runs.
    void QueueTurnOn(Network::Device* device);
    void QueueTurnOff(Network::Device* device);
    // One side link (Wi-Fi when wifi, else fixed) as plain numbers: both link
    // enumerations share TurningOff 4, TurningOn 5 and 1 to 3 for a live link.
    int GetSideState(bool wifi);
    void SetSideState(bool wifi, int state);
    void SendSideState(bool wifi);
    void SwitchSideDevice(bool wifi, Network::DEVICE_KIND kind, bool on);
    void ProcessCurrentSideDeviceChanged(bool wifi, Network::DEVICE_KIND kind);
    void ClearOfferedWifiNetworks();
    // Ends a Wi-Fi join still running; none starts after the stop began.
    void EndWifiJoins();
    // Sends "ProcessAutomatic2g3gDisconnection" after dropping a 2G/3G/LTE link for Wi-Fi.
    void ApplyPreferWifi(Network::STATE mainState);
    // The traffic counted since the last write-back, into the settings; nothing
    // when no counter changed, so that an idle service rewrites no file.
    void WriteBackTrafficTotals();
    void AppendDeviceStatusLine();

    // A refusal of the current main device restores the state it had.
    void SwitchMainDevice(Network::DEVICE_KIND kind, bool on);
    // "SetState" with the shown state, read again for each agent.
    void SendShownState();
    // The entries that set a state and send the record and the state.
    void EnterPlainState(Network::STATE state, bool clearFlags, bool fillTries);
    void SetStateUnderLock(Network::STATE newState);
    void LoadMainTrafficTotals();
    void LoadWifiTrafficTotals();
    void LoadFixedTrafficTotals();
    static void SetLastPlugConstraint(QString const& modelId, System::DateTime const& plugged);
    // Drops failure times older than the relaxation window.
    void PackLastFails();
    // The statistics manager when it is started, else null.
    static Statistics::ServiceStatisticsManager* GetStartedStatistics();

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
    unsigned connectingLimitTimerId_;
    Network::NetworkStatistics mainStatistics;
    Network::NetworkStatistics wifiStatistics;
    Network::NetworkStatistics fixedStatistics;
    System::DateTime trafficLastUpdateTime_;
    System::DateTime trafficSaveTime_;
    // The main, Wi-Fi and fixed totals last written back; none before the first.
    std::optional<std::array<ServiceSettings::LinkTotals, 3>> writtenTotals_;
    // The listed Wi-Fi networks that were in range at the last completed check.
    QSet<QString> offeredWifiNetworks_;
    System::DateTime lastWifiNoticeTime_;
    // Made at the first accepted offer, ended by the stop routine.
    std::unique_ptr<WifiNetworkJoiner> wifiJoiner_;
    Network::STATE state_;
    bool connectionFailShown_;
    Network::WIFI_STATE wifiState_;
    Network::FIXED_STATE fixedState_;
    System::DateTime connectedTime_;
    System::DateTime wifiConnectedTime_;
    System::DateTime fixedConnectedTime_;
    System::DateTime timeToStartConnecting_;
    bool relaxationRequired_;
    bool disconnectRequested_;
    // Times of recent connection failures, oldest first, at most one a second.
    QList<System::DateTime> lastFails_;
    Network::DEVICE_KIND currentMainKind_;
    Network::DEVICE_KIND currentWifiKind_;
    Network::DEVICE_KIND currentFixedKind_;
    // Devices to turn off, first the one being worked on, before the pending turn-on.
    QList<Network::DEVICE_KIND> devicesToTurnOff_;
    Network::DEVICE_KIND pendingTurnOnKind_;
    uint32_t lastScanningFailureTick_;
    uint32_t lastWakeupCheckTick_;
};

} // namespace Zorv
