#pragma once

#include "ModemLink/Network/MessageManager.h"

namespace Zorv {
namespace Network {

// The wire forms of the message store file. Maps travel through the generic
// map operators of the protocol message; these are their keys and typed values.
Communication::ProtocolMessage& operator<<(Communication::ProtocolMessage& stream,
                                           MessageManager::SmsMessageKey const& key);
Communication::ProtocolMessage& operator>>(Communication::ProtocolMessage& stream, MessageManager::SmsMessageKey& key);

// A message record that must be present; a missing one is refused like a short read.
MessageManager::MessagePtr ReadPresentMessage(Communication::ProtocolMessage& stream);

namespace Messages {

Communication::ProtocolMessage& operator<<(Communication::ProtocolMessage& stream,
                                           QSharedPointer<OutgoingPartialSmsMessage> const& value);
// Any other kind is refused.
Communication::ProtocolMessage& operator>>(Communication::ProtocolMessage& stream,
                                           QSharedPointer<OutgoingPartialSmsMessage>& value);
Communication::ProtocolMessage& operator<<(Communication::ProtocolMessage& stream,
                                           QSharedPointer<IncomingIncompleteSmsMessage> const& value);
// Any other kind is reported and refused.
Communication::ProtocolMessage& operator>>(Communication::ProtocolMessage& stream,
                                           QSharedPointer<IncomingIncompleteSmsMessage>& target);

} // namespace Messages
} // namespace Network
} // namespace Zorv
