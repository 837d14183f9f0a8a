// The SIM dialogs and the network-mode choice of the agents: each request is
// handed to the current main device on the service queue, and the device's
// completion is passed on to every agent after the record it refreshed.
#include "Service/MainService.h"
#include "Service/MainServiceQueue.h"

#include "Basis/Network/DeviceConnectionMode.h"
#include "Service/Communication/AgentProxy.h"

namespace Zorv {

using Communication::AgentProxy;
using MainServiceDetail::Wire;
using Network::DEVICE_KIND;

namespace {

// PINs, PUKs and unlock codes never reach the log, not even their length.
char const* const Masked = "***";

// A value from outside the enumeration is passed on; the device decides.
QString PreferenceText(Network::DEVICE_CONNECTION_MODE_PREFERENCE value)
{
    try
    {
        return Network::DeviceConnectionModeHelper::DEVICE_CONNECTION_MODE_PREFERENCE_ToString(value);
    }
    catch (int)
    {
        return QString::number(value);
    }
}

} // namespace

void MainService::EnterDevicePassword(QString password)
{
    Post(&MainService::Invoker_EnterDevicePassword, password);
}

void MainService::ResetDevicePassword(QString masterPassword, QString newPassword)
{
    Post(&MainService::Invoker_ResetDevicePassword, masterPassword, newPassword);
}

void MainService::ChangeDevicePassword(QString oldPassword, QString newPassword)
{
    Post(&MainService::Invoker_ChangeDevicePassword, oldPassword, newPassword);
}

void MainService::EnableDevicePassword(QString password)
{
    Post(&MainService::Invoker_EnableDevicePassword, password);
}

void MainService::DisableDevicePassword(QString password)
{
    Post(&MainService::Invoker_DisableDevicePassword, password);
}

void MainService::EnterDeviceCardUnlockCode(QString code)
{
    Post(&MainService::Invoker_EnterDeviceCardUnlockCode, code);
}

void MainService::SetConnectionModePreference(Network::DEVICE_CONNECTION_MODE_PREFERENCE value)
{
    Post(&MainService::Invoker_SetConnectionModePreference, value);
}

void MainService::Invoker_EnterDevicePassword(QString password)
{
    LOG_INFO("MainService::Invoker_EnterDevicePassword(password = " << Masked << ")");
    GetCurrentMainDevice()->EnterPassword(password);
}

void MainService::Invoker_ResetDevicePassword(QString masterPassword, QString newPassword)
{
    LOG_INFO("MainService::Invoker_ResetDevicePassword(masterPassword = " << Masked << ", newPassword = " << Masked
                                                                            << ")");
    GetCurrentMainDevice()->ResetPassword(masterPassword, newPassword);
}

void MainService::Invoker_ChangeDevicePassword(QString oldPassword, QString newPassword)
{
    LOG_INFO("MainService::Invoker_ChangeDevicePassword(oldPassword = " << Masked << ", newPassword = " << Masked
                                                                          << ")");
    GetCurrentMainDevice()->ChangePassword(oldPassword, newPassword);
}

void MainService::Invoker_EnableDevicePassword(QString password)
{
    LOG_INFO("MainService::Invoker_EnableDevicePassword(password = " << Masked << ")");
    GetCurrentMainDevice()->EnablePassword(password);
}

void MainService::Invoker_DisableDevicePassword(QString password)
{
    LOG_INFO("MainService::Invoker_DisableDevicePassword(password = " << Masked << ")");
    GetCurrentMainDevice()->DisablePassword(password);
}

void MainService::Invoker_EnterDeviceCardUnlockCode(QString code)
{
    LOG_INFO("MainService::Invoker_EnterDeviceCardUnlockCode(code = " << Masked << ")");
    GetCurrentMainDevice()->EnterCardUnlockCode(code);
}

void MainService::Invoker_SetConnectionModePreference(Network::DEVICE_CONNECTION_MODE_PREFERENCE value)
{
    LOG_INFO("MainService::Invoker_SetConnectionModePreference(value = " << PreferenceText(value) << ")");
    GetCurrentMainDevice()->SetConnectionModePreference(value);
}

// The completion may come from a device that is no longer the main one: the
// record is refreshed from the current one and the flag is passed on as it came.
void MainService::SendSimOutcome(bool success, bool connectionMode, char const* outcome)
{
    Network::Device* const device = GetCurrentMainDevice();
    Network::NetworkStatistics record;
    {
        System::CriticalSectionLock guard(lock_);
        if (connectionMode)
            device->UpdateNetworkStatisticsConnectionMode(mainStatistics);
        else
            device->UpdateNetworkStatisticsPasswordsTriesRemained(mainStatistics);
        record = mainStatistics;
    }
    AgentProxy::NotifyAll("SetNetworkStatisticsMain", Wire(record));
    AgentProxy::NotifyAll(QString(outcome) + (success ? "Succeeded" : "Failed"));
}

void MainService::Invoker_ProcessEnterPasswordCompleted(DEVICE_KIND, bool success)
{
    SendSimOutcome(success, false, "ProcessEnterDevicePassword");
}

void MainService::Invoker_ProcessResetPasswordCompleted(DEVICE_KIND, bool success)
{
    SendSimOutcome(success, false, "ProcessResetDevicePassword");
}

void MainService::Invoker_ProcessChangePasswordCompleted(DEVICE_KIND, bool success)
{
    SendSimOutcome(success, false, "ProcessChangeDevicePassword");
}

void MainService::Invoker_ProcessEnablePasswordCompleted(DEVICE_KIND, bool success)
{
    SendSimOutcome(success, false, "ProcessEnableDevicePassword");
}

void MainService::Invoker_ProcessDisablePasswordCompleted(DEVICE_KIND, bool success)
{
    SendSimOutcome(success, false, "ProcessDisableDevicePassword");
}

void MainService::Invoker_ProcessEnterCardUnlockCodeCompleted(DEVICE_KIND, bool success)
{
    SendSimOutcome(success, false, "ProcessEnterDeviceCardUnlockCode");
}

void MainService::Invoker_ProcessConnectionModePreferenceChangeCompleted(DEVICE_KIND, bool success)
{
    SendSimOutcome(success, true, "ProcessConnectionModePreferenceChange");
}

} // namespace Zorv
