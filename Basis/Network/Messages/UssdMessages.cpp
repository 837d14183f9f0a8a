#include "Basis/Network/Messages/UssdMessages.h"

namespace Zorv {
namespace Network {
namespace Messages {

using Communication::ProtocolMessage;

OutgoingUssdMessage::OutgoingUssdMessage() : Message(MESSAGE_KIND_OutgoingUssd)
{
    SetChatId(GetMessageId());
}

void OutgoingUssdMessage::SerializeContent(ProtocolMessage& message) const
{
    Message::SerializeContent(message);
    message << GetChatId();
}

void OutgoingUssdMessage::DeserializeContent(ProtocolMessage& message)
{
    QString const ownMessageId = GetMessageId();
    QString const ownChatId = GetChatId();
    Message::DeserializeContent(message);
    DeserializeProperty<QString>(message, "chatId");
    if (GetMessageId().isEmpty())
        SetMessageId(ownMessageId);
    if (GetChatId().isEmpty())
        SetChatId(ownChatId);
}

IncomingUssdMessage::IncomingUssdMessage() : Message(MESSAGE_KIND_IncomingUssd)
{
    SetUssdStatus(USSD_STATUS_NoActionRequired);
    SetChatId(GetMessageId());
}

void IncomingUssdMessage::SerializeContent(ProtocolMessage& message) const
{
    Message::SerializeContent(message);
    message << GetUssdStatus() << GetChatId();
}

void IncomingUssdMessage::DeserializeContent(ProtocolMessage& message)
{
    Message::DeserializeContent(message);
    DeserializeProperty<USSD_STATUS>(message, "ussdStatus");
    DeserializeProperty<QString>(message, "chatId");
}

ChatUssdMessage::ChatUssdMessage() : Message(MESSAGE_KIND_ChatUssd)
{
    SetUnread(false);
}

void ChatUssdMessage::AddMessage(QString const& text)
{
    QString const content = GetContent();
    SetContent(content.isEmpty() ? text : content + "\n\n" + text);
}

void ChatUssdMessage::SerializeContent(ProtocolMessage& message) const
{
    Message::SerializeContent(message);
    message << IsReplyRequired();
}

void ChatUssdMessage::DeserializeContent(ProtocolMessage& message)
{
    Message::DeserializeContent(message);
    DeserializeProperty<bool>(message, "isReplyRequired");
}

CancelUssdMessage::CancelUssdMessage() : Message(MESSAGE_KIND_CancelUssd)
{
    SetUnread(false);
    SetChatId(GetMessageId());
}

void CancelUssdMessage::SerializeContent(ProtocolMessage& message) const
{
    Message::SerializeContent(message);
    message << GetChatId();
}

void CancelUssdMessage::DeserializeContent(ProtocolMessage& message)
{
    Message::DeserializeContent(message);
    DeserializeProperty<QString>(message, "chatId");
}

} // namespace Messages
} // namespace Network
} // namespace Zorv
