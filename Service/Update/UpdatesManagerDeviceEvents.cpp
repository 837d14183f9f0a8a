#include "Basis/System/Assert.h"
#include "Basis/System/Environment.h"
#include "Basis/System/EventSubscription.h"
#include "Basis/System/Logger.h"
#include "Service/MainServiceQueue.h"
#include "Service/Update/UpdatesManagerBindings.h"

namespace Zorv {
namespace Update {

using Communication::AgentProxy;
using Network::DEVICE_KIND;
using Network::FIRMWARE_UPDATE_RESULT;
using System::CriticalSectionLock;
using System::Environment;

namespace {

// "UpdatesManager::<handler>(device = <class>" and the rest of the line; the
// handlers run on device threads and log what they can.
void LogDeviceEvent(char const* handler, DEVICE_KIND device, QString const& rest = ")")
{
    LOG_INFO("UpdatesManager::" << handler << "(device = " << MainServiceDetail::DeviceName(device) << rest);
}

QString PercentsText(int percents)
{
    return ", percents = " + QString::number(percents) + ")";
}

} // namespace

void UpdatesManager::ConnectDeviceEvents(bool subscribe)
{
    auto connect = [this, subscribe](auto& event, auto member) {
        System::ConnectMember(event, this, member, subscribe);
    };
    Network::DeviceManager* const devices = ServiceFacade::GetDeviceManager();
    // A manager started without the service's devices has no firmware to follow.
    if (!devices)
        return;
    connect(devices->CurrentMainDeviceChanged, &UpdatesManager::DeviceManager_CurrentDeviceChanged);
    connect(devices->FirmwareUpdateDetected, &UpdatesManager::DeviceManager_FirmwareUpdateDetected);
    connect(devices->FirmwareUpdateDownloading, &UpdatesManager::DeviceManager_FirmwareUpdateDownloading);
    connect(devices->FirmwareUpdateInstalling, &UpdatesManager::DeviceManager_FirmwareUpdateInstalling);
    connect(devices->FirmwareUpdateCompleted, &UpdatesManager::DeviceManager_FirmwareUpdateCompleted);
}

void UpdatesManager::DeviceManager_CurrentDeviceChanged(DEVICE_KIND device)
{
    LogDeviceEvent("DeviceManager_CurrentDeviceChanged", device);
    Post(&UpdatesManager::Invoker_ProcessCurrentDeviceChanged, device);
}

void UpdatesManager::DeviceManager_FirmwareUpdateDetected(DEVICE_KIND device)
{
    LogDeviceEvent("DeviceManager_FirmwareUpdateDetected", device);
    Post(&UpdatesManager::Invoker_ProcessFirmwareUpdateDetected, device);
}

void UpdatesManager::DeviceManager_FirmwareUpdateDownloading(DEVICE_KIND device, int percents)
{
    LogDeviceEvent("DeviceManager_FirmwareUpdateDownloading", device, PercentsText(percents));
    Post(&UpdatesManager::Invoker_ProcessFirmwareUpdateDownloading, device, percents);
}

void UpdatesManager::DeviceManager_FirmwareUpdateInstalling(DEVICE_KIND device, int percents)
{
    LogDeviceEvent("DeviceManager_FirmwareUpdateInstalling", device, PercentsText(percents));
    Post(&UpdatesManager::Invoker_ProcessFirmwareUpdateInstalling, device, percents);
}

void UpdatesManager::DeviceManager_FirmwareUpdateCompleted(DEVICE_KIND device, FIRMWARE_UPDATE_RESULT result)
{
    // A result without a text ends the line at its name; the twin reports it.
    QString values = ", result = ";
    try
    {
        values += Network::FIRMWARE_UPDATE_RESULT_ToString(result) + ")";
    }
    catch (int)
    {
    }
    LogDeviceEvent("DeviceManager_FirmwareUpdateCompleted", device, values);
    Post(&UpdatesManager::Invoker_ProcessFirmwareUpdateCompleted, device, result);
}

// The firmware question is withdrawn; an update under way is not: the device
// reports its loss through the completion.
void UpdatesManager::Invoker_ProcessCurrentDeviceChanged(DEVICE_KIND)
{
    CriticalSectionLock guard(syncRoot_);
    if (state_ == UPDATES_MANAGER_STATE_PendingUserAnswerForFirmware)
        RequestCancel();
}

// The detection lifts the refusal window of the next firmware check, also
// when the operation below finds the manager busy.
void UpdatesManager::Invoker_ProcessFirmwareUpdateDetected(DEVICE_KIND)
{
    {
        CriticalSectionLock guard(syncRoot_);
        isFirmwareUpdateDetected_ = true;
    }
    Invoker_RunUpdateOperation(false, false, Environment::INVALID_SESSION_ID);
}

// A device that updates itself is reported like one the manager started,
// whatever operation runs.
void UpdatesManager::Invoker_ProcessFirmwareUpdateDownloading(DEVICE_KIND, int percents)
{
    CriticalSectionLock guard(syncRoot_);
    if (state_ != UPDATES_MANAGER_STATE_DownloadingFirmware)
    {
        SetState(UPDATES_MANAGER_STATE_DownloadingFirmware);
        AgentProxy::NotifyAll("ProcessUpdateResult", UPDATE_RESULT_FirmwareDownloading);
    }
    firmwareUpdateProgress_ = percents;
    AgentProxy::NotifyAll("SetFirmwareUpdateProgress", percents);
}

// Installation progress is not passed on.
void UpdatesManager::Invoker_ProcessFirmwareUpdateInstalling(DEVICE_KIND, int)
{
    CriticalSectionLock guard(syncRoot_);
    if (state_ == UPDATES_MANAGER_STATE_InstallingFirmware)
        return;
    SetState(UPDATES_MANAGER_STATE_InstallingFirmware);
    AgentProxy::NotifyAll("ProcessUpdateResult", UPDATE_RESULT_FirmwareInstalling);
}

void UpdatesManager::Invoker_ProcessFirmwareUpdateCompleted(DEVICE_KIND, FIRMWARE_UPDATE_RESULT result)
{
    UPDATE_RESULT told = UPDATE_RESULT_FirmwareUpdateSucceeded;
    switch (result)
    {
    case Network::FIRMWARE_UPDATE_RESULT_Success:
        told = UPDATE_RESULT_FirmwareUpdateSucceeded;
        break;
    case Network::FIRMWARE_UPDATE_RESULT_DownloadFail:
        told = UPDATE_RESULT_FirmwareDownloadFail;
        break;
    case Network::FIRMWARE_UPDATE_RESULT_InstallFail:
        told = UPDATE_RESULT_FirmwareInstallFail;
        break;
    case Network::FIRMWARE_UPDATE_RESULT_DeviceLostOnDownload:
        told = UPDATE_RESULT_FirmwareDeviceLostOnDownload;
        break;
    case Network::FIRMWARE_UPDATE_RESULT_DeviceLostOnInstall:
        told = UPDATE_RESULT_FirmwareDeviceLostOnInstall;
        break;
    default:
        UNEXPECTED_SWITCH_VALUE(result);
    }
    CriticalSectionLock guard(syncRoot_);
    AgentProxy::NotifyAll("ProcessUpdateResult", told);
    SetState(UPDATES_MANAGER_STATE_Idle);
}

} // namespace Update
} // namespace Zorv
