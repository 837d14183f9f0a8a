/*
 * Creates messages by kind and carries them between memory, property maps and the wire. Create
 * picks the class, and the base constructor then fills in the kind, direction, id and starting
 * state. Serialize writes a presence flag and the kind before the virtual SerializeContent;
 * Deserialize reads them back in that order, builds the class from the kind and lets it read its
 * own content. FromVariantMap and Clone skip the wire and hand over the property map as a whole.
 */
#include "Basis/Network/Message.h"

#include "Basis/Network/Messages/IncomingCustomMessage.h"
#include "Basis/Network/Messages/IncomingSmsMessages.h"
#include "Basis/Network/Messages/OutgoingSmsMessages.h"
#include "Basis/Network/Messages/UssdMessages.h"
#include "Basis/System/Assert.h"
#include "Basis/System/Guid.h"

namespace Zorv {
namespace Network {

using Communication::ProtocolMessage;
using Communication::SerializationException;

namespace {

// The direction is stored once, by the constructor, and is not part of the wire form: a message
// that is read back gets it again from its kind. A new kind therefore needs a case here as well as
// in Create.
MESSAGE_DIRECTION DirectionOf(MESSAGE_KIND kind)
{
    switch (kind)
    {
    case MESSAGE_KIND_OutgoingSms:
    case MESSAGE_KIND_OutgoingPartialSms:
    case MESSAGE_KIND_OutgoingUssd:
    case MESSAGE_KIND_CancelUssd:
        return MESSAGE_DIRECTION_Outgoing;
    case MESSAGE_KIND_IncomingSimpleSms:
    case MESSAGE_KIND_IncomingPartialSms:
    case MESSAGE_KIND_IncomingIncompleteSms:
    case MESSAGE_KIND_IncomingSmsStatusReport:
    case MESSAGE_KIND_IncomingUssd:
    case MESSAGE_KIND_IncomingCustom:
        return MESSAGE_DIRECTION_Incoming;
    case MESSAGE_KIND_ChatUssd:
        return MESSAGE_DIRECTION_Chat;
    }
    UNEXPECTED_SWITCH_VALUE(kind);
}

} // namespace

Message::Message(MESSAGE_KIND kind)
{
    // SetProperty inserts straight into the map, so it can store "kind", which SetPropertyVariant
    // refuses. Both enumerations are stored as plain int.
    SetProperty(QStringLiteral("kind"), kind);
    SetProperty(QStringLiteral("direction"), DirectionOf(kind));
    SetMessageId(System::Guid::Generate().ToString());
    // A starting value only: the outgoing SMS classes clear it in their own constructors, which
    // run after this one.
    SetUnread(true);
    SetSendingStatus(MESSAGE_SENDING_STATUS_New);
}

Message::~Message() = default;

QSharedPointer<Message> Message::Create(MESSAGE_KIND kind)
{
    using namespace Messages;
    switch (kind)
    {
    case MESSAGE_KIND_OutgoingSms:
        return QSharedPointer<OutgoingSmsMessage>::create();
    case MESSAGE_KIND_OutgoingPartialSms:
        return QSharedPointer<OutgoingPartialSmsMessage>::create();
    case MESSAGE_KIND_IncomingSimpleSms:
        return QSharedPointer<IncomingSimpleSmsMessage>::create();
    case MESSAGE_KIND_IncomingPartialSms:
        return QSharedPointer<IncomingPartialSmsMessage>::create();
    case MESSAGE_KIND_IncomingIncompleteSms:
        return QSharedPointer<IncomingIncompleteSmsMessage>::create();
    case MESSAGE_KIND_IncomingSmsStatusReport:
        return QSharedPointer<IncomingSmsStatusReportMessage>::create();
    case MESSAGE_KIND_OutgoingUssd:
        return QSharedPointer<OutgoingUssdMessage>::create();
    case MESSAGE_KIND_IncomingUssd:
        return QSharedPointer<IncomingUssdMessage>::create();
    case MESSAGE_KIND_ChatUssd:
        return QSharedPointer<ChatUssdMessage>::create();
    case MESSAGE_KIND_CancelUssd:
        return QSharedPointer<CancelUssdMessage>::create();
    case MESSAGE_KIND_IncomingCustom:
        return QSharedPointer<IncomingCustomMessage>::create();
    }
    UNEXPECTED_SWITCH_VALUE(kind);
}

void Message::SetPropertyVariant(QString const& key, QVariant const& value)
{
    // FromVariantMap and Clone choose the class by this key, so a changed value would make a copy
    // come out as another class.
    if (ALARM_IF(key == QLatin1String("kind")))
        return;
    properties_.insert(key, value);
}

QSharedPointer<Message> Message::FromVariantMap(PropertyMap const& map)
{
    // A map without "kind" gives 0, which is MESSAGE_KIND_OutgoingSms. The number is not checked
    // against IsKnownMessageKind here, so the caller must pass a known one.
    QSharedPointer<Message> message = Create(static_cast<MESSAGE_KIND>(map.value("kind").toInt()));
    // Replaces what the constructor set, including the fresh message id. A key that is absent from
    // the map is then absent from the message too and reads as an empty value.
    message->properties_ = map;
    return message;
}

QSharedPointer<Message> Message::Clone() const
{
    // The copy keeps the message id of the original, since the id is one of the copied properties.
    return FromVariantMap(properties_);
}

void Message::SerializeContent(ProtocolMessage& message) const
{
    // No field names or tags are written, so this order is the format. DeserializeContent must
    // read the same fields with the same types in the same order.
    message << GetMessageId() << GetDeviceId() << IsUnread() << GetSendingStatus() << GetAddress() << GetContent()
            << GetTimeStamp() << GetLabel();
}

void Message::DeserializeContent(ProtocolMessage& message)
{
    // Derived classes call this before reading their own fields, and some of them rely on values
    // read here, such as the time stamp.
    DeserializeProperty<QString>(message, QStringLiteral("messageId"));
    DeserializeProperty<QString>(message, QStringLiteral("deviceId"));
    DeserializeProperty<bool>(message, QStringLiteral("isUnread"));
    DeserializeProperty<MESSAGE_SENDING_STATUS>(message, QStringLiteral("sendingStatus"));
    DeserializeProperty<QString>(message, QStringLiteral("address"));
    DeserializeProperty<QString>(message, QStringLiteral("content"));
    DeserializeProperty<System::DateTime>(message, QStringLiteral("timeStamp"));
    DeserializeProperty<QString>(message, QStringLiteral("label"));
}

ProtocolMessage& Message::Serialize(ProtocolMessage& message, QSharedPointer<Message> const& value)
{
    message << !value.isNull();
    if (value)
    {
        message << value->GetKind();
        value->SerializeContent(message);
    }
    return message;
}

ProtocolMessage& Message::Deserialize(ProtocolMessage& message, QSharedPointer<Message>& value)
{
    // Clearing the target first means that an absent message, or an exception further down, leaves
    // null and not the previous message.
    value.reset();
    bool isPresent = false;
    message >> isPresent;
    if (!isPresent)
        return message;
    // Read as a plain int so that it can be tested before it is cast to the enumeration.
    int kind = 0;
    message >> kind;
    // A peer or a damaged file must not reach the unexpected-switch path, which ends the reader.
    if (!IsKnownMessageKind(kind))
        throw SerializationException("Unknown message kind " + QString::number(kind));
    QSharedPointer<Message> read = Create(static_cast<MESSAGE_KIND>(kind));
    read->DeserializeContent(message);
    // Assigned only after the content has been read, so an exception from DeserializeContent never
    // exposes a half-filled message.
    value = read;
    return message;
}

ProtocolMessage& operator<<(ProtocolMessage& message, QSharedPointer<Message> const& value)
{
    return Message::Serialize(message, value);
}

ProtocolMessage& operator>>(ProtocolMessage& message, QSharedPointer<Message>& value)
{
    return Message::Deserialize(message, value);
}

} // namespace Network
} // namespace Zorv
