#pragma once

#include "Basis/Network/Message.h"

namespace Zorv {
namespace Network {
namespace Messages {

// A message of arbitrary properties; its whole property map travels as one
// byte array in the Qt 4.8 data-stream form that stored files hold.
class IncomingCustomMessage : public Message
{
public:
    IncomingCustomMessage();

protected:
    void SerializeContent(Communication::ProtocolMessage& message) const override;
    // A map that is cut short adds nothing; one Qt could not read safely
    // (see PropertyMapLayout) raises SerializationException.
    void DeserializeContent(Communication::ProtocolMessage& message) override;
};

} // namespace Messages
} // namespace Network
} // namespace Zorv
