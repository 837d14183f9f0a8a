#include "ModemLink/Network/Private/ComPortDevice.h"

#include "Basis/System/Logger.h"
#include "Basis/System/LoggerText.h"
#include "Basis/System/SingleThreadSynchronizeInvoke.h"
#include "ModemLink/Network/Private/Facilities/GsmUtils.h"

namespace Zorv {
namespace Network {
namespace Private {

using namespace Facilities;

namespace {

// The controller's worker never waits for the device's: whatever needs the
// device state is posted.
template <typename... A, typename H>
void Bind(bool subscribe, System::Event<void(A...)>& event, ComPortDevice* device, H handler)
{
    System::Delegate<void(A...)> const delegate(device, handler);
    if (subscribe)
        event.Add(delegate);
    else
        event.Remove(delegate);
}

Messages::USSD_STATUS ToUssdStatus(AT_USSD_STATUS status)
{
    if (status < AT_USSD_STATUS_NoFurtherActionRequired || status > AT_USSD_STATUS_NetworkTimeout)
        return Messages::USSD_STATUS_Other;
    return static_cast<Messages::USSD_STATUS>(status);
}

// The Huawei family packs USSD text of scheme 15 as GSM 7-bit hex both ways.
int const PackedUssdScheme = 15;

} // namespace

void ComPortDevice::SubscribeController(bool subscribe)
{
    AtCommandController& c = *controller_;
    ComPortDevice* d = this;
    Bind(subscribe, c.AtOperationStateChanged, d, &ComPortDevice::AtCommandController_AtOperationStateChanged);
    Bind(subscribe, c.SmsReceived, d, &ComPortDevice::AtCommandController_SmsReceived);
    Bind(subscribe, c.CbsReceived, d, &ComPortDevice::AtCommandController_CbsReceived);
    Bind(subscribe, c.UssdReceived, d, &ComPortDevice::AtCommandController_UssdReceived);
    Bind(subscribe, c.UssdCanceled, d, &ComPortDevice::AtCommandController_UssdCanceled);
    Bind(subscribe, c.UssdSendingFailed, d, &ComPortDevice::AtCommandController_UssdSendingFailed);
    Bind(subscribe, c.SmsSendingSucceeded, d, &ComPortDevice::AtCommandController_SmsSendingSucceeded);
    Bind(subscribe, c.SmsSendingFailed, d, &ComPortDevice::AtCommandController_SmsSendingFailed);
    Bind(subscribe, c.EnterPinCompleted, d, &ComPortDevice::AtCommandController_EnterPinCompleted);
    Bind(subscribe, c.ResetPinCompleted, d, &ComPortDevice::AtCommandController_ResetPinCompleted);
    Bind(subscribe, c.ChangePinCompleted, d, &ComPortDevice::AtCommandController_ChangePinCompleted);
    Bind(subscribe, c.EnablePinCompleted, d, &ComPortDevice::AtCommandController_EnablePinCompleted);
    Bind(subscribe, c.DisablePinCompleted, d, &ComPortDevice::AtCommandController_DisablePinCompleted);
    Bind(subscribe, c.EnterCardUnlockCodeCompleted, d,
         &ComPortDevice::AtCommandController_EnterCardUnlockCodeCompleted);
    Bind(subscribe, c.ConnectionModePreferenceChangeCompleted, d,
         &ComPortDevice::AtCommandController_ConnectionModePreferenceChangeCompleted);
    Bind(subscribe, c.PortReadFailed, d, &ComPortDevice::AtCommandController_PortReadFailed);
    Bind(subscribe, c.PortWriteFailed, d, &ComPortDevice::AtCommandController_PortWriteFailed);
    Bind(subscribe, c.NetworkSelectionCompleted, d, &ComPortDevice::AtCommandController_NetworkSelectionCompleted);
    Bind(subscribe, c.NetworkListRetrievalCompleted, d,
         &ComPortDevice::AtCommandController_NetworkListRetrievalCompleted);
    Bind(subscribe, c.DeviceSmsCacheInitialized, d, &ComPortDevice::AtCommandController_DeviceSmsCacheInitialized);
    Bind(subscribe, c.MessageDeletedFromCache, d, &ComPortDevice::AtCommandController_MessageDeletedFromCache);
}

void ComPortDevice::Post(System::Delegate<void()> const& work)
{
    auto const& queue = GetWorkerQueue();
    if (!queue.isNull())
        queue->InvokeNowOrAsync(work);
}

void ComPortDevice::LogSucceeded(char const* handler, bool isSucceeded) const
{
    LOG_INFO(GetShortClassName() << "::" << handler << "(isSucceeded = " << isSucceeded << ")");
}

void ComPortDevice::AtCommandController_AtOperationStateChanged()
{
    ComPortDevice* self = this;
    Post(System::Delegate<void()>(self, &ComPortDevice::Invoker_InitializeDeviceStep2));
}

void ComPortDevice::AtCommandController_SmsReceived(QString pdu)
{
    ComPortDevice* self = this;
    Post(System::Delegate<void()>([self, pdu] { self->Invoker_SmsReceived(pdu); }));
}

void ComPortDevice::Invoker_SmsReceived(QString const& pdu)
{
    if (GetDeviceState() == DEVICE_STATE_Absent)
        return;
    OnRawSmsReceived(pdu);
}

void ComPortDevice::AtCommandController_CbsReceived(QString page)
{
    LOG_INFO(GetShortClassName() << ": CBS content: " << GsmUtils::DecodeCbs(page));
}

void ComPortDevice::AtCommandController_UssdReceived(QString content, AT_USSD_STATUS status, int dcs,
                                                     QString chatId)
{
    Messages::USSD_STATUS const ussdStatus = ToUssdStatus(status);
    QString const text = dcs == PackedUssdScheme && controller_->GetModel() == AT_DEVICE_MODEL_Huawei
                             ? GsmUtils::Decode7Bit(content, 0)
                             : GsmUtils::DecodeUssd(content, dcs);
    ComPortDevice* self = this;
    Post(System::Delegate<void()>(
        [self, text, ussdStatus, chatId] { self->Invoker_RawUssdReceived(text, ussdStatus, chatId); }));
    // While a dialogue is open only its own chat may send.
    if (ussdStatus == Messages::USSD_STATUS_ActionRequired)
        controller_->RestrictUssdToChatId(chatId);
    else
        controller_->UnrestrictUssd();
}

void ComPortDevice::Invoker_RawUssdReceived(QString const& text, Messages::USSD_STATUS status, QString const& chatId)
{
    OnRawUssdReceived(text, status, chatId);
}

void ComPortDevice::AtCommandController_UssdCanceled(QString chatId)
{
    controller_->UnrestrictUssd();
    OnRawUssdCanceled(chatId);
}

void ComPortDevice::AtCommandController_UssdSendingFailed(QString chatId, int errorCode)
{
    LOG_INFO(GetShortClassName() << "::AtCommandController_UssdSendingFailed(chatId = " << System::CutForLog(chatId)
                                 << ", errorCode = " << errorCode << ")");
    OnMessageSendingFailed(chatId, errorCode);
}

void ComPortDevice::AtCommandController_SmsSendingSucceeded(QString messageId, int messageNumber)
{
    LOG_INFO(GetShortClassName() << "::AtCommandController_SmsSendingSucceeded(messageId = "
                                 << System::CutForLog(messageId) << ", messageNumber = " << messageNumber << ")");
    OnMessageSendingSucceeded(messageId, messageNumber);
}

void ComPortDevice::AtCommandController_SmsSendingFailed(QString messageId, int errorCode)
{
    LOG_INFO(GetShortClassName() << "::AtCommandController_SmsSendingFailed(messageId = "
                                 << System::CutForLog(messageId) << ", errorCode = " << errorCode << ")");
    OnMessageSendingFailed(messageId, errorCode);
}

void ComPortDevice::AtCommandController_EnterPinCompleted(bool isSucceeded)
{
    LogSucceeded("AtCommandController_EnterPinCompleted", isSucceeded);
    OnEnterPasswordCompleted(isSucceeded);
}

void ComPortDevice::AtCommandController_ResetPinCompleted(bool isSucceeded)
{
    LogSucceeded("AtCommandController_ResetPinCompleted", isSucceeded);
    OnResetPasswordCompleted(isSucceeded);
}

void ComPortDevice::AtCommandController_ChangePinCompleted(bool isSucceeded)
{
    LogSucceeded("AtCommandController_ChangePinCompleted", isSucceeded);
    OnChangePasswordCompleted(isSucceeded);
}

void ComPortDevice::AtCommandController_EnablePinCompleted(bool isSucceeded)
{
    LogSucceeded("AtCommandController_EnablePinCompleted", isSucceeded);
    OnEnablePasswordCompleted(isSucceeded);
}

void ComPortDevice::AtCommandController_DisablePinCompleted(bool isSucceeded)
{
    LogSucceeded("AtCommandController_DisablePinCompleted", isSucceeded);
    OnDisablePasswordCompleted(isSucceeded);
}

void ComPortDevice::AtCommandController_EnterCardUnlockCodeCompleted(bool isSucceeded)
{
    LogSucceeded("AtCommandController_EnterCardUnlockCodeCompleted", isSucceeded);
    OnEnterCardUnlockCodeCompleted(isSucceeded);
}

void ComPortDevice::AtCommandController_ConnectionModePreferenceChangeCompleted(bool isSucceeded)
{
    LogSucceeded("AtCommandController_ConnectionModePreferenceChangeCompleted", isSucceeded);
    OnConnectionModePreferenceChangeCompleted(isSucceeded);
}

void ComPortDevice::AtCommandController_PortReadFailed()
{
    LOG_INFO(GetShortClassName() << "::AtCommandController_PortReadFailed()");
    ComPortDevice* self = this;
    Post(System::Delegate<void()>(self, &ComPortDevice::Invoker_PortReadFailed));
}

void ComPortDevice::Invoker_PortReadFailed()
{
    LOG_INFO(GetShortClassName() << "::Invoker_PortReadFailed()");
    TryClose();
}

void ComPortDevice::AtCommandController_PortWriteFailed()
{
    LOG_INFO(GetShortClassName() << "::AtCommandController_PortWriteFailed()");
    ComPortDevice* self = this;
    Post(System::Delegate<void()>(self, &ComPortDevice::Invoker_PortWriteFailed));
}

void ComPortDevice::Invoker_PortWriteFailed()
{
    LOG_INFO(GetShortClassName() << "::Invoker_PortWriteFailed()");
    TryClose();
}

void ComPortDevice::AtCommandController_NetworkSelectionCompleted(bool isSucceeded)
{
    OnNetworkSelectionCompleted(isSucceeded);
}

void ComPortDevice::AtCommandController_NetworkListRetrievalCompleted(bool isSucceeded,
                                                                      QMap<unsigned int, QString> networks)
{
    OnNetworkListRetrievalCompleted(isSucceeded, networks);
}

void ComPortDevice::AtCommandController_DeviceSmsCacheInitialized(QStringList pdus)
{
    ComPortDevice* self = this;
    Post(System::Delegate<void()>([self, pdus] { self->Invoker_DeviceSmsCacheInitialized(pdus); }));
}

void ComPortDevice::Invoker_DeviceSmsCacheInitialized(QStringList const& pdus)
{
    if (GetDeviceState() == DEVICE_STATE_Absent)
        return;
    LOG_INFO(GetShortClassName() << "::Invoker_DeviceSmsCacheInitialized(pdu count = " << pdus.size() << ")");
    MessageList messages;
    for (QString const& pdu : pdus)
    {
        MessagePointer message;
        try
        {
            message = GsmUtils::DecodeSms(pdu);
        }
        catch (int)
        {
            // A reserved message type: that PDU is left out, the others still count.
            LOG_WARN(GetShortClassName() << ": A cached SMS of a reserved type is left out");
            continue;
        }
        if (message.isNull())
            continue;
        message->SetDeviceId(GetDeviceInfo().GetDeviceId());
        messages.append(message);
    }
    OnDeviceMessageCacheInitialized(messages);
}

void ComPortDevice::AtCommandController_MessageDeletedFromCache(MessagePointer message)
{
    OnMessageDeletedFromCache(message);
}

} // namespace Private
} // namespace Network
} // namespace Zorv
