#include "ModemLink/Network/Device.h"
#include "ModemLink/Network/DeviceManager.h"

#include "Basis/System/Logger.h"

namespace Zorv {
namespace Network {

bool Device::TryRaiseOnScanningSucceeded(QString const& networkName, QString const& baseStationId, int signalQuality,
                                         int signalStrength, double referenceSignalQuality,
                                         int referenceSignalStrength, int signalQualityPercent)
{
    if (IsThresholdLimitationSupported())
    {
        SignalThresholds const thresholds = owner_->GetSignalThresholds(GetDeviceInfo().deviceModel);
        if (thresholds.SignalQualityThreshold > signalQuality || thresholds.SignalStrengthThreshold > signalStrength)
        {
            LOG_INFO(GetShortClassName()
                     << ": Failing network search due to Signal Quality/Strength is below the threshold");
            return false;
        }
    }
    Raise(ScanningSucceeded, networkName, baseStationId, signalQuality, signalStrength,
          referenceSignalQuality, referenceSignalStrength, signalQualityPercent);
    return true;
}

void Device::OnDeviceStateChanged(DEVICE_STATE state)
{
    Raise(DeviceStateChanged, state);
}

void Device::OnScanningFailed()
{
    Raise(ScanningFailed);
}

void Device::OnConnectionFailed(QString const& phase)
{
    Raise(ConnectionFailed, phase);
}

void Device::OnIpAddressChanged(QString ipAddress)
{
    Raise(IpAddressChanged, ipAddress);
}

void Device::OnFirmwareUpdateDetected()
{
    Raise(FirmwareUpdateDetected);
}

void Device::OnFirmwareUpdateDownloading(int percents)
{
    Raise(FirmwareUpdateDownloading, percents);
}

void Device::OnFirmwareUpdateInstalling(int percents)
{
    Raise(FirmwareUpdateInstalling, percents);
}

void Device::OnFirmwareUpdateCompleted(FIRMWARE_UPDATE_RESULT result)
{
    Raise(FirmwareUpdateCompleted, result);
}

void Device::OnBatteryStatusChanged(bool isDischarging, int batteryLevel)
{
    Raise(BatteryStatusChanged, isDischarging, batteryLevel);
}

void Device::OnMessageReceived(MessagePointer message)
{
    Raise(MessageReceived, message);
}

void Device::OnMessageSendingStarted(MessagePointer message)
{
    Raise(MessageSendingStarted, message);
}

void Device::OnMessageSendingSucceeded(QString const& messageId, int messageNumber)
{
    Raise(MessageSendingSucceeded, messageId, messageNumber);
}

void Device::OnMessageSendingFailed(QString const& messageId, int errorCode)
{
    Raise(MessageSendingFailed, messageId, errorCode);
}

void Device::OnEnterPasswordCompleted(bool success)
{
    Raise(EnterPasswordCompleted, success);
}

void Device::OnResetPasswordCompleted(bool success)
{
    Raise(ResetPasswordCompleted, success);
}

void Device::OnChangePasswordCompleted(bool success)
{
    Raise(ChangePasswordCompleted, success);
}

void Device::OnEnablePasswordCompleted(bool success)
{
    Raise(EnablePasswordCompleted, success);
}

void Device::OnDisablePasswordCompleted(bool success)
{
    Raise(DisablePasswordCompleted, success);
}

void Device::OnEnterCardUnlockCodeCompleted(bool success)
{
    Raise(EnterCardUnlockCodeCompleted, success);
}

void Device::OnConnectionModePreferenceChangeCompleted(bool success)
{
    Raise(ConnectionModePreferenceChangeCompleted, success);
}

void Device::OnDeviceInfoChanged()
{
    Raise(DeviceInfoChanged);
}

void Device::OnNetworkSelectionCompleted(bool success)
{
    Raise(NetworkSelectionCompleted, success);
}

void Device::OnNetworkListRetrievalCompleted(bool success, NetworkMap const& networks)
{
    Raise(NetworkListRetrievalCompleted, success, networks);
}

void Device::OnDeviceMessageCacheInitialized(MessageList messages)
{
    Raise(DeviceMessageCacheInitialized, messages);
}

void Device::OnMessageDeletedFromCache(MessagePointer message)
{
    Raise(MessageDeletedFromCache, message);
}

} // namespace Network
} // namespace Zorv
