#include "Basis/Network/Messages/IncomingCustomMessage.h"

#include "Basis/Network/Messages/PropertyMapLayout.h"

#include <QDataStream>
#include <QIODevice>

namespace Zorv {
namespace Network {
namespace Messages {

using Communication::ProtocolMessage;

IncomingCustomMessage::IncomingCustomMessage() : Message(MESSAGE_KIND_IncomingCustom)
{
}

void IncomingCustomMessage::SerializeContent(ProtocolMessage& message) const
{
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    stream.setVersion(QDataStream::Qt_4_8);
    stream << ToVariantMap();
    message << bytes;
}

void IncomingCustomMessage::DeserializeContent(ProtocolMessage& message)
{
    QByteArray bytes;
    message >> bytes;
    PropertyMapLayout::Check(bytes);
    QDataStream stream(bytes);
    stream.setVersion(QDataStream::Qt_4_8);
    PropertyMap properties;
    stream >> properties;
    for (auto it = properties.constBegin(); it != properties.constEnd(); ++it)
    {
        // The class is the kind: a stored "kind" must not make this message
        // claim to be another one (a copy would then be built as that kind).
        if (it.key() != "kind")
            SetPropertyVariant(it.key(), it.value());
    }
}

} // namespace Messages
} // namespace Network
} // namespace Zorv
