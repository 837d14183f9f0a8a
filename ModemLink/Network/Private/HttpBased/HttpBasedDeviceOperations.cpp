#include "ModemLink/Network/Private/HttpBased/HttpBasedDevice.h"

#include "Basis/Network/Messages/IncomingSmsMessages.h"
#include "Basis/Network/Messages/OutgoingSmsMessages.h"
#include "Basis/System/Logger.h"
#include "Basis/System/LoggerText.h"
#include "ModemLink/Network/Private/Facilities/GsmUtils.h"

namespace Zorv {
namespace Network {
namespace Private {

using namespace Facilities;
using System::CriticalSectionLock;

namespace {

// A network key packs the network id above the technology's low byte.
int const NetworkKeyTechnologyBits = 8;
unsigned int const NetworkKeyTechnologyMask = 0xFF;
// The modem's technology numbers that the list labels apart from 3G.
unsigned int const TechnologyGsm = 0;
unsigned int const TechnologyLte = 7;

QString NetworkLabel(NetworkInfo const& network)
{
    char const* const technology = network.radioTechnology == TechnologyGsm   ? "2G"
                                   : network.radioTechnology == TechnologyLte ? "LTE"
                                                                              : "3G";
    return QString("%0, %1").arg(network.name, technology);
}

} // namespace

// Connection, power and firmware: the request runs on the caller's thread.

void HttpBasedDevice::StartConnecting(QString const&)
{
    CommandControllerPointer const controller = GetCommandController();
    if (!controller.isNull() && !controller->TryStartConnecting(LongPollingTimeouts))
        LOG_INFO(GetShortClassName() << ": StartConnecting() failed");
}

bool HttpBasedDevice::StartDisconnecting()
{
    CommandControllerPointer const controller = GetCommandController();
    if (controller.isNull() || controller->TryStartDisconnecting(LongPollingTimeouts))
        return true;
    LOG_INFO(GetShortClassName() << ": StartDisconnecting() failed");
    return false;
}

bool HttpBasedDevice::TurnOn()
{
    return SwitchRadio(true);
}

bool HttpBasedDevice::TurnOff()
{
    return SwitchRadio(false);
}

bool HttpBasedDevice::SwitchRadio(bool on)
{
    if (!IsTurnOffSupported())
        return false;
    CommandControllerPointer const controller = GetCommandController();
    if (controller.isNull())
        return false;
    if (on ? controller->TryTurnOn(LongPollingTimeouts) : controller->TryTurnOff(LongPollingTimeouts))
        return true;
    LOG_INFO(GetShortClassName() << (on ? ": TurnOn() failed" : ": TurnOff() failed"));
    // The state stays as it was: it is told again, so that the caller's view follows.
    OnDeviceStateChanged(GetDeviceState());
    return false;
}

void HttpBasedDevice::StartFirmwareUpdate()
{
    CommandControllerPointer controller;
    {
        CriticalSectionLock guard(GetDeviceLock());
        downloadProgress_ = 0;
        installProgress_ = 0;
        controller = commandController_;
    }
    if (!controller.isNull() && controller->TryStartFirmwareUpdate(FirmwareUpdatePollingTimeouts))
    {
        CriticalSectionLock guard(GetDeviceLock());
        updateState_ = UPDATE_STATE_Downloading;
        return;
    }
    LOG_INFO(GetShortClassName() << ": StartFirmwareUpdate() failed");
    OnFirmwareUpdateCompleted(FIRMWARE_UPDATE_RESULT_DownloadFail);
}

// Requests posted to the device's queue; each ends with its completion event.

void HttpBasedDevice::SetConnectionModePreference(DEVICE_CONNECTION_MODE_PREFERENCE preference)
{
    HttpBasedDevice* self = this;
    Post(System::Delegate<void()>([self, preference] { self->Invoker_SetConnectionModePreference(preference); }));
}

void HttpBasedDevice::Invoker_SetConnectionModePreference(DEVICE_CONNECTION_MODE_PREFERENCE preference)
{
    RunCodeOperation(
        [preference](CommandController& controller) {
            return controller.TrySetConnectionModePreference(LongPollingTimeouts, preference);
        },
        ": SetConnectionModePreference() failed", &Device::OnConnectionModePreferenceChangeCompleted);
}

void HttpBasedDevice::RunCodeOperation(CodeOperation const& operation, char const* failureText,
                                       void (Device::*completed)(bool))
{
    CommandControllerPointer const controller = GetCommandController();
    if (controller.isNull())
    {
        (this->*completed)(false);
        return;
    }
    bool const succeeded = operation(*controller);
    // The state the command leads to is shown before its outcome.
    Invoker_PollingTimerRoutine();
    if (!succeeded)
        LOG_ERROR(GetShortClassName() << failureText);
    (this->*completed)(succeeded);
}

void HttpBasedDevice::EnterPassword(QString const& password)
{
    HttpBasedDevice* self = this;
    Post(System::Delegate<void()>([self, password] { self->Invoker_EnterPassword(password); }));
}

void HttpBasedDevice::Invoker_EnterPassword(QString const& password)
{
    RunCodeOperation(
        [password](CommandController& controller) { return controller.TryEnterPassword(LongPollingTimeouts, password); },
        ": EnterPassword() failed", &Device::OnEnterPasswordCompleted);
}

void HttpBasedDevice::ResetPassword(QString const& unlockCode, QString const& newPassword)
{
    HttpBasedDevice* self = this;
    Post(System::Delegate<void()>(
        [self, unlockCode, newPassword] { self->Invoker_ResetPassword(unlockCode, newPassword); }));
}

void HttpBasedDevice::Invoker_ResetPassword(QString const& unlockCode, QString const& newPassword)
{
    RunCodeOperation(
        [unlockCode, newPassword](CommandController& controller) {
            return controller.TryResetPassword(LongPollingTimeouts, unlockCode, newPassword);
        },
        ": ResetPassword() failed", &Device::OnResetPasswordCompleted);
}

void HttpBasedDevice::ChangePassword(QString const& oldPassword, QString const& newPassword)
{
    HttpBasedDevice* self = this;
    Post(System::Delegate<void()>(
        [self, oldPassword, newPassword] { self->Invoker_ChangePassword(oldPassword, newPassword); }));
}

void HttpBasedDevice::Invoker_ChangePassword(QString const& oldPassword, QString const& newPassword)
{
    RunCodeOperation(
        [oldPassword, newPassword](CommandController& controller) {
            return controller.TryChangePassword(LongPollingTimeouts, oldPassword, newPassword);
        },
        ": ChangePassword() failed", &Device::OnChangePasswordCompleted);
}

void HttpBasedDevice::EnablePassword(QString const& password)
{
    HttpBasedDevice* self = this;
    Post(System::Delegate<void()>([self, password] { self->Invoker_EnablePassword(password); }));
}

void HttpBasedDevice::Invoker_EnablePassword(QString const& password)
{
    RunCodeOperation(
        [password](CommandController& controller) {
            return controller.TryEnablePassword(LongPollingTimeouts, password);
        },
        ": EnablePassword() failed", &Device::OnEnablePasswordCompleted);
}

void HttpBasedDevice::DisablePassword(QString const& password)
{
    HttpBasedDevice* self = this;
    Post(System::Delegate<void()>([self, password] { self->Invoker_DisablePassword(password); }));
}

void HttpBasedDevice::Invoker_DisablePassword(QString const& password)
{
    RunCodeOperation(
        [password](CommandController& controller) {
            return controller.TryDisablePassword(LongPollingTimeouts, password);
        },
        ": DisablePassword() failed", &Device::OnDisablePasswordCompleted);
}

void HttpBasedDevice::EnterCardUnlockCode(QString const& code)
{
    HttpBasedDevice* self = this;
    Post(System::Delegate<void()>([self, code] { self->Invoker_EnterCardUnlockCode(code); }));
}

void HttpBasedDevice::Invoker_EnterCardUnlockCode(QString const&)
{
    // No web API of these devices takes a card unlock code.
    OnEnterCardUnlockCodeCompleted(false);
}

// SMS

void HttpBasedDevice::SendMessage(MessagePointer message)
{
    if (message.isNull())
        return;
    MESSAGE_KIND const kind = message->GetKind();
    if (!DeviceStateHelper::IsDeviceInitialized(GetDeviceState()))
    {
        // Nobody waits for the outcome of a cancel.
        if (kind != MESSAGE_KIND_CancelUssd)
            OnMessageSendingFailed(message->GetMessageId(), MESSAGE_SENDING_ERROR_NotSent);
        return;
    }
    LOG_INFO(GetShortClassName() << "::SendMessage(kind = " << MESSAGE_KIND_ToString(kind)
                                 << ", messageId = " << System::CutForLog(message->GetMessageId()) << ")");
    switch (kind)
    {
    case MESSAGE_KIND_OutgoingSms:
    {
        QSharedPointer<Messages::OutgoingSmsMessage> const sms(new Messages::OutgoingSmsMessage);
        sms->SetMessageId(message->GetMessageId());
        sms->SetAddress(message->GetAddress());
        sms->SetContent(message->GetContent());
        sms->SetStatusReportRequired(message->GetProperty<bool>(QStringLiteral("isStatusReportRequired")));
        sms->SetTimeStamp(System::DateTime::Now());
        sms->SetDeviceId(GetDeviceInfo().GetDeviceId());
        sms->SetSendingStatus(MESSAGE_SENDING_STATUS_Sending);
        OnMessageSendingStarted(sms->Clone());
        HttpBasedDevice* self = this;
        Post(System::Delegate<void()>([self, sms] { self->Invoker_SendSms(sms); }));
        return;
    }
    case MESSAGE_KIND_OutgoingUssd:
    case MESSAGE_KIND_CancelUssd:
        LOG_ERROR(GetShortClassName() << ": USSD is unsupported by this device");
        OnMessageSendingFailed(message->GetMessageId(), MESSAGE_SENDING_ERROR_NotSent);
        return;
    default:
        LOG_ERROR(GetShortClassName() << ": Unsupported message kind");
        return;
    }
}

void HttpBasedDevice::Invoker_SendSms(QSharedPointer<Messages::OutgoingSmsMessage> const& sms)
{
    CommandControllerPointer const controller = GetCommandController();
    sms->SetAddress(GsmUtils::NormalizePhoneNumber(sms->GetAddress()));
    if (controller.isNull())
    {
        OnMessageSendingFailed(sms->GetMessageId(), MESSAGE_SENDING_ERROR_NotSent);
        return;
    }
    if (controller->TrySendSms(LongPollingTimeouts, sms))
    {
        OnMessageSendingSucceeded(sms->GetMessageId(), 0);
        return;
    }
    LOG_ERROR(GetShortClassName() << ": SendSms() failed");
    OnMessageSendingFailed(sms->GetMessageId(), MESSAGE_SENDING_ERROR_NotSent);
}

void HttpBasedDevice::Invoker_FetchUnreadSmses()
{
    CommandControllerPointer const controller = GetCommandController();
    if (controller.isNull())
        return;
    QList<QSharedPointer<Messages::IncomingSimpleSmsMessage>> messages;
    // Even a read that failed on a later page has marked the listed ones read
    // on the modem: they are raised, or they would be lost.
    controller->TryReadSmses(LongPollingTimeouts, messages);
    for (QSharedPointer<Messages::IncomingSimpleSmsMessage> const& message : messages)
        OnMessageReceived(message);
}

// Network list and selection

bool HttpBasedDevice::StartNetworkListRetrieval()
{
    Post(System::Delegate<void()>(this, &HttpBasedDevice::Invoker_RetrieveNetworkList));
    return true;
}

void HttpBasedDevice::Invoker_RetrieveNetworkList()
{
    CommandControllerPointer const controller = GetCommandController();
    QList<NetworkInfo> networks;
    NetworkMap list;
    if (!controller.isNull() && controller->TryRetrieveNetworkList(NetworkSelectionPollingTimeouts, networks))
    {
        for (NetworkInfo const& network : networks)
        {
            unsigned int const key = (network.networkCode << NetworkKeyTechnologyBits) |
                                     (network.radioTechnology & NetworkKeyTechnologyMask);
            list.insert(key, NetworkLabel(network));
        }
    }
    OnNetworkListRetrievalCompleted(!list.isEmpty(), list);
}

bool HttpBasedDevice::StartNetworkSelection(unsigned int networkCode)
{
    unsigned int const technology = networkCode & NetworkKeyTechnologyMask;
    unsigned int const networkId = networkCode >> NetworkKeyTechnologyBits;
    LOG_INFO(GetShortClassName() << ": rat = " << technology << ", id = " << networkId);
    HttpBasedDevice* self = this;
    Post(System::Delegate<void()>([self, networkId, technology] { self->Invoker_SelectNetwork(networkId, technology); }));
    return true;
}

void HttpBasedDevice::Invoker_SelectNetwork(unsigned int networkId, unsigned int technology)
{
    CommandControllerPointer const controller = GetCommandController();
    OnNetworkSelectionCompleted(!controller.isNull() &&
                                controller->TrySelectNetwork(NetworkSelectionPollingTimeouts, networkId, technology));
}

void HttpBasedDevice::SetAutoNetworkSelection()
{
    Post(System::Delegate<void()>(this, &HttpBasedDevice::Invoker_SetAutoNetworkSelection));
}

void HttpBasedDevice::Invoker_SetAutoNetworkSelection()
{
    CommandControllerPointer const controller = GetCommandController();
    if (!controller.isNull())
        controller->TrySetAutoNetworkSelection(NetworkSelectionPollingTimeouts);
}

} // namespace Private
} // namespace Network
} // namespace Zorv
