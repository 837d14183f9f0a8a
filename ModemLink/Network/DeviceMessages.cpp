#include "ModemLink/Network/Device.h"

#include "Basis/Network/Messages/OutgoingSmsMessages.h"
#include "Basis/Network/Messages/UssdMessages.h"
#include "Basis/System/Logger.h"
#include "Basis/System/LoggerText.h"
#include "ModemLink/Network/Private/Facilities/GsmUtils.h"

namespace Zorv {
namespace Network {

using Messages::CancelUssdMessage;
using Messages::IncomingUssdMessage;
using Messages::OutgoingPartialSmsMessage;
using Messages::OutgoingSmsMessage;
using Messages::OutgoingUssdMessage;
using Private::Facilities::GsmUtils;

namespace {

QString const ChatIdKey("chatId");
QString const StatusReportKey("isStatusReportRequired");

} // namespace

// A message that will not reach a raw send is failed at once, so that no
// sender waits for it forever.
void Device::RaiseSendingFailed(QString const& messageId)
{
    OnMessageSendingFailed(messageId, MESSAGE_SENDING_ERROR_NotSent);
}

// A USSD request fails under its chat id, as the raw send reports it: the chat
// is what waits for the reply.
void Device::RaiseSendingFailed(MessagePointer const& message)
{
    QString const chatId = message->GetProperty<QString>(ChatIdKey);
    bool const underChat = message->GetKind() == MESSAGE_KIND_OutgoingUssd && !chatId.isEmpty();
    RaiseSendingFailed(underChat ? chatId : message->GetMessageId());
}

void Device::SendMessage(MessagePointer message)
{
    if (message.isNull())
        return;
    MESSAGE_KIND const kind = message->GetKind();
    // A cancel is no message of its own: nobody waits for its outcome.
    bool const isCancel = kind == MESSAGE_KIND_CancelUssd;
    if (!Is3gppFeaturesSupported())
    {
        LOG_ERROR(GetShortClassName() << "::SendMessage" << " called for the device that does not support it");
        if (!isCancel)
            RaiseSendingFailed(message);
        return;
    }
    if (!DeviceStateHelper::IsDeviceInitialized(GetDeviceState()))
    {
        if (!isCancel)
            RaiseSendingFailed(message);
        return;
    }
    LOG_INFO(GetShortClassName() << "::SendMessage" << "(" << "kind = " << MESSAGE_KIND_ToString(kind)
                                 << ", messageId = " << System::CutForLog(message->GetMessageId()) << ")");
    switch (kind)
    {
    case MESSAGE_KIND_OutgoingSms:
        SendSms(message);
        return;
    case MESSAGE_KIND_OutgoingUssd:
        SendUssd(message);
        return;
    case MESSAGE_KIND_CancelUssd:
        CancelRawUssd(message->GetProperty<QString>(ChatIdKey));
        return;
    default:
        LOG_ERROR(GetShortClassName() << ": Unsupported message kind");
        RaiseSendingFailed(message->GetMessageId());
        return;
    }
}

void Device::SendSms(MessagePointer const& message)
{
    QSharedPointer<OutgoingSmsMessage> copy(new OutgoingSmsMessage);
    copy->SetMessageId(message->GetMessageId());
    copy->SetAddress(message->GetAddress());
    copy->SetContent(message->GetContent());
    copy->SetStatusReportRequired(message->GetProperty<bool>(StatusReportKey));
    copy->SetMessageReference(GsmUtils::GenerateMessageReference());
    copy->SetTimeStamp(System::DateTime::Now());
    copy->SetDeviceId(GetDeviceId());
    copy->SetSendingStatus(MESSAGE_SENDING_STATUS_Sending);
    QStringList const pdus = GsmUtils::EncodeSms(copy);
    copy->SetPartsCount(static_cast<unsigned char>(pdus.size()));
    OnMessageSendingStarted(copy->Clone());
    if (pdus.isEmpty())
    {
        // The codec could not encode the text (too long): nothing to send.
        RaiseSendingFailed(copy->GetMessageId());
        return;
    }
    if (pdus.size() == 1)
    {
        SendRawSms(pdus.first(), copy);
        return;
    }
    for (QString const& pdu : pdus)
    {
        QSharedPointer<OutgoingPartialSmsMessage> part(new OutgoingPartialSmsMessage);
        part->SetParentMessageId(copy->GetMessageId());
        part->SetAddress(copy->GetAddress());
        part->SetStatusReportRequired(copy->IsStatusReportRequired());
        part->SetMessageReference(copy->GetMessageReference());
        part->SetTimeStamp(System::DateTime::Now());
        part->SetDeviceId(GetDeviceId());
        part->SetSendingStatus(MESSAGE_SENDING_STATUS_Sending);
        OnMessageSendingStarted(part->Clone());
        SendRawSms(pdu, part);
    }
}

void Device::SendUssd(MessagePointer const& message)
{
    QSharedPointer<OutgoingUssdMessage> copy(new OutgoingUssdMessage);
    copy->SetMessageId(message->GetMessageId());
    copy->SetContent(message->GetContent());
    copy->SetTimeStamp(System::DateTime::Now());
    copy->SetDeviceId(GetDeviceId());
    copy->SetSendingStatus(MESSAGE_SENDING_STATUS_Sending);
    copy->SetLabel(message->GetLabel());
    copy->SetChatId(message->GetProperty<QString>(ChatIdKey));
    OnMessageSendingStarted(copy->Clone());
    SendRawUssd(copy->GetContent(), copy->GetChatId());
}

void Device::DeleteMessageFromCache(MessagePointer message)
{
    if (!Is3gppFeaturesSupported())
    {
        LOG_ERROR(GetShortClassName() << "::DeleteMessageFromCache"
                                      << " called for the device that does not support it");
        return;
    }
    if (!message.isNull() && GetDeviceId() == message->GetDeviceId())
        OnMessageDeletedFromCache(message);
}

void Device::SendRawUssd(QString const&, QString const& chatId)
{
    LOG_ERROR(GetShortClassName() << "::SendRawUssd" << " is not implemented");
    // A failed USSD request is reported under its chat id, as the modems do.
    RaiseSendingFailed(chatId);
}

void Device::CancelRawUssd(QString const&)
{
    LOG_ERROR(GetShortClassName() << "::CancelRawUssd" << " is not implemented");
}

void Device::SendRawSms(QString const&, MessagePointer message)
{
    LOG_ERROR(GetShortClassName() << "::SendRawSms" << " is not implemented");
    if (!message.isNull())
        RaiseSendingFailed(message->GetMessageId());
}

void Device::OnRawUssdReceived(QString const& text, Messages::USSD_STATUS status, QString const& chatId)
{
    LOG_INFO(GetShortClassName() << "::OnRawUssdReceived" << "(" << "status = " << static_cast<int>(status) << ")");
    QSharedPointer<IncomingUssdMessage> answer(new IncomingUssdMessage);
    answer->SetUssdStatus(status);
    if (status == Messages::USSD_STATUS_NoActionRequired || status == Messages::USSD_STATUS_ActionRequired)
        answer->SetContent(text);
    if (!chatId.isEmpty())
        answer->SetChatId(chatId);
    answer->SetDeviceId(GetDeviceId());
    answer->SetTimeStamp(System::DateTime::Now());
    OnMessageReceived(answer->Clone());
}

void Device::OnRawUssdCanceled(QString const& chatId)
{
    LOG_INFO(GetShortClassName() << "::OnRawUssdCanceled" << "(" << "chatId = " << System::CutForLog(chatId) << ")");
    QSharedPointer<CancelUssdMessage> end(new CancelUssdMessage);
    end->SetTimeStamp(System::DateTime::Now());
    end->SetDeviceId(GetDeviceId());
    end->SetChatId(chatId);
    OnMessageReceived(end);
}

void Device::OnRawSmsReceived(QString const& pdu)
{
    // The PDU holds the sender's number and the text: by length only.
    LOG_INFO(GetShortClassName() << "::OnRawSmsReceived(pdu of " << pdu.size() << " characters)");
    MessagePointer const message = GsmUtils::DecodeSms(pdu);
    if (message.isNull())
        return;
    message->SetDeviceId(GetDeviceId());
    OnMessageReceived(message);
}

} // namespace Network
} // namespace Zorv
