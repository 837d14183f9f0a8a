/*
 * Gives the stream operators that let the store's maps be written and read entry by entry.
 * Messages go through Message's own serialization, and the readers then check that the value is
 * present and of the type the map needs. A value that fails ends the read with a
 * SerializationException, which MessageManager::Load catches.
 */
#include "ModemLink/Network/MessageStoreStream.h"

#include "Basis/System/Assert.h"

namespace Zorv {
namespace Network {

using Communication::ProtocolMessage;
using Communication::SerializationException;

// The order of the fields is the file format: the reader below must match it, and a change makes
// existing store files unreadable.
ProtocolMessage& operator<<(ProtocolMessage& stream, MessageManager::SmsMessageKey const& key)
{
    return stream << key.deviceId << key.address << key.messageReference;
}

ProtocolMessage& operator>>(ProtocolMessage& stream, MessageManager::SmsMessageKey& key)
{
    return stream >> key.deviceId >> key.address >> key.messageReference;
}

MessageManager::MessagePtr ReadPresentMessage(ProtocolMessage& stream)
{
    MessageManager::MessagePtr value;
    Message::Deserialize(stream, value);
    if (value.isNull())
        throw SerializationException();
    return value;
}

namespace Messages {

ProtocolMessage& operator<<(ProtocolMessage& stream, QSharedPointer<OutgoingPartialSmsMessage> const& value)
{
    return Message::Serialize(stream, value);
}

ProtocolMessage& operator>>(ProtocolMessage& stream, QSharedPointer<OutgoingPartialSmsMessage>& value)
{
    // A message of another type casts to null, so it is rejected just like a missing one.
    value = qSharedPointerDynamicCast<OutgoingPartialSmsMessage>(ReadPresentMessage(stream));
    if (value.isNull())
        throw SerializationException();
    return stream;
}

ProtocolMessage& operator<<(ProtocolMessage& stream, QSharedPointer<IncomingIncompleteSmsMessage> const& value)
{
    return Message::Serialize(stream, value);
}

ProtocolMessage& operator>>(ProtocolMessage& stream, QSharedPointer<IncomingIncompleteSmsMessage>& target)
{
    MessageManager::MessagePtr const value = ReadPresentMessage(stream);
    // The kind is checked apart from the cast, so a wrong kind also raises an alarm.
    if (ALARM_IF(value->GetKind() != MESSAGE_KIND_IncomingIncompleteSms))
        throw SerializationException();
    target = qSharedPointerDynamicCast<IncomingIncompleteSmsMessage>(value);
    if (target.isNull())
        throw SerializationException();
    return stream;
}

} // namespace Messages
} // namespace Network
} // namespace Zorv
