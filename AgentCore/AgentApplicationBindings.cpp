// The action units through which skins, plug-ins and scripts reach the
// agent's operations, made in a fixed order, each attached right after it is made.
#include "AgentCore/AgentApplication.h"
#include "AgentCore/AgentApplicationActions.h"
#include "Basis/System/Logger.h"
#include "Widgetry/GuiUnits/GuiActionUnit.h"
#include "Widgetry/GuiUnits/GuiUnitsTree.h"
#include "Widgetry/GuiUnits/GuiUnitsTreeNode.h"

#include <QScopedPointer>

namespace Zorv {

using Actions = AgentApplicationActions;

namespace {

QString const AppActions = "App.Actions.";

void Attach(QString const& path, System::DynamicDelegate const& delegate)
{
    int const dot = path.lastIndexOf('.');
    QScopedPointer<GuiUnits::GuiActionUnit> unit(new GuiUnits::GuiActionUnit(path.mid(dot + 1), delegate));
    if (GuiUnits::GuiUnitsTree::Root()[path.left(dot)].AddChildUnit(unit.data()) == nullptr)
    {
        LOG_ERROR("AgentApplication: the action \"" << path << "\" is taken already");
        return;
    }
    unit.take();
}

template <typename R, typename... A>
void BindStatic(QString const& path, R (*function)(A...))
{
    Attach(path, System::Delegate<R(A...)>(function));
}

template <typename R, typename... A>
void BindMember(QString const& path, AgentApplication* application, R (AgentApplication::*member)(A...))
{
    Attach(path, System::Delegate<R(A...)>(application, member));
}

} // namespace

void AgentApplication::bindActions()
{
    BindStatic(AppActions + "OpenUrl", &Actions::OpenUrl);
    BindMember(AppActions + "OpenPelmoUrl", this, &AgentApplication::openPelmoUrl);
    BindStatic(AppActions + "StartService", &Actions::StartService);
    BindStatic(AppActions + "RestartService", &Actions::RestartService);
    BindStatic(AppActions + "StopService", &Actions::StopService);
    BindStatic(AppActions + "DisableConflictingServices", &Actions::DisableConflictingServices);
    BindStatic(AppActions + "RestartAgent", &Actions::RestartAgent);
    BindStatic(AppActions + "Connect", &Actions::StartConnecting);
    BindStatic(AppActions + "StartDisconnecting", &Actions::StartDisconnecting);
    BindStatic(AppActions + "Refresh", &Actions::StartScanning);
    BindStatic(AppActions + "TurnOnMainDevice", &Actions::TurnOnDevice);
    BindStatic(AppActions + "TurnOffMainDevice", &Actions::TurnOffDevice);
    BindStatic(AppActions + "TurnOnWifiDevice", &Actions::TurnOnWifiDevice);
    BindStatic(AppActions + "TurnOffWifiDevice", &Actions::TurnOffWifiDevice);
    BindStatic(AppActions + "TurnOnFixedDevice", &Actions::TurnOnFixedDevice);
    BindStatic(AppActions + "TurnOffFixedDevice", &Actions::TurnOffFixedDevice);
    BindStatic(AppActions + "ShowMessageBox", &Actions::ShowMessageBox);
    BindStatic(AppActions + "ShowMessageBoxWithTitle", &Actions::ShowMessageBoxWithTitle);
    BindStatic(AppActions + "TurnOnLed", &Actions::TurnOnLed);
    BindStatic(AppActions + "TurnOffLed", &Actions::TurnOffLed);
    BindStatic(AppActions + "UpdateBalance", &Actions::UpdateBalance);
    BindStatic(AppActions + "ResetDevicePassword", &Actions::ResetDevicePassword);
    BindMember(AppActions + "ChangeLanguage", this, &AgentApplication::changeLanguage);
    BindMember(AppActions + "ShowTrayIcon", this, &AgentApplication::showTrayIcon);
    BindStatic(AppActions + "SetAutoConnect", &Actions::SetAutoConnect);
    BindStatic(AppActions + "SetSilentUpdate", &Actions::SetSilentUpdate);
    BindStatic(AppActions + "SetPreferWifi", &Actions::SetPreferWifi);
    BindStatic(AppActions + "SetConnectionModePreference", &Actions::SetConnectionModePreference);
    BindStatic(AppActions + "RemoveNetworkProfile", &Actions::RemoveNetworkProfile);
    BindStatic(AppActions + "ActivateNetworkProfile", &Actions::ActivateNetworkProfile);
    BindStatic(AppActions + "AddChangeNetworkProfile", &Actions::AddChangeNetworkProfile);
    BindStatic(AppActions + "ShowNetworkCenter", &Actions::ShowNetworkCenter);
    BindStatic(AppActions + "ShowAvailableNetworks", &Actions::ShowAvailableNetworks);
    BindStatic(AppActions + "ShowDefaultForm", &Actions::ShowDefaultForm);
    BindStatic(AppActions + "UpdateAgentStatistics", &Actions::UpdateAgentStatistics);
    BindStatic(AppActions + "EnterDeviceCardUnlockCode", &Actions::EnterDeviceCardUnlockCode);
    BindStatic(AppActions + "EnterDevicePassword", &Actions::EnterDevicePassword);
    BindStatic(AppActions + "ChangeDevicePassword", &Actions::ChangeDevicePassword);
    BindStatic(AppActions + "DisableDevicePassword", &Actions::DisableDevicePassword);
    BindStatic(AppActions + "EnableDevicePassword", &Actions::EnableDevicePassword);
    BindStatic(AppActions + "NotifyPreferredWifiNetworkAccepted", &Actions::NotifyPreferredWifiNetworkAccepted);
    BindStatic(AppActions + "ConnectWifi", &Actions::ConnectWifi);
    BindStatic(AppActions + "SetFixedPreferredAdapterId", &Actions::SetFixedPreferredAdapterId);
    BindStatic(AppActions + "SendNetworkMessage", &Actions::SendNetworkMessage);
    BindStatic(AppActions + "AddNetworkMessage", &Actions::AddNetworkMessage);
    BindStatic(AppActions + "RemoveNetworkMessage", &Actions::RemoveNetworkMessage);
    BindStatic(AppActions + "UpdateNetworkMessageUnread", &Actions::UpdateNetworkMessageUnread);
    BindStatic(AppActions + "UpdateNetworkMessage", &Actions::UpdateNetworkMessage);
    BindStatic(AppActions + "RetrieveNetworkList", &Actions::RetrieveNetworkList);
    BindStatic(AppActions + "SelectNetwork", &Actions::SelectNetwork);
    BindStatic(AppActions + "SetAutoNetworkSelection", &Actions::SetAutoNetworkSelection);
    BindStatic(AppActions + "TryOpenHttpFacadeUrl", &Actions::TryOpenHttpFacadeUrl);
    BindStatic(AppActions + "TryCloseHttpFacadeUrl", &Actions::TryCloseHttpFacadeUrl);
    BindMember("App.Clipboard.Actions.SetText", this, &AgentApplication::clipboardSetText);
    BindMember("App.Clipboard.Actions.Clear", this, &AgentApplication::clipboardClear);
    BindMember("App.Security.Actions.Encrypt", this, &AgentApplication::securityEncrypt);
    BindStatic("App.Update.Actions.ProcessUpdateInstallUserConfirmation", &Actions::ProcessUpdateInstallUserConfirmation);
    BindStatic("App.Update.Actions.TryInstallUpdate", &Actions::TryInstallUpdate);
    BindStatic("App.Update.Actions.InstallUpdate", &Actions::InstallUpdate);
    BindStatic("App.Update.Actions.StartExternalFirmwareUpdate", &Actions::StartExternalFirmwareUpdate);
    BindStatic("App.Events.RestartAgentRequired.RestartAgentRequired", &Actions::RestartAgent);
}

} // namespace Zorv
