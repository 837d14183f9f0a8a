/*
 * Implements the constructors and wire forms of the outgoing SMS kinds, the whole message and its
 * single part. Both put the fields of Message first and then their own, which are bare values told
 * apart only by position, so each writer and its reader must change together.
 */
#include "Basis/Network/Messages/OutgoingSmsMessages.h"

namespace Zorv {
namespace Network {
namespace Messages {

using Communication::ProtocolMessage;

OutgoingSmsMessage::OutgoingSmsMessage() : OutgoingSmsBase(MESSAGE_KIND_OutgoingSms)
{
    // The base constructor marks every new message unread; this must come after it. A message read
    // from the wire takes the stored flag instead.
    SetUnread(false);
}

void OutgoingSmsMessage::SerializeContent(ProtocolMessage& message) const
{
    Message::SerializeContent(message);
    message << GetMessageReference() << IsStatusReportRequired() << GetStatusReportMessageReference()
            << GetPartsCount() << GetSentPartsCount() << GetStatusReportsCount();
}

void OutgoingSmsMessage::DeserializeContent(ProtocolMessage& message)
{
    Message::DeserializeContent(message);
    DeserializeProperty<unsigned short>(message, "messageReference");
    DeserializeProperty<bool>(message, "isStatusReportRequired");
    // This reference has the same type as messageReference, and the three counts below share one
    // type as well. A mismatch in order would therefore pass unnoticed and swap values.
    DeserializeProperty<unsigned short>(message, "statusReportMessageReference");
    DeserializeProperty<unsigned char>(message, "partsCount");
    DeserializeProperty<unsigned char>(message, "sentPartsCount");
    DeserializeProperty<unsigned char>(message, "statusReportsCount");
}

OutgoingPartialSmsMessage::OutgoingPartialSmsMessage() : OutgoingSmsBase(MESSAGE_KIND_OutgoingPartialSms)
{
    SetUnread(false);
}

void OutgoingPartialSmsMessage::SerializeContent(ProtocolMessage& message) const
{
    Message::SerializeContent(message);
    // The parent id stands second here, so the layout is not a shortened form of the whole
    // message's.
    message << GetMessageReference() << GetParentMessageId() << IsStatusReportRequired()
            << GetStatusReportMessageReference();
}

void OutgoingPartialSmsMessage::DeserializeContent(ProtocolMessage& message)
{
    Message::DeserializeContent(message);
    DeserializeProperty<unsigned short>(message, "messageReference");
    DeserializeProperty<QString>(message, "parentMessageId");
    DeserializeProperty<bool>(message, "isStatusReportRequired");
    DeserializeProperty<unsigned short>(message, "statusReportMessageReference");
}

} // namespace Messages
} // namespace Network
} // namespace Zorv
