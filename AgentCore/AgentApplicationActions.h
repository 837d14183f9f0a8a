#pragma once

#include "Basis/Network/DeviceConnectionMode.h"
#include "Basis/Network/Message.h"
#include "Basis/Network/NetworkProfile.h"
#include "Basis/Statistics/AgentRawStatistics.h"
#include "Basis/Update/UpdateResult.h"

#include <QSharedPointer>
#include <QString>
#include <QStringList>
#include <cstdint>

namespace Zorv {

// The handlers behind "App.Actions" that hand the user's request to the
// service as a call by name. Without a link to the service a call is dropped
// without a trace; calls made by one thread leave in the order made.
class AgentApplicationActions
{
public:
    using MessagePtr = QSharedPointer<Network::Message>;

    static void StartConnecting();
    static void StartDisconnecting();
    static void StartScanning();
    static void TurnOnDevice();
    static void TurnOffDevice();
    static void TurnOnWifiDevice();
    static void TurnOffWifiDevice();
    static void TurnOnFixedDevice();
    static void TurnOffFixedDevice();
    static void TurnOnLed();
    static void TurnOffLed();
    static void SetAutoConnect(bool value);
    static void SetSilentUpdate(bool value);
    static void SetPreferWifi(bool value);
    static void SetConnectionModePreference(Network::DEVICE_CONNECTION_MODE_PREFERENCE preference);
    static void RemoveNetworkProfile(QString const& id);
    static void ActivateNetworkProfile(QString const& id);
    static void AddChangeNetworkProfile(Network::NetworkProfile const& profile);
    static void UpdateBalance();
    static void EnterDevicePassword(QString const& password);
    static void ResetDevicePassword(QString const& masterPassword, QString const& newPassword);
    static void ChangeDevicePassword(QString const& oldPassword, QString const& newPassword);
    static void EnableDevicePassword(QString const& password);
    static void DisableDevicePassword(QString const& password);
    static void EnterDeviceCardUnlockCode(QString const& code);
    static void NotifyPreferredWifiNetworkAccepted(QString const& networkName, QString const& password,
                                                   QString const& profileName, QString const& adapterId);
    static void SetFixedPreferredAdapterId(QString const& adapterId);
    static void SendNetworkMessage(MessagePtr message);
    static void AddNetworkMessage(MessagePtr message);
    static void RemoveNetworkMessage(QString const& id);
    static void UpdateNetworkMessageUnread(QString const& id, bool unread);
    static void UpdateNetworkMessage(MessagePtr message);
    static void RetrieveNetworkList();
    static void SelectNetwork(unsigned int networkId);
    static void SetAutoNetworkSelection();
    // Runs the installed service with "/start" as root, through pkexec; whether
    // it came up is learnt through the service link.
    static void StartService();
    static void RestartService();
    static void StopService();
    static void DisableConflictingServices();
    static void ProcessUpdateInstallUserConfirmation();
    static void TryInstallUpdate();
    // True once the request is written; the service's answer is never awaited.
    static bool UpdateAgentStatistics(Statistics::AgentRawStatistics const& statistics);

    // Lets the subscribers of "App.Events.BeforeUrlOpening" rewrite the link, then opens it.
    static void OpenUrl(QString const& url);
    // The link with every "{bs_status}" replaced by the current radio
    // measurements, percent-encoded, and their checksum.
    static QString ProcessBsStatusUrl(QString const& url);
    static uint32_t CalculateOverloadBufferChecksum(QString const& text);
    // Modal; the type word chooses the icon ("warn"/"warning", "error"/"critical", else information).
    static void ShowMessageBox(QString const& text, QString const& type);
    static void ShowMessageBoxWithTitle(QString const& title, QString const& text, QString const& type);
    // Start the desktop's network settings program ("NetworkSettingsProgram").
    static void ShowNetworkCenter();
    static void ShowAvailableNetworks();
    static void ShowDefaultForm();
    // Runs the application installer on a worker thread: the command line split
    // (blanks separate, double quotes group), no shell, in the folder, with a time
    // limit. One installation at a time; a request meanwhile is logged and ignored.
    static void InstallUpdate(QString const& workingDirectory, QString const& commandLine, bool serviceMayStart);
    // Runs a modem's firmware updater as root through pkexec and the firmware-update
    // runner, which stops the service around it; the argument text is split as
    // the installer's command line. Shares the one-at-a-time rule of InstallUpdate.
    static void StartExternalFirmwareUpdate(QString updaterPath, QString argumentText);
    // At exit: the running installation, if any, reports nothing more; its
    // installer runs on and its result is dropped with a log line.
    static void LetGoOfInstallation();
    // Tells the update views; on the GUI thread.
    static void NotifyUpdateResultChanged(Update::UPDATE_RESULT result);
    static void TryHideUpdateForm();

    // Ends this agent through its normal clean-up and starts it again with the arguments.
    static void RestartAgent(QStringList const& arguments);
    // Asks the user first.
    static void RestartAgentConfirmation();
    // False, doing nothing, while no HTTP facade port is known.
    static bool TryOpenHttpFacadeUrl(QString const& path);
    static bool TryCloseHttpFacadeUrl(QString const& url);

    // Joining a Wi-Fi network is the service's work: nothing to do here.
    static void ConnectWifi(QString const&, QString const&, QString const&) {}
};

} // namespace Zorv
