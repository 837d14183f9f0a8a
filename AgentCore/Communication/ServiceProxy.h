#pragma once

#include "Basis/Communication/RemoteInvoker.h"
#include "Basis/Network/DeviceInfo.h"
#include "Basis/Network/Message.h"
#include "Basis/Network/NetworkProfile.h"
#include "Basis/Network/NetworkStatistics.h"
#include "Basis/Network/State.h"
#include "Basis/Statistics/AgentRawStatistics.h"
#include "Basis/System/DateTime.h"
#include "Basis/System/EventHandle.h"
#include "Basis/Update/UpdateResult.h"

#include <QList>
#include <QMap>
#include <QSharedPointer>
#include <QStringList>
#include <QVector>
#include <cstdint>

namespace Zorv {
namespace Network {

// The readers of the two records that the service sends to the agent alone.
inline Communication::ProtocolMessage& operator>>(Communication::ProtocolMessage& message, DeviceInfo& value)
{
    return DeviceInfo::Deserialize(message, value);
}

inline Communication::ProtocolMessage& operator>>(Communication::ProtocolMessage& message, NetworkStatistics& value)
{
    return NetworkStatistics::Deserialize(message, value);
}

} // namespace Network

namespace Communication {

// The agent's one link to the background service: the handshake, the calls
// the agent sends, and the 53 calls the service sends, each handled on the
// GUI thread by the member of the same name. The link object is replaced on
// every reconnection; GetInstance is valid only while SyncRoot is held.
class ServiceProxy : public RemoteInvoker
{
public:
    static char const* const PIPE_NAME;
    static char const* const BUILD_TAG;

    static System::CriticalSection SyncRoot;

    ServiceProxy();
    ~ServiceProxy() override;

    // Connects when there is no link; only a first attempt reports a missing service.
    static void TryConnect(bool reportFailure);
    static void TryDisconnect();
    static ServiceProxy* GetInstance() { return instance_.data(); }

    // A one-way call over the current link; dropped silently without one.
    template <typename... A>
    static void Send(QString const& name, A const&... args)
    {
        System::CriticalSectionLock guard(SyncRoot);
        if (ServiceProxy* link = GetInstance())
            link->InvokeAsync(name, args...);
    }
    // A request whose answer is never awaited: true once its frame is written.
    template <typename... A>
    static bool SendRequest(QString const& name, A const&... args)
    {
        QSharedPointer<RemoteAsyncResult<void>> result;
        {
            System::CriticalSectionLock guard(SyncRoot);
            if (ServiceProxy* link = GetInstance())
                result = link->BeginInvoke<void>(name, args...);
        }
        return result && result->IsSent();
    }
    // A request whose answer is awaited at most the given time; R() without a
    // link or an answer. Never from the GUI thread, which handles the link's calls.
    template <typename R, typename... A>
    static R Ask(int milliseconds, QString const& name, A const&... args)
    {
        QSharedPointer<RemoteAsyncResult<R>> result;
        {
            System::CriticalSectionLock guard(SyncRoot);
            if (ServiceProxy* link = GetInstance())
                result = link->BeginInvoke<R>(name, args...);
        }
        if (!result || !result->IsSent() || !result->Wait(milliseconds) || !result->IsCompleted())
            return R();
        return result->EndInvoke();
    }

    // Tests answer the handshake's console question; null restores logind's answer.
    using ConsoleQuery = bool (*)();
    static void SetConsoleQuery(ConsoleQuery query);

    static void SetServiceStopped();
    static void SetApplicationCorrupted();

    void ProtocolDisposedRoutine();
    void InitCallbacks() override;

    uint32_t GetSessionId() const { return sessionId_; }
    QString GetUserSid() const { return userSid_; }

    // The names registered by InitCallbacks, in registration order.
    static QStringList const& GetIncomingCallNames();

    using MessagePtr = QSharedPointer<Network::Message>;

