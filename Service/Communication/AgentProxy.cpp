#include "Service/Communication/AgentProxy.h"

#include "Basis/Network/SimCodeForms.h"
#include "Basis/System/DetachedProgram.h"
#include "Basis/System/Environment.h"
#include "Basis/System/Logger.h"
#include "ModemLink/Network/Device.h"
#include "ModemLink/Network/DeviceManager.h"
#include "ModemLink/Network/MessageManager.h"
#include "ModemLink/Network/NetworkProfileManager.h"
#include "Service/Communication/ControlSwitchRuns.h"
#include "Service/Facilities/BalanceManager.h"
#include "Service/MainService.h"
#include "Service/ServiceFacade.h"
#include "Service/ServiceSettings.h"
#include "Service/Statistics/ServiceStatisticsManager.h"
#include "Service/Update/UpdatesManager.h"

#include <QSet>
#include <algorithm>

namespace Zorv {
namespace Communication {

namespace SimCodeForms = Network::SimCodeForms;
using System::CriticalSectionLock;
using System::Environment;

char const* const AgentProxy::PIPE_NAME = "Velanta_VelantaInternet_Service_Agent_Pipe";
namespace {

// The calls that act on the device, the SIM, messages, the service or the
// console's session.
QSet<QString> const& ControllingCalls()
{
    static QSet<QString> const calls{
        "ProcessAgentSessionDeactivated",
        "SetAutoConnect", "SetLedTurnedOn", "SetSilentUpdate", "SetPreferWifi", "RestartService", "StopService",
        "DisableConflictingServices", "CheckForUpdate", "DownloadUpdate", "InstallFirmwareUpdate",
        "CancelUpdateOperation", "ProcessUpdateInstallUserConfirmation", "ProcessUpdateInstallationFailed",
        "ProcessExternalFirmwareUpdateInstallationFailed", "TryInstallUpdate", "LaunchUpdaterFromService",
        "SendNetworkMessage", "AddNetworkMessage", "RemoveNetworkMessage", "UpdateNetworkMessageUnread",
        "UpdateNetworkMessage", "RefreshBalance", "AddChangeNetworkProfile", "RemoveNetworkProfile",
        "ActivateNetworkProfile", "StartScanning", "StartConnecting", "StartDisconnecting", "TurnOnDevice",
        "TurnOffDevice", "TurnOnWifi", "TurnOffWifi", "TurnOnFixed", "TurnOffFixed", "SetFixedPreferredAdapterId",
        "NotifyPreferredWifiNetworkAccepted", "EnterDevicePassword", "ResetDevicePassword", "ChangeDevicePassword",
        "EnableDevicePassword", "DisableDevicePassword", "EnterDeviceCardUnlockCode", "SetConnectionModePreference",
        "RetrieveNetworkList", "SelectNetwork", "SetAutoNetworkSelection", "NotifyUserDiscardsServiceMeter"};
    return calls;
}

// Taken as the process starts: the path of its program, which names no file
// once an upgrade has replaced it ("... (deleted)"), and the time the hold of
// the asks of its unit counts from.
struct ProcessStart
{
    QString program = Environment::GetCurrentApplicationPath();
    ControlSwitchRuns::Clock::time_point time = ControlSwitchRuns::Clock::now();
};
ProcessStart const processStart;

ControlSwitchRuns& OwnProgramRuns()
{
    // Never destroyed: a run's reaping thread may end it after main returns.
    static auto* const runs = new ControlSwitchRuns(
        [](QString const& runSwitch, ControlSwitchRuns::Form form, std::function<void(int waitStatus)> const& ended) {
            QStringList arguments{runSwitch};
            if (form != ControlSwitchRuns::Form::WaitsForJobs)
                arguments << "--no-block";
            // SIGTERM blocked through the exec: the run ignores it before any can end it.
            return System::StartDetachedProgram(processStart.program, arguments, ended,
                                                ControlSwitchRuns::RunTimeLimit,
                                                form == ControlSwitchRuns::Form::NoBlockThroughStop
                                                    ? System::SpawnTermination::Blocked
                                                    : System::SpawnTermination::Default);
        },
        processStart.time + std::chrono::milliseconds(ServiceSettings::GetControlHoldInterval()));
    return *runs;
}

void StartOwnProgram(QString const& controlSwitch)
{
    OwnProgramRuns().Ask(controlSwitch);
}

AgentProxy::ProgramStarter& OwnProgramStarter()
{
    static AgentProxy::ProgramStarter starter = &StartOwnProgram;
    return starter;
}

} // namespace

void AgentProxy::FinishProgramRuns()
{
    // What an agent asked last reaches systemd, however soon the stop ends
    // this process.
    OwnProgramRuns().Finish(std::chrono::seconds(2));
}

void AgentProxy::ReplaceProgramStarter(ProgramStarter starter)
{
    OwnProgramStarter() = starter ? std::move(starter) : &StartOwnProgram;
}

AgentProxy::AgentProxy() : ServicePipeProxy("Agent"), statisticsCalls_(StatisticsCallsPerMinute, 60 * 1000) {}

AgentProxy::~AgentProxy()
{
    EndConnection();
}

void AgentProxy::ProtocolDisposedRoutine()
{
    // Before unlisting: a manager that holds this proxy under its own lock
    // then never holds the last reference, whose release waits for this thread.
    // A connection may end while the service stops and its managers go.
    ending_ = true;
    if (Update::UpdatesManager* updates = ServiceFacade::GetUpdatesManager())
        updates->CancelOperationOfConnection(GetConnectionNumber());
    // Unlisting may release the last reference to this proxy.
    Unlist(this);
}

void AgentProxy::InitCallbacks()
{
    RegisterCallback<&AgentProxy::InitializeConnection>("InitializeConnection", this);
    RegisterCallback<&AgentProxy::ProcessAgentSessionActivated>("ProcessAgentSessionActivated", this);
    RegisterCallback<&AgentProxy::ProcessAgentSessionDeactivated>("ProcessAgentSessionDeactivated", this);
    RegisterCallback<&AgentProxy::SetAutoConnect>("SetAutoConnect", this);
    RegisterCallback<&AgentProxy::SetLedTurnedOn>("SetLedTurnedOn", this);
    RegisterCallback<&AgentProxy::SetPreferWifi>("SetPreferWifi", this);
    RegisterCallback<&AgentProxy::RestartService>("RestartService", this);
    RegisterCallback<&AgentProxy::StopService>("StopService", this);
    RegisterCallback<&AgentProxy::DisableConflictingServices>("DisableConflictingServices", this);
    RegisterCallback<&AgentProxy::UpdateAgentStatistics>("UpdateAgentStatistics", this);
    RegisterCallback<&AgentProxy::StartScanning>("StartScanning", this);
    RegisterCallback<&AgentProxy::StartConnecting>("StartConnecting", this);
    RegisterCallback<&AgentProxy::StartDisconnecting>("StartDisconnecting", this);
    RegisterCallback<&AgentProxy::TurnOnDevice>("TurnOnDevice", this);
    RegisterCallback<&AgentProxy::TurnOffDevice>("TurnOffDevice", this);
    RegisterCallback<&AgentProxy::CheckForUpdate>("CheckForUpdate", this);
    RegisterCallback<&AgentProxy::SetSilentUpdate>("SetSilentUpdate", this);
    RegisterCallback<&AgentProxy::DownloadUpdate>("DownloadUpdate", this);
    RegisterCallback<&AgentProxy::InstallFirmwareUpdate>("InstallFirmwareUpdate", this);
    RegisterCallback<&AgentProxy::CancelUpdateOperation>("CancelUpdateOperation", this);
    RegisterCallback<&AgentProxy::ProcessUpdateInstallUserConfirmation>("ProcessUpdateInstallUserConfirmation", this);
    RegisterCallback<&AgentProxy::ProcessUpdateInstallationFailed>("ProcessUpdateInstallationFailed", this);
    RegisterCallback<&AgentProxy::ProcessExternalFirmwareUpdateInstallationFailed>(
        "ProcessExternalFirmwareUpdateInstallationFailed", this);
    RegisterCallback<&AgentProxy::TryInstallUpdate>("TryInstallUpdate", this);
    RegisterCallback<&AgentProxy::LaunchUpdaterFromService>("LaunchUpdaterFromService", this);
    RegisterCallback<&AgentProxy::SendNetworkMessage>("SendNetworkMessage", this);
    RegisterCallback<&AgentProxy::AddNetworkMessage>("AddNetworkMessage", this);
    RegisterCallback<&AgentProxy::RemoveNetworkMessage>("RemoveNetworkMessage", this);
    RegisterCallback<&AgentProxy::UpdateNetworkMessageUnread>("UpdateNetworkMessageUnread", this);
    RegisterCallback<&AgentProxy::UpdateNetworkMessage>("UpdateNetworkMessage", this);
    RegisterCallback<&AgentProxy::RefreshBalance>("RefreshBalance", this);
    RegisterCallback<&AgentProxy::AddChangeNetworkProfile>("AddChangeNetworkProfile", this);
    RegisterCallback<&AgentProxy::RemoveNetworkProfile>("RemoveNetworkProfile", this);
    RegisterCallback<&AgentProxy::ActivateNetworkProfile>("ActivateNetworkProfile", this);
    RegisterCallback<&AgentProxy::TurnOnWifi>("TurnOnWifi", this);
    RegisterCallback<&AgentProxy::TurnOffWifi>("TurnOffWifi", this);
    RegisterCallback<&AgentProxy::TurnOnFixed>("TurnOnFixed", this);
    RegisterCallback<&AgentProxy::TurnOffFixed>("TurnOffFixed", this);
    RegisterCallback<&AgentProxy::SetFixedPreferredAdapterId>("SetFixedPreferredAdapterId", this);
    RegisterCallback<&AgentProxy::NotifyPreferredWifiNetworkAccepted>("NotifyPreferredWifiNetworkAccepted", this);
    RegisterCallback<&AgentProxy::EnterDevicePassword>("EnterDevicePassword", this);
    RegisterCallback<&AgentProxy::ResetDevicePassword>("ResetDevicePassword", this);
    RegisterCallback<&AgentProxy::ChangeDevicePassword>("ChangeDevicePassword", this);
    RegisterCallback<&AgentProxy::EnableDevicePassword>("EnableDevicePassword", this);
    RegisterCallback<&AgentProxy::DisableDevicePassword>("DisableDevicePassword", this);
    RegisterCallback<&AgentProxy::EnterDeviceCardUnlockCode>("EnterDeviceCardUnlockCode", this);
    RegisterCallback<&AgentProxy::SetConnectionModePreference>("SetConnectionModePreference", this);
    RegisterCallback<&AgentProxy::RetrieveNetworkList>("RetrieveNetworkList", this);
    RegisterCallback<&AgentProxy::SelectNetwork>("SelectNetwork", this);
    RegisterCallback<&AgentProxy::SetAutoNetworkSelection>("SetAutoNetworkSelection", this);
    RegisterCallback<&AgentProxy::NotifyUserDiscardsServiceMeter>("NotifyUserDiscardsServiceMeter", this);
    RegisterCallback<&AgentProxy::GetCachedTargetingParameter>("GetCachedTargetingParameter", this);
}

QSharedPointer<AgentProxy> AgentProxy::FindActive()
{
    for (QSharedPointer<AgentProxy> const& agent : CopyInstances())
    {
        if (agent->IsActive())
            return agent;
    }
    return {};
}

QSharedPointer<AgentProxy> AgentProxy::FindNewestOfSession(uint32_t sessionId)
{
    if (sessionId == System::Environment::INVALID_SESSION_ID)
        return {};
    Instances const agents = CopyInstances();
    for (auto agent = agents.rbegin(); agent != agents.rend(); ++agent)
    {
        if ((*agent)->GetSessionId() == sessionId && !(*agent)->ending_)
            return *agent;
    }
    return {};
}

bool AgentProxy::AdmitCall(QString const& name)
{
    if (!ServicePipeProxy::AdmitCall(name))
        return false;
    if (!ControllingCalls().contains(name) || IsPeerInControl())
        return true;
    GetProtocol()->WritePeerLine("WARN ", "AgentProxy: " + name + " refused to uid " + QString::number(peer_.uid) +
                                              ", whose session is not active on a seat");
    return false;
}

// A connection's calls arrive on its one receive thread, which guards the count.
bool AgentProxy::AdmitsStatisticsCall(char const* call)
{
    if (statisticsCalls_.Take(Environment::GetTickCount()))
        return true;
    GetProtocol()->WritePeerLine("WARN ", QString("AgentProxy: %1 of uid %2 dropped: more than %3 statistics calls "
                                                  "within a minute on one connection")
                                              .arg(call)
                                              .arg(peer_.uid)
                                              .arg(StatisticsCallsPerMinute));
    return false;
}

void AgentProxy::InitializeConnection(QString buildTag, unsigned int /*sessionId*/, QString /*userSid*/,
                                      bool /*hasConsole*/)
{
    if (!Admit(buildTag))
        return;
    bool const inControl = IsPeerInControl();
    GetProtocol()->SettlePeerRule(inControl);
    if (IsSessionActiveOnSeat())
    {
        SetActiveSession(GetLoginSession());
        if (ServiceSettings::IsAutoConnect())
            MainService::GetInstance()->StartConnectingIfReadyToConnect();
    }
    GetProtocol()->WritePeerLine("     ", "MainService::InitializeGUI()");
    MainService::GetInstance()->InitializeGUI(this);
    // An update check costs requests on what may be a metered link: no peer
    // that fails the peer rule starts one by connecting.
    if (inControl)
        ServiceFacade::GetUpdatesManager()->ProcessAgentActivation(true, this);
}

void AgentProxy::ProcessAgentSessionActivated()
{
    GetProtocol()->WritePeerLine("     ", "AgentProxy: Activated Agent with session id = " + QString::number(sessionId_));
    if (!IsSessionActiveOnSeat())
        return;
    SetActiveSession(GetLoginSession());
    ServiceFacade::GetUpdatesManager()->ProcessAgentActivation(false, this);
}

void AgentProxy::ProcessAgentSessionDeactivated()
{
    GetProtocol()->WritePeerLine("     ",
                                 "AgentProxy: Deactivated Agent with session id = " + QString::number(sessionId_));
    CriticalSectionLock guard(SyncRoot);
    if (IsActive())
        SetActiveSession({});
}

// The settings are stored before this, so each recipient reads the new value.
void AgentProxy::SendSettings()
{
    for (QSharedPointer<AgentProxy> const& agent : CopyInstances())
        agent->InvokeAsync("SetSettings", ServiceSettings::IsAutoConnect(), ServiceSettings::IsLedTurnedOn(),
                           ServiceSettings::IsSilentUpdate(), ServiceSettings::IsPreferWifi());
}

void AgentProxy::SetAutoConnect(bool value)
{
    ServiceSettings::SetAutoConnect(value);
    SendSettings();
    if (value)
        MainService::GetInstance()->StartConnectingIfReadyToConnect();
}

void AgentProxy::SetLedTurnedOn(bool value)
{
    ServiceSettings::SetLedTurnedOn(value);
    SendSettings();
    ServiceFacade::GetDeviceManager()->UpdateLedModeSettings(value);
}

void AgentProxy::SetPreferWifi(bool value)
{
    ServiceSettings::SetPreferWifi(value);
    SendSettings();
}

void AgentProxy::SetSilentUpdate(bool value)
{
    ServiceFacade::GetUpdatesManager()->SetSilentUpdate(value);
    SendSettings();
}

void AgentProxy::RestartService()
{
    OwnProgramStarter()("/restart");
}

void AgentProxy::StopService()
{
    OwnProgramStarter()("/stop");
}

void AgentProxy::DisableConflictingServices()
{
    OwnProgramStarter()("/disable_conflicting_services");
}

// Filed under the peer's uid as the kernel gives it; the seat is judged now.
void AgentProxy::UpdateAgentStatistics(Statistics::AgentRawStatistics statistics)
{
    if (!AdmitsStatisticsCall("UpdateAgentStatistics"))
        return;
    Statistics::ServiceStatisticsManager* manager = ServiceFacade::GetStatisticsManager();
    if (manager && manager->IsEnabled())
        manager->UpdateUserStatistics(GetUserSid(), statistics, IsSessionActiveOnSeat());
}

void AgentProxy::StartScanning()
{
    MainService::GetInstance()->StartScanning();
}

void AgentProxy::StartConnecting()
{
    MainService::GetInstance()->StartConnecting(true);
}

void AgentProxy::StartDisconnecting()
{
    MainService::GetInstance()->StartDisconnecting();
}

void AgentProxy::TurnOnDevice()
{
    MainService::GetInstance()->TurnOnMainDevice();
}

void AgentProxy::TurnOffDevice()
{
    MainService::GetInstance()->TurnOffMainDevice();
}

void AgentProxy::CheckForUpdate()
{
    ServiceFacade::GetUpdatesManager()->CheckForUpdate(sessionId_, false, GetConnectionNumber());
}

void AgentProxy::TryInstallUpdate()
{
    ServiceFacade::GetUpdatesManager()->CheckForUpdate(sessionId_, true, GetConnectionNumber());
}

void AgentProxy::DownloadUpdate(bool isRejected)
{
    ServiceFacade::GetUpdatesManager()->DownloadUpdate(isRejected, sessionId_);
}

void AgentProxy::InstallFirmwareUpdate(bool isRejected)
{
    ServiceFacade::GetUpdatesManager()->InstallFirmwareUpdate(isRejected, sessionId_);
}

void AgentProxy::CancelUpdateOperation()
{
    ServiceFacade::GetUpdatesManager()->CancelUpdateOperation(sessionId_, GetConnectionNumber());
}

void AgentProxy::ProcessUpdateInstallUserConfirmation()
{
    ServiceFacade::GetUpdatesManager()->ProcessUpdateInstallUserConfirmation(sessionId_);
}

void AgentProxy::ProcessUpdateInstallationFailed(bool isFileCorrupted)
{
    ServiceFacade::GetUpdatesManager()->ProcessUpdateInstallationFailed(isFileCorrupted, sessionId_);
}

void AgentProxy::ProcessExternalFirmwareUpdateInstallationFailed()
{
    ServiceFacade::GetUpdatesManager()->ProcessExternalFirmwareUpdateInstallationFailed(sessionId_);
}

void AgentProxy::RefreshBalance()
{
    ServiceFacade::GetBalanceManager()->RefreshBalance(true, -1);
}

// Nothing a peer sends is ever run: the agent starts the updater itself.
void AgentProxy::LaunchUpdaterFromService(QString directory, QString command, QString /*arguments*/)
{
    LOG_INFO("AgentProxy: the updater is left to the agent of session id = " << sessionId_);
    NotifyListed(this, "InstallUpdate", directory, command, false);
}

void AgentProxy::SendNetworkMessage(MessagePtr message)
{
    if (Network::Device* device = ServiceFacade::GetDeviceManager()->GetCurrentMainDevice())
        device->SendMessage(message);
}

void AgentProxy::AddNetworkMessage(MessagePtr message)
{
    ServiceFacade::GetMessageManager()->AddMessage(message);
}

void AgentProxy::RemoveNetworkMessage(QString messageId)
{
    ServiceFacade::GetMessageManager()->RemoveMessage(messageId);
}

void AgentProxy::UpdateNetworkMessageUnread(QString messageId, bool isUnread)
{
    ServiceFacade::GetMessageManager()->UpdateMessageUnread(messageId, isUnread);
}

void AgentProxy::UpdateNetworkMessage(MessagePtr message)
{
    ServiceFacade::GetMessageManager()->UpdateMessage(message);
}

void AgentProxy::AddChangeNetworkProfile(Network::NetworkProfile profile)
{
    ServiceFacade::GetNetworkProfileManager()->AddChangeNetworkProfile(profile);
}

void AgentProxy::RemoveNetworkProfile(QString profileId)
{
    ServiceFacade::GetNetworkProfileManager()->RemoveNetworkProfile(profileId);
}

void AgentProxy::ActivateNetworkProfile(QString profileId)
{
    ServiceFacade::GetNetworkProfileManager()->ActivateNetworkProfile(profileId);
}

void AgentProxy::TurnOnWifi()
{
    MainService::GetInstance()->TurnOnWifi();
}

void AgentProxy::TurnOffWifi()
{
    MainService::GetInstance()->TurnOffWifi();
}

void AgentProxy::TurnOnFixed()
{
    MainService::GetInstance()->TurnOnFixed();
}

void AgentProxy::TurnOffFixed()
{
    MainService::GetInstance()->TurnOffFixed();
}

void AgentProxy::SetFixedPreferredAdapterId(QString adapterId)
{
    MainService::GetInstance()->SetFixedPreferredAdapterId(adapterId);
}

// Only the user at the console answers an offer, and only the network's name
// is taken from the answer: root never joins what a peer names.
void AgentProxy::NotifyPreferredWifiNetworkAccepted(QString networkName, QString /*password*/,
                                                    QString /*profileName*/, QString /*adapterGuid*/)
{
    if (!IsActive())
    {
        LOG_WARN("AgentProxy: NotifyPreferredWifiNetworkAccepted refused to session id = "
                 << sessionId_ << ", which is not at the console");
        return;
    }
    MainService::GetInstance()->JoinOfferedWifiNetwork(networkName);
}

// A malformed code would cost the SIM a try or reach a device's command: it
// is refused here, for every kind of device, and never logged.
bool AgentProxy::AcceptsSimCodes(char const* call, std::initializer_list<bool> wellFormed)
{
    if (std::all_of(wellFormed.begin(), wellFormed.end(), [](bool formed) { return formed; }))
        return true;
    LOG_WARN("AgentProxy: " << call << " refused to uid " << peer_.uid << ": a code is not in its form (***)");
    NotifyListed(this, QString("Process%1Failed").arg(call));
    return false;
}

void AgentProxy::EnterDevicePassword(QString password)
{
    if (AcceptsSimCodes("EnterDevicePassword", {SimCodeForms::IsPin(password)}))
        MainService::GetInstance()->EnterDevicePassword(password);
}

void AgentProxy::ResetDevicePassword(QString masterPassword, QString newPassword)
{
    if (AcceptsSimCodes("ResetDevicePassword",
                        {SimCodeForms::IsPuk(masterPassword), SimCodeForms::IsPin(newPassword)}))
        MainService::GetInstance()->ResetDevicePassword(masterPassword, newPassword);
}

void AgentProxy::ChangeDevicePassword(QString oldPassword, QString newPassword)
{
    if (AcceptsSimCodes("ChangeDevicePassword",
                        {SimCodeForms::IsPin(oldPassword), SimCodeForms::IsPin(newPassword)}))
        MainService::GetInstance()->ChangeDevicePassword(oldPassword, newPassword);
}

void AgentProxy::EnableDevicePassword(QString password)
{
    if (AcceptsSimCodes("EnableDevicePassword", {SimCodeForms::IsPin(password)}))
        MainService::GetInstance()->EnableDevicePassword(password);
}

void AgentProxy::DisableDevicePassword(QString password)
{
    if (AcceptsSimCodes("DisableDevicePassword", {SimCodeForms::IsPin(password)}))
        MainService::GetInstance()->DisableDevicePassword(password);
}

void AgentProxy::EnterDeviceCardUnlockCode(QString code)
{
    if (AcceptsSimCodes("EnterDeviceCardUnlockCode", {SimCodeForms::IsUnlockCode(code)}))
        MainService::GetInstance()->EnterDeviceCardUnlockCode(code);
}

void AgentProxy::SetConnectionModePreference(Network::DEVICE_CONNECTION_MODE_PREFERENCE value)
{
    MainService::GetInstance()->SetConnectionModePreference(value);
}

void AgentProxy::RetrieveNetworkList()
{
    MainService::GetInstance()->RetrieveNetworkList();
}

void AgentProxy::SelectNetwork(unsigned int networkId)
{
    MainService::GetInstance()->SelectNetwork(networkId);
}

void AgentProxy::SetAutoNetworkSelection()
{
    MainService::GetInstance()->SetAutoNetworkSelection();
}

void AgentProxy::NotifyUserDiscardsServiceMeter()
{
    if (AdmitsStatisticsCall("NotifyUserDiscardsServiceMeter"))
        MainService::GetInstance()->ProcessServiceMeterDiscarding();
}

QString AgentProxy::GetCachedTargetingParameter(QString key)
{
    return Answered("GetCachedTargetingParameter", ServiceSettings::GetCachedTargetingParameter(key));
}

} // namespace Communication
} // namespace Zorv
