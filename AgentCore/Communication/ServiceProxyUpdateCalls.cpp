// The service's calls about updates, and the completions of the device
// operations an agent asked for.
#include "AgentCore/Communication/ServiceProxy.h"

#include "AgentCore/Communication/ServiceProxyHandling.h"
#include "Basis/Network/DeviceModel.h"
#include "Basis/System/Logger.h"
#include "Widgetry/GuiUnits/Executable.h"
#include "Widgetry/GuiUnits/GuiPropertiesUnit.h"

namespace Zorv {
namespace Communication {

using GuiUnits::Executable;
using GuiUnits::GuiPropertiesUnit;
using Network::DeviceModelHelper;
using namespace Private;

namespace {

QString ModelText(Network::DEVICE_MODEL model)
{
    return EnumText(model, Network::DEVICE_MODEL_Mbn, &DeviceModelHelper::DEVICE_MODEL_ToString);
}

// Completions log their call name and fire their event without arguments.
void Complete(char const* call, char const* event)
{
    if (!BeginHandler(call))
        return;
    LOG_INFO("ServiceProxy::" << call << "()");
    Executable::ExecuteChildren(QString("App.Events.") + event);
}

} // namespace

void ServiceProxy::ProcessUpdateResult(Update::UPDATE_RESULT result)
{
    if (!BeginHandler("ProcessUpdateResult"))
        return;
    LOG_INFO("ServiceProxy::ProcessUpdateResult(result = "
             << EnumText(result, Update::UPDATE_RESULT_FirmwareExternalInstallFail, &Update::UPDATE_RESULT_ToString)
             << ")");
    Executable::ExecuteChildren("App.Update.Events.UpdateResultChanged", static_cast<int>(result));
}

void ServiceProxy::InstallUpdate(QString currentDirectory, QString updateCommand, bool tryInstallFromService)
{
    if (!BeginHandler("InstallUpdate"))
        return;
    LOG_INFO("ServiceProxy::InstallUpdate(currentDirectory = "
             << currentDirectory << ", updateCommand = " << updateCommand
             << ", tryInstallFromService = " << BoolText(tryInstallFromService) << ")");
    Executable::TryExecute("App.Update.Actions.InstallUpdate", currentDirectory, updateCommand, tryInstallFromService);
}

void ServiceProxy::SetDownloadUpdateProgress(int progress)
{
    if (!BeginHandler("SetDownloadUpdateProgress"))
        return;
    UpdateProperties()->SetProperty("DownloadUpdateProgress", progress);
}

void ServiceProxy::SetFirmwareUpdateProgress(int progress)
{
    if (!BeginHandler("SetFirmwareUpdateProgress"))
        return;
    UpdateProperties()->SetProperty("FirmwareUpdateProgress", progress);
}

void ServiceProxy::SetLastCheckUpdateAvailable(bool isUpdateAvailable, Update::UPDATE_TYPE type, System::DateTime time,
                                               QString oldVersion, QString newVersion,
                                               Network::DEVICE_MODEL deviceModel)
{
    if (!BeginHandler("SetLastCheckUpdateAvailable"))
        return;
    LOG_INFO("ServiceProxy::SetLastCheckUpdateAvailable(isUpdateAvailable = "
             << BoolText(isUpdateAvailable)
             << ", type = " << EnumText(type, Update::UPDATE_TYPE_Firmware, &Update::UPDATE_TYPE_ToString)
             << ", time = " << (time.IsMinValue() ? QString("none") : time.FormatIso(true))
             << ", oldVersion = " << oldVersion
             << ", newVersion = " << newVersion << ", deviceModel = " << ModelText(deviceModel) << ")");
    GuiPropertiesUnit& properties = *UpdateProperties();
    properties.SetProperty("UpdateType", type);
    properties.SetProperty("UpdateCheckTime", time);
    properties.SetProperty("UpdateOldVersion", oldVersion);
    properties.SetProperty("UpdateNewVersion", newVersion);
    // A model without an id leaves the stored one as it was.
    if (deviceModel >= 0 && deviceModel <= Network::DEVICE_MODEL_Mbn)
        properties.SetProperty("UpdateDeviceModel", DeviceModelHelper::GetDeviceModelId(deviceModel));
    else
        LOG_WARN("ServiceProxy: device model " << static_cast<int>(deviceModel) << " has no id");
    properties.SetProperty("LastCheckUpdateAvailable", isUpdateAvailable);
}

void ServiceProxy::StartExternalFirmwareUpdate(QString executable, QString arguments)
{
    if (!BeginHandler("StartExternalFirmwareUpdate"))
        return;
    LOG_INFO("ServiceProxy::StartExternalFirmwareUpdate(executable = " << executable << " , arguments = " << arguments
                                                                       << ")");
    Executable::TryExecute("App.Update.Actions.StartExternalFirmwareUpdate", executable, arguments);
}

void ServiceProxy::ProcessEnterDevicePasswordSucceeded()
{
    Complete("ProcessEnterDevicePasswordSucceeded", "EnterDevicePasswordSucceeded");
}

void ServiceProxy::ProcessEnterDevicePasswordFailed()
{
    Complete("ProcessEnterDevicePasswordFailed", "EnterDevicePasswordFailed");
}

void ServiceProxy::ProcessResetDevicePasswordSucceeded()
{
    Complete("ProcessResetDevicePasswordSucceeded", "ResetDevicePasswordSucceeded");
}

void ServiceProxy::ProcessResetDevicePasswordFailed()
{
    Complete("ProcessResetDevicePasswordFailed", "ResetDevicePasswordFailed");
}

void ServiceProxy::ProcessChangeDevicePasswordSucceeded()
{
    Complete("ProcessChangeDevicePasswordSucceeded", "ChangeDevicePasswordSucceeded");
}

void ServiceProxy::ProcessChangeDevicePasswordFailed()
{
    Complete("ProcessChangeDevicePasswordFailed", "ChangeDevicePasswordFailed");
}

void ServiceProxy::ProcessEnableDevicePasswordSucceeded()
{
    Complete("ProcessEnableDevicePasswordSucceeded", "EnableDevicePasswordSucceeded");
}

void ServiceProxy::ProcessEnableDevicePasswordFailed()
{
    Complete("ProcessEnableDevicePasswordFailed", "EnableDevicePasswordFailed");
}

void ServiceProxy::ProcessDisableDevicePasswordSucceeded()
{
    Complete("ProcessDisableDevicePasswordSucceeded", "DisableDevicePasswordSucceeded");
}

void ServiceProxy::ProcessDisableDevicePasswordFailed()
{
    Complete("ProcessDisableDevicePasswordFailed", "DisableDevicePasswordFailed");
}

void ServiceProxy::ProcessEnterDeviceCardUnlockCodeSucceeded()
{
    Complete("ProcessEnterDeviceCardUnlockCodeSucceeded", "EnterDeviceCardUnlockCodeSucceeded");
}

void ServiceProxy::ProcessEnterDeviceCardUnlockCodeFailed()
{
    Complete("ProcessEnterDeviceCardUnlockCodeFailed", "EnterDeviceCardUnlockCodeFailed");
}

void ServiceProxy::ProcessConnectionModePreferenceChangeSucceeded()
{
    Complete("ProcessConnectionModePreferenceChangeSucceeded", "SetConnectionModePreferenceSucceeded");
}

void ServiceProxy::ProcessConnectionModePreferenceChangeFailed()
{
    Complete("ProcessConnectionModePreferenceChangeFailed", "SetConnectionModePreferenceFailed");
}

} // namespace Communication
} // namespace Zorv
