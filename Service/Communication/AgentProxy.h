#pragma once

#include "Basis/Network/DeviceConnectionMode.h"
#include "Basis/Network/Message.h"
#include "Basis/Network/NetworkProfile.h"
#include "Basis/Statistics/AgentRawStatistics.h"
#include "Basis/System/CountPerInterval.h"
#include "Service/Communication/ServicePipeProxy.h"
#include "Service/Communication/ServicePipeRoster.h"

#include <atomic>
#include <functional>
#include <initializer_list>

namespace Zorv {
namespace Communication {

// The service's end of one agent's connection on the agent pipe. Peers are
// admitted by the handshake; the calls that change something are honoured
// only from root or from a peer whose login session is active on a seat.
class AgentProxy : public ServicePipeProxy, public ServicePipeRoster<AgentProxy>
{
public:
    static char const* const PIPE_NAME;

    // One-way call to every listed agent.
    template <typename... A>
    static void NotifyAll(QString const& name, A const&... args)
    {
        for (QSharedPointer<AgentProxy> const& agent : CopyInstances())
            agent->InvokeAsync(name, args...);
    }

    // One-way call to the given agent while it is still listed.
    template <typename... A>
    static void NotifyListed(AgentProxy const* agent, QString const& name, A const&... args)
    {
        for (QSharedPointer<AgentProxy> const& listed : CopyInstances())
        {
            if (listed.data() == agent)
                listed->InvokeAsync(name, args...);
        }
    }

    // The first listed agent of the session at the console, or null.
    static QSharedPointer<AgentProxy> FindActive();
    // The last listed agent of the session whose connection goes on, or null
    // (also for INVALID_SESSION_ID).
    static QSharedPointer<AgentProxy> FindNewestOfSession(uint32_t sessionId);

    // Starts the service's own program detached with one switch ("/stop").
    using ProgramStarter = std::function<void(QString const& controlSwitch)>;
    // Null restores the program the process was started from.
    static void ReplaceProgramStarter(ProgramStarter starter);
    // At the stop, once no agent can ask: what waits to run is started.
    static void FinishProgramRuns();

    AgentProxy();
    ~AgentProxy() override;

    bool IsActive() const { return IsActiveSession(GetLoginSession()); }

    void ProtocolDisposedRoutine();
    void InitCallbacks() override;

protected:
    bool AdmitCall(QString const& name) override;

private:
    using MessagePtr = QSharedPointer<Network::Message>;

    static void SendSettings();
    // False, with a WARN and the call's failure event to this agent, unless every code is well formed.
    bool AcceptsSimCodes(char const* call, std::initializer_list<bool> wellFormed);

    void InitializeConnection(QString buildTag, unsigned int sessionId, QString userSid, bool hasConsole);
    void ProcessAgentSessionActivated();
    void ProcessAgentSessionDeactivated();
    void SetAutoConnect(bool value);
    void SetLedTurnedOn(bool value);
    void SetPreferWifi(bool value);
    void SetSilentUpdate(bool value);
    void RestartService();
    void StopService();
    void DisableConflictingServices();
    void UpdateAgentStatistics(Statistics::AgentRawStatistics statistics);
    void StartScanning();
    void StartConnecting();
    void StartDisconnecting();
    void TurnOnDevice();
    void TurnOffDevice();
    void CheckForUpdate();
    void TryInstallUpdate();
    void DownloadUpdate(bool isRejected);
    void InstallFirmwareUpdate(bool isRejected);
    void CancelUpdateOperation();
    void ProcessUpdateInstallUserConfirmation();
    void ProcessUpdateInstallationFailed(bool isFileCorrupted);
    void ProcessExternalFirmwareUpdateInstallationFailed();
    void RefreshBalance();
    void LaunchUpdaterFromService(QString directory, QString command, QString arguments);
    void SendNetworkMessage(MessagePtr message);
    void AddNetworkMessage(MessagePtr message);
    void RemoveNetworkMessage(QString messageId);
    void UpdateNetworkMessageUnread(QString messageId, bool isUnread);
    void UpdateNetworkMessage(MessagePtr message);
    void AddChangeNetworkProfile(Network::NetworkProfile profile);
    void RemoveNetworkProfile(QString profileId);
    void ActivateNetworkProfile(QString profileId);
    void TurnOnWifi();
    void TurnOffWifi();
    void TurnOnFixed();
    void TurnOffFixed();
    void SetFixedPreferredAdapterId(QString adapterId);
    void NotifyPreferredWifiNetworkAccepted(QString networkName, QString password, QString profileName,
                                            QString adapterGuid);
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
    void NotifyUserDiscardsServiceMeter();
    // What the service cached of the main device's identities, for the diagnostic report.
    QString GetCachedTargetingParameter(QString key);

    // What one connection's calls may add to the statistics period: the agent
    // sends its snapshot every 5 s (12 a minute) and a person discards the
    // meter by hand now and then; twice that leaves room for a late timer.
    static constexpr int StatisticsCallsPerMinute = 30;
    // False, with a line, once this connection's statistics calls of the minute are used up.
    bool AdmitsStatisticsCall(char const* call);

    System::CountPerInterval statisticsCalls_;
    // Set as the connection ends, while the agent is still listed: what the
    // end itself causes goes to the session's other agents.
    std::atomic<bool> ending_{false};
};

} // namespace Communication
} // namespace Zorv
