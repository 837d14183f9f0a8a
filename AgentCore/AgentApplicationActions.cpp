#include "AgentCore/AgentApplicationActions.h"

#include "AgentCore/Communication/ServiceProxy.h"
#include "Basis/System/Environment.h"

namespace Zorv {

using Communication::ServiceProxy;

namespace {

// Stopping the service or others' services is for users who may act as administrators.
bool MayControlServices()
{
    return System::Environment::IsElevationEnabled() || System::Environment::IsUserElevatable();
}

} // namespace

void AgentApplicationActions::StartConnecting()
{
    ServiceProxy::Send("StartConnecting");
}

void AgentApplicationActions::StartDisconnecting()
{
    ServiceProxy::Send("StartDisconnecting");
}

void AgentApplicationActions::StartScanning()
{
    ServiceProxy::Send("StartScanning");
}

void AgentApplicationActions::TurnOnDevice()
{
    ServiceProxy::Send("TurnOnDevice");
}

void AgentApplicationActions::TurnOffDevice()
{
    ServiceProxy::Send("TurnOffDevice");
}

void AgentApplicationActions::TurnOnWifiDevice()
{
    ServiceProxy::Send("TurnOnWifi");
}

void AgentApplicationActions::TurnOffWifiDevice()
{
    ServiceProxy::Send("TurnOffWifi");
}

void AgentApplicationActions::TurnOnFixedDevice()
{
    ServiceProxy::Send("TurnOnFixed");
}

void AgentApplicationActions::TurnOffFixedDevice()
{
    ServiceProxy::Send("TurnOffFixed");
}

void AgentApplicationActions::TurnOnLed()
{
    ServiceProxy::Send("SetLedTurnedOn", true);
}

void AgentApplicationActions::TurnOffLed()
{
    ServiceProxy::Send("SetLedTurnedOn", false);
}

void AgentApplicationActions::SetAutoConnect(bool value)
{
    ServiceProxy::Send("SetAutoConnect", value);
}

void AgentApplicationActions::SetSilentUpdate(bool value)
{
    ServiceProxy::Send("SetSilentUpdate", value);
}

void AgentApplicationActions::SetPreferWifi(bool value)
{
    ServiceProxy::Send("SetPreferWifi", value);
}

void AgentApplicationActions::SetConnectionModePreference(Network::DEVICE_CONNECTION_MODE_PREFERENCE preference)
{
    ServiceProxy::Send("SetConnectionModePreference", preference);
}

void AgentApplicationActions::RemoveNetworkProfile(QString const& id)
{
    ServiceProxy::Send("RemoveNetworkProfile", id);
}

void AgentApplicationActions::ActivateNetworkProfile(QString const& id)
{
    ServiceProxy::Send("ActivateNetworkProfile", id);
}

void AgentApplicationActions::AddChangeNetworkProfile(Network::NetworkProfile const& profile)
{
    ServiceProxy::Send("AddChangeNetworkProfile", profile);
}

void AgentApplicationActions::UpdateBalance()
{
    ServiceProxy::Send("RefreshBalance");
}

void AgentApplicationActions::EnterDevicePassword(QString const& password)
{
    ServiceProxy::Send("EnterDevicePassword", password);
}

void AgentApplicationActions::ResetDevicePassword(QString const& masterPassword, QString const& newPassword)
{
    ServiceProxy::Send("ResetDevicePassword", masterPassword, newPassword);
}

void AgentApplicationActions::ChangeDevicePassword(QString const& oldPassword, QString const& newPassword)
{
    ServiceProxy::Send("ChangeDevicePassword", oldPassword, newPassword);
}

void AgentApplicationActions::EnableDevicePassword(QString const& password)
{
    ServiceProxy::Send("EnableDevicePassword", password);
}

void AgentApplicationActions::DisableDevicePassword(QString const& password)
{
    ServiceProxy::Send("DisableDevicePassword", password);
}

void AgentApplicationActions::EnterDeviceCardUnlockCode(QString const& code)
{
    ServiceProxy::Send("EnterDeviceCardUnlockCode", code);
}

void AgentApplicationActions::NotifyPreferredWifiNetworkAccepted(QString const& networkName, QString const& password,
                                                                 QString const& profileName, QString const& adapterId)
{
    ServiceProxy::Send("NotifyPreferredWifiNetworkAccepted", networkName, password, profileName, adapterId);
}

void AgentApplicationActions::SetFixedPreferredAdapterId(QString const& adapterId)
{
    ServiceProxy::Send("SetFixedPreferredAdapterId", adapterId);
}

void AgentApplicationActions::SendNetworkMessage(MessagePtr message)
{
    ServiceProxy::Send("SendNetworkMessage", message);
}

void AgentApplicationActions::AddNetworkMessage(MessagePtr message)
{
    ServiceProxy::Send("AddNetworkMessage", message);
}

void AgentApplicationActions::RemoveNetworkMessage(QString const& id)
{
    ServiceProxy::Send("RemoveNetworkMessage", id);
}

void AgentApplicationActions::UpdateNetworkMessageUnread(QString const& id, bool unread)
{
    ServiceProxy::Send("UpdateNetworkMessageUnread", id, unread);
}

void AgentApplicationActions::UpdateNetworkMessage(MessagePtr message)
{
    ServiceProxy::Send("UpdateNetworkMessage", message);
}

void AgentApplicationActions::RetrieveNetworkList()
{
    ServiceProxy::Send("RetrieveNetworkList");
}

void AgentApplicationActions::SelectNetwork(unsigned int networkId)
{
    ServiceProxy::Send("SelectNetwork", networkId);
}

void AgentApplicationActions::SetAutoNetworkSelection()
{
    ServiceProxy::Send("SetAutoNetworkSelection");
}

void AgentApplicationActions::RestartService()
{
    ServiceProxy::Send("RestartService");
}

void AgentApplicationActions::StopService()
{
    if (MayControlServices())
        ServiceProxy::Send("StopService");
}

void AgentApplicationActions::DisableConflictingServices()
{
    if (MayControlServices())
        ServiceProxy::Send("DisableConflictingServices");
}

void AgentApplicationActions::ProcessUpdateInstallUserConfirmation()
{
    ServiceProxy::Send("ProcessUpdateInstallUserConfirmation");
}

void AgentApplicationActions::TryInstallUpdate()
{
    ServiceProxy::Send("TryInstallUpdate");
}

bool AgentApplicationActions::UpdateAgentStatistics(Statistics::AgentRawStatistics const& statistics)
{
    return ServiceProxy::SendRequest("UpdateAgentStatistics", statistics);
}

} // namespace Zorv
