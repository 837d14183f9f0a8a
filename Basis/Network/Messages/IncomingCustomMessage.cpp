#include "Basis/Network/Messages/IncomingCustomMessage.h"

#include "Basis/Network/Messages/PropertyMapLayout.h"

#include <QDataStream>
#include <QDateTime>
#include <QIODevice>

namespace Zorv {
namespace Network {
namespace Messages {

using Communication::ProtocolMessage;

namespace {

// Instants inside a message are UTC; the stored map holds them as local
// wall-clock time, so every date-time of the map (lists included) is
// converted at this boundary.
QVariant WithTimeSpec(QVariant const& value, Qt::TimeSpec from, Qt::TimeSpec to)
{
    if (value.userType() == QMetaType::QDateTime)
    {
        QDateTime const time = value.toDateTime();
        return time.timeSpec() == from ? time.toTimeSpec(to) : time;
    }
    if (value.userType() == QMetaType::QVariantList)
    {
        QVariantList items = value.toList();
        for (QVariant& item : items)
            item = WithTimeSpec(item, from, to);
        return items;
    }
    return value;
}

} // namespace

IncomingCustomMessage::IncomingCustomMessage() : Message(MESSAGE_KIND_IncomingCustom)
{
}

void IncomingCustomMessage::SerializeContent(ProtocolMessage& message) const
{
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    stream.setVersion(QDataStream::Qt_4_8);
    PropertyMap properties = ToVariantMap();
    for (QVariant& value : properties)
        value = WithTimeSpec(value, Qt::UTC, Qt::LocalTime);
    stream << properties;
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
            SetPropertyVariant(it.key(), WithTimeSpec(it.value(), Qt::LocalTime, Qt::UTC));
    }
}

} // namespace Messages
} // namespace Network
} // namespace Zorv
