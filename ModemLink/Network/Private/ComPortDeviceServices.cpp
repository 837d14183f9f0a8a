#include "ModemLink/Network/Private/ComPortDevice.h"

#include "Basis/System/Environment.h"
#include "Basis/System/IO/Path.h"
#include "Basis/System/Logger.h"
#include "ModemLink/Network/Private/Facilities/GsmUtils.h"

namespace Zorv {
namespace Network {
namespace Private {

using System::CriticalSectionLock;
using System::Environment;
using namespace Facilities;

namespace {

// The polls after a preference change treat the scan and the activation as this long past.
uint32_t const PreferenceScanAgeMilliseconds = 10000;
uint32_t const PreferenceActivationAgeMilliseconds = 20000;

double const TransmitPower = 44.0;

} // namespace

bool ComPortDevice::IsSimCodeAllowed(DEVICE_STATE required, char const* operation, void (Device::*completed)(bool))
{
    DEVICE_STATE const state = GetDeviceState();
    if (state == required)
        return true;
    if (DeviceStateHelper::IsDeviceInitialized(state))
        LOG_WARN(GetShortClassName() << ": " << operation << " called for a wrong device state");
    // A dialog waiting for the answer ends with the refusal.
    (this->*completed)(false);
    return false;
}

void ComPortDevice::EnterPassword(QString const& password)
{
    if (IsSimCodeAllowed(DEVICE_STATE_PasswordRequired, "EnterPassword", &Device::OnEnterPasswordCompleted))
        controller_->EnterPin(password);
}

void ComPortDevice::ResetPassword(QString const& unlockCode, QString const& newPassword)
{
    if (IsSimCodeAllowed(DEVICE_STATE_PasswordResetRequired, "ResetPassword", &Device::OnResetPasswordCompleted))
        controller_->ResetPin(unlockCode, newPassword);
}

void ComPortDevice::EnterCardUnlockCode(QString const& code)
{
    if (IsSimCodeAllowed(DEVICE_STATE_CardUnlockCodeRequired, "EnterCardUnlockCode",
                         &Device::OnEnterCardUnlockCodeCompleted))
        controller_->EnterCardUnlockCode(code);
}

void ComPortDevice::ChangePassword(QString const& oldPassword, QString const& newPassword)
{
    controller_->ChangePin(oldPassword, newPassword);
}

void ComPortDevice::EnablePassword(QString const& password)
{
    controller_->EnablePin(password);
}

void ComPortDevice::DisablePassword(QString const& password)
{
    controller_->DisablePin(password);
}

void ComPortDevice::SendRawUssd(QString const& text, QString const& chatId)
{
    if (controller_->GetModel() == AT_DEVICE_MODEL_Huawei)
        controller_->SendUssd(GsmUtils::Encode7Bit(text, 0), chatId);
    else
        controller_->SendUssd(text, chatId);
}

void ComPortDevice::CancelRawUssd(QString const& chatId)
{
    controller_->CancelUssd(chatId);
}

void ComPortDevice::SendRawSms(QString const& pdu, MessagePointer message)
{
    if (!message.isNull())
        controller_->SendSms(pdu, message->GetMessageId());
}

void ComPortDevice::DeleteMessageFromCache(MessagePointer message)
{
    if (!message.isNull() && message->GetDeviceId() == GetDeviceInfo().GetDeviceId())
        controller_->DeleteMessageFromCache(message);
}

void ComPortDevice::SetConnectionModePreference(DEVICE_CONNECTION_MODE_PREFERENCE preference)
{
    if (!DeviceStateHelper::IsDeviceInitialized(GetDeviceState()))
        return;
    controller_->SetConnectionModePreference(preference);
    uint32_t const now = Environment::GetTickCount();
    CriticalSectionLock guard(GetDeviceLock());
    scanStartTick_ = now - PreferenceScanAgeMilliseconds;
    activationTick_ = now - PreferenceActivationAgeMilliseconds;
}

void ComPortDevice::SetConnectionModePreferenceSettings(bool preferredModesAllowed, bool onlyModesAllowed)
{
    controller_->SetConnectionModePreferenceSettings(preferredModesAllowed, onlyModesAllowed);
}

bool ComPortDevice::StartNetworkListRetrieval()
{
    controller_->RetrieveNetworkList();
    return true;
}

bool ComPortDevice::StartNetworkSelection(unsigned int networkCode)
{
    controller_->SelectNetwork(networkCode);
    return true;
}

void ComPortDevice::SetAutoNetworkSelection()
{
    controller_->SetAutoNetworkSelection();
}

void ComPortDevice::UpdateNetworkProfile()
{
    LOG_INFO(GetShortClassName() << "::UpdateNetworkProfile()");
    ComPortDevice* self = this;
    Post(System::Delegate<void()>(self, &ComPortDevice::Invoker_InitializePdpContext));
}

QString ComPortDevice::ReadBaseStationId() const
{
    return QString::number(controller_->GetNetworkId()) + controller_->GetLac() + controller_->GetBsid();
}

void ComPortDevice::UpdateNetworkStatisticsSignal(NetworkStatistics& statistics)
{
    if (!DeviceStateHelper::IsDeviceInitialized(GetDeviceState()))
        return;
    int const rssi = controller_->GetRssi();
    statistics.UpdateSignal(ReadBaseStationId(), 0, controller_->GetSinr(), rssi,
                            CalculateSignalQualityPercentBySignalStrength(rssi), TransmitPower);
    statistics.UpdateReferenceSignalValues(controller_->GetRsrq(), controller_->GetRsrp());
}

void ComPortDevice::UpdateNetworkStatisticsConnectionMode(NetworkStatistics& statistics)
{
    if (!DeviceStateHelper::IsDeviceInitialized(GetDeviceState()))
        return;
    statistics.UpdateConnectionMode(controller_->GetConnectionMode(), controller_->GetConnectionModePreference(),
                                    controller_->GetRegistrationStatus());
}

void ComPortDevice::UpdateNetworkStatisticsPasswordProtectionMode(NetworkStatistics& statistics)
{
    if (!DeviceStateHelper::IsDeviceInitialized(GetDeviceState()))
        return;
    statistics.UpdatePasswordProtectionMode(controller_->GetPinEnabled());
}

void ComPortDevice::UpdateNetworkStatisticsPasswordsTriesRemained(NetworkStatistics& statistics)
{
    if (!DeviceStateHelper::IsDeviceInitialized(GetDeviceState()))
        return;
    statistics.UpdatePasswordsTriesRemained(controller_->GetCardUnlockTries(), controller_->GetPinTries(),
                                            controller_->GetPukTries());
}

void ComPortDevice::UpdateNetworkStatisticsNetworkName(NetworkStatistics& statistics)
{
    if (!DeviceStateHelper::IsDeviceInitialized(GetDeviceState()))
        return;
    statistics.UpdateNetworkInfo(controller_->GetNetworkName(), controller_->GetNetworkId());
    statistics.UpdateAutoNetworkSelection(controller_->IsAutoNetworkSelection());
}

QString ComPortDevice::GetFirmwareUpdateContentPath() const
{
    switch (GetDeviceInfo().deviceModel)
    {
    case DEVICE_MODEL_VelantaZjtMarlo:
        return System::IO::Path::Combine(GetContentDir(), "FirmwareUpdaterData.VelantaZjtMarlo");
    case DEVICE_MODEL_PexaZjtMarlo:
        return System::IO::Path::Combine(GetContentDir(), "FirmwareUpdaterData.PexaZjtMarlo");
    default:
        return QString();
    }
}

QRegExp ComPortDevice::GetFirmwareVersionPattern() const
{
    DEVICE_MODEL const model = GetDeviceInfo().deviceModel;
    if (model == DEVICE_MODEL_VelantaZjtMarlo || model == DEVICE_MODEL_PexaZjtMarlo)
        return QRegExp("^[A-Z][A-Z](\\d)\\.(\\d\\d).*", Qt::CaseInsensitive, QRegExp::RegExp);
    return Device::GetFirmwareVersionPattern();
}

} // namespace Private
} // namespace Network
} // namespace Zorv
