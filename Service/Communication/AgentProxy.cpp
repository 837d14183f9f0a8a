#include "Service/Communication/AgentProxy.h"

#include "Basis/Communication/PipeProtocol.h"
#include "Basis/System/Environment.h"
#include "Basis/System/Logger.h"
#include "Basis/System/RuntimePaths.h"
#include "ModemLink/Network/Device.h"
#include "ModemLink/Network/DeviceManager.h"
#include "ModemLink/Network/MessageManager.h"
#include "ModemLink/Network/NetworkProfileManager.h"
#include "Service/Communication/LoginSessions.h"
#include "Service/MainService.h"
#include "Service/ServiceFacade.h"
#include "Service/ServiceSettings.h"
#include "Service/Update/UpdatesManager.h"

#include <QSet>
#include <unistd.h>

namespace Zorv {
namespace Communication {

using System::CriticalSectionLock;
using System::Environment;

char const* const AgentProxy::PIPE_NAME = "Velanta_VelantaInternet_Service_Agent_Pipe";
char const* const AgentProxy::BUILD_TAG = "Master-173_6606_auto_VLT";
System::CriticalSection AgentProxy::SyncRoot;
AgentProxy::Instances AgentProxy::instances_;
uint32_t AgentProxy::activeSessionId_ = Environment::INVALID_SESSION_ID;

namespace {

// The calls that act on the device, the SIM, messages or the service.
QSet<QString> const& ControllingCalls()
{
    static QSet<QString> const calls{
        "SetAutoConnect", "SetLedTurnedOn", "SetSilentUpdate", "SetPreferWifi", "RestartService", "StopService",
        "DisableConflictingServices", "CheckForUpdate", "DownloadUpdate", "InstallFirmwareUpdate",
        "CancelUpdateOperation", "ProcessUpdateInstallUserConfirmation", "ProcessUpdateInstallationFailed",
        "ProcessExternalFirmwareUpdateInstallationFailed", "TryInstallUpdate", "LaunchUpdaterFromService",
        "SendNetworkMessage", "AddNetworkMessage", "RemoveNetworkMessage", "UpdateNetworkMessageUnread",
        "UpdateNetworkMessage", "RefreshBalance", "AddChangeNetworkProfile", "RemoveNetworkProfile",
        "ActivateNetworkProfile"};
    return calls;
}

// logind numbers ordinary sessions; others ("c1") and none read as 0.
uint32_t SessionNumber(QByteArray const& session)
{
    bool ok = false;
    uint32_t const id = session.toUInt(&ok);
    return ok ? id : 0u;
}

} // namespace

AgentProxy::AgentProxy() : sessionId_(Environment::INVALID_SESSION_ID), admitted_(false) {}

AgentProxy::~AgentProxy()
{
    // The connection ends (its receive thread and disposal included) while
    // this proxy is still whole.
    QSharedPointer<Protocol> connection;
    connection.swap(connection_);
    SetProtocol({});
    connection.reset();
}

void AgentProxy::StartListening()
{
    PipeProtocol::StartListening(PIPE_NAME, &AgentProxy::ProtocolConnectedRoutine);
}

void AgentProxy::StopListening()
{
    Instances released;
    {
        CriticalSectionLock guard(SyncRoot);
        PipeProtocol::StopListening(PIPE_NAME);
        released.swap(instances_);
    }
}

AgentProxy::Instances AgentProxy::GetInstances()
{
    return instances_;
}

AgentProxy::Instances AgentProxy::CopyInstances()
{
    CriticalSectionLock guard(SyncRoot);
    return instances_;
}

uint32_t AgentProxy::GetActiveSessionId()
{
    CriticalSectionLock guard(SyncRoot);
    return activeSessionId_;
}

bool AgentProxy::IsActive() const
{
    CriticalSectionLock guard(SyncRoot);
    return sessionId_ == activeSessionId_;
}

void AgentProxy::ProtocolConnectedRoutine(QSharedPointer<Protocol> protocol)
{
    CriticalSectionLock guard(SyncRoot);
    QSharedPointer<AgentProxy> const proxy(new AgentProxy);
    proxy->connection_ = protocol;
    proxy->peer_ = protocol->GetPeerCredentials();
    proxy->loginSession_ = LoginSessions::Get().GetSessionName(proxy->peer_.pid);
    protocol->SetDisposedDelegate(System::Delegate<void()>(proxy.data(), &AgentProxy::ProtocolDisposedRoutine));
    proxy->SetProtocol(protocol);
    protocol->Start();
    instances_.append(proxy);
}

void AgentProxy::ProtocolDisposedRoutine()
{
    QSharedPointer<AgentProxy> kept;
    {
        CriticalSectionLock guard(SyncRoot);
        for (int i = 0; i < instances_.size(); ++i)
        {
            if (instances_[i].data() == this)
            {
                kept = instances_.takeAt(i);
                break;
            }
        }
        LOG_INFO("AgentProxy: Disconnected Agent with session id = " << sessionId_);
        // Another listed agent of the session keeps it active.
        bool sessionListed = false;
        for (QSharedPointer<AgentProxy> const& other : instances_)
            sessionListed = sessionListed || other->sessionId_ == sessionId_;
        if (activeSessionId_ == sessionId_ && !sessionListed)
            activeSessionId_ = Environment::INVALID_SESSION_ID;
    }
    ServiceFacade::GetUpdatesManager()->CancelUpdateOperation(sessionId_);
}

void AgentProxy::InitCallbacks()
{
    RegisterCallback<&AgentProxy::InitializeConnection>("InitializeConnection", this);
    RegisterCallback<&AgentProxy::ProcessAgentSessionActivated>("ProcessAgentSessionActivated", this);
    RegisterCallback<&AgentProxy::ProcessAgentSessionDeactivated>("ProcessAgentSessionDeactivated", this);
    RegisterCallback<&AgentProxy::SetAutoConnect>("SetAutoConnect", this);
    RegisterCallback<&AgentProxy::SetLedTurnedOn>("SetLedTurnedOn", this);
    RegisterCallback<&AgentProxy::SetPreferWifi>("SetPreferWifi", this);
    RegisterCallback<&AgentProxy::LaunchUpdaterFromService>("LaunchUpdaterFromService", this);
    RegisterCallback<&AgentProxy::SendNetworkMessage>("SendNetworkMessage", this);
    RegisterCallback<&AgentProxy::AddNetworkMessage>("AddNetworkMessage", this);
    RegisterCallback<&AgentProxy::RemoveNetworkMessage>("RemoveNetworkMessage", this);
    RegisterCallback<&AgentProxy::UpdateNetworkMessageUnread>("UpdateNetworkMessageUnread", this);
    RegisterCallback<&AgentProxy::UpdateNetworkMessage>("UpdateNetworkMessage", this);
    RegisterCallback<&AgentProxy::AddChangeNetworkProfile>("AddChangeNetworkProfile", this);
    RegisterCallback<&AgentProxy::RemoveNetworkProfile>("RemoveNetworkProfile", this);
    RegisterCallback<&AgentProxy::ActivateNetworkProfile>("ActivateNetworkProfile", this);
}

bool AgentProxy::AdmitCall(QString const& name)
{
    if (name == "InitializeConnection")
        return true;
    if (!admitted_)
    {
        LOG_WARN("AgentProxy: " << name << " before the handshake from uid " << peer_.uid);
        GetProtocol()->Disconnect();
        return false;
    }
    if (!ControllingCalls().contains(name) || IsPeerInControl())
        return true;
    LOG_WARN("AgentProxy: " << name << " refused to uid " << peer_.uid << ", whose session is not active on a seat");
    return false;
}

bool AgentProxy::IsPeerInControl() const
{
    if (!peer_.known)
        return false;
    if (peer_.uid == 0)
        return true;
    if (!System::RuntimePaths::GetRoot().isEmpty() && peer_.uid == ::getuid())
        return true;
    return LoginSessions::Get().IsActiveOnSeat(loginSession_);
}

void AgentProxy::InitializeConnection(QString buildTag, unsigned int /*sessionId*/, QString /*userSid*/,
                                      bool /*hasConsole*/)
{
    // What the peer claims about itself is replaced by what the kernel and logind say.
    sessionId_ = SessionNumber(loginSession_);
    userSid_ = peer_.known ? QString::number(peer_.uid) : QString();
    LOG_INFO("AgentProxy: Connected Agent with session id = " << sessionId_ << " and SID = " << userSid_);
    if (buildTag != BUILD_TAG)
    {
        LOG_ERROR("AgentProxy: Agent with session id = " << sessionId_ << " has version " << buildTag
                                                         << " but Service's version is " << BUILD_TAG);
        admitted_ = false;
        GetProtocol()->Disconnect();
        return;
    }
    admitted_ = true;
    if (LoginSessions::Get().IsActiveOnSeat(loginSession_))
    {
        CriticalSectionLock guard(SyncRoot);
        activeSessionId_ = sessionId_;
    }
    MainService::GetInstance()->InitializeGUI(this);
    ServiceFacade::GetUpdatesManager()->ProcessAgentActivation(true, sessionId_);
}

void AgentProxy::ProcessAgentSessionActivated()
{
    LOG_INFO("AgentProxy: Activated Agent with session id = " << sessionId_);
    if (!LoginSessions::Get().IsActiveOnSeat(loginSession_))
        return;
    {
        CriticalSectionLock guard(SyncRoot);
        activeSessionId_ = sessionId_;
    }
    ServiceFacade::GetUpdatesManager()->ProcessAgentActivation(false, sessionId_);
}

void AgentProxy::ProcessAgentSessionDeactivated()
{
    LOG_INFO("AgentProxy: Deactivated Agent with session id = " << sessionId_);
    CriticalSectionLock guard(SyncRoot);
    if (activeSessionId_ == sessionId_)
        activeSessionId_ = Environment::INVALID_SESSION_ID;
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

} // namespace Communication
} // namespace Zorv