    // Device, state and statistics calls.
    void SetDeviceInfoMain(Network::DeviceInfo info);
    void SetDeviceInfoWifi(Network::DeviceInfo info);
    void SetDeviceInfoFixed(Network::DeviceInfo info);
    void SetDeviceName(QString name);
    void SetDeviceCapabilities(bool isReadyToConnectSupported, bool isManualScanSupported, bool isLedSupported,
                               bool isTurnOffSupported, bool isWifiTurnOffSupported, bool isFixedTurnOffSupported);
    void SetSettings(bool isAutoConnect, bool isLedEnabled, bool isSilentUpdate, bool isPreferWifi);
    void SetInstallationIds(QString machineId, QString installationId);
    void SetState(Network::STATE state);
    void SetNetworkStatisticsMain(Network::NetworkStatistics statistics);
    void SetNetworkStatisticsWifi(Network::NetworkStatistics statistics);
    void SetNetworkStatisticsFixed(Network::NetworkStatistics statistics);
    void SetWifiState(Network::WIFI_STATE state);
    void SetFixedState(Network::FIXED_STATE state);
    void SetTimeToStartConnecting(System::DateTime time);
    void SetConnectedTime(System::DateTime time);
    void SetWifiConnectedTime(System::DateTime time);
    void SetFixedConnectedTime(System::DateTime time);
    void SetBatteryStatus(bool isDischarging, int level);

    // Update and completion calls.
    void ProcessUpdateResult(Update::UPDATE_RESULT result);
    void InstallUpdate(QString currentDirectory, QString updateCommand, bool tryInstallFromService);
    void SetDownloadUpdateProgress(int progress);
    void SetFirmwareUpdateProgress(int progress);
    void SetLastCheckUpdateAvailable(bool isUpdateAvailable, Update::UPDATE_TYPE type, System::DateTime time,
                                     QString oldVersion, QString newVersion, Network::DEVICE_MODEL deviceModel);
    void StartExternalFirmwareUpdate(QString executable, QString arguments);
    void ProcessEnterDevicePasswordSucceeded();
    void ProcessEnterDevicePasswordFailed();
    void ProcessResetDevicePasswordSucceeded();
    void ProcessResetDevicePasswordFailed();
    void ProcessChangeDevicePasswordSucceeded();
    void ProcessChangeDevicePasswordFailed();
    void ProcessEnableDevicePasswordSucceeded();
    void ProcessEnableDevicePasswordFailed();
    void ProcessDisableDevicePasswordSucceeded();
    void ProcessDisableDevicePasswordFailed();
    void ProcessEnterDeviceCardUnlockCodeSucceeded();
    void ProcessEnterDeviceCardUnlockCodeFailed();
    void ProcessConnectionModePreferenceChangeSucceeded();
    void ProcessConnectionModePreferenceChangeFailed();

    // Message, balance, profile and network calls.
    void UpdateNetworkMessages(QVector<MessagePtr> messages);
    void ProcessNetworkMessageAdded(MessagePtr message);
    void ProcessNetworkMessageUpdated(MessagePtr message);
    void ProcessNetworkMessageRemoved(QString messageId);
    void SetBalance(QString balance, System::DateTime balanceTime);
    void ProcessBalanceRequestFailed();
    void SetPhoneNumber(QString phoneNumber);
    void SetSupportedDevicePaths(QStringList paths);
    void NotifyContentUpdated(QString contentPath, QStringList installedContentIds);
    void ProcessPreferredWifiNetworkFound(QString networkName, QString password, QString profileName,
                                          QString adapterId);
    void ProcessAutomatic2g3gDisconnection();
    void NotifyNetworkProfileListUpdated(QList<Network::NetworkProfile> profiles);
    void NotifyNetworkProfileActivated(QString networkProfileId);
    void ProcessNetworkSelectionCompleted(bool isSucceeded);
    void ProcessNetworkListRetrievalCompleted(bool isSucceeded, QMap<unsigned int, QString> networks);

protected:
    // A frame is a whole call: one that cannot run is dropped, the link stays.
    bool KeepsConnectionAfterBadCall() const override { return true; }

private:
    struct HandlersTag
    {};
    // The object the queued handler entries run on: it lives as long as the
    // library, so an entry never reaches a link that its connection destroyed.
    explicit ServiceProxy(HandlersTag);
    static ServiceProxy& Handlers();

    static QSharedPointer<ServiceProxy> instance_;
    static ConsoleQuery consoleQuery_;

    QSharedPointer<Protocol> connection_;
    uint32_t sessionId_;
    QString userSid_;
};

} // namespace Communication
} // namespace Zorv
