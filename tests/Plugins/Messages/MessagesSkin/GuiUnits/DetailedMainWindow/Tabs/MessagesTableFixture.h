/*
 * Builds test messages from a short list of fields, so that a test names just the values it cares
 * about. MessageMap is the base: its map goes to a tab action as it is, or through MakeMessage
 * into a Message object. WithProperty takes the way back from a message to its map, to vary a
 * single value.
 */
#pragma once

#include "Basis/Network/Message.h"
#include "tests/Plugins/Messages/MessagesSkin/Network/GuiUnits/MessagesFormFixture.h"

#include <QDateTime>
#include <QSharedPointer>
#include <QVariantMap>

namespace Zorv {
namespace Testing {

// Messages as the messages core hands them to the tab: property maps.
class MessagesTableFixture : public MessagesFormFixture
{
protected:
    using MessagesFormFixture::MessagesFormFixture;

    // Filled by position, as in {"a", 10, true}, so the order of the members is part of its use.
    struct MessageFields
    {
        QString id;
        // Seconds since the epoch; MessageMap turns them into a QDateTime.
        qint64 timeStamp;
        bool unread = false;
        int kind = Network::MESSAGE_KIND_IncomingSimpleSms;
        QString content = QStringLiteral("text");
        QString address = QStringLiteral("+79990001122");
    };

    static QVariantMap MessageMap(MessageFields const& fields)
    {
        // The direction follows from the kind, so the two cannot contradict each other.
        int const direction = fields.kind == Network::MESSAGE_KIND_OutgoingSms ? Network::MESSAGE_DIRECTION_Outgoing
                              : fields.kind == Network::MESSAGE_KIND_ChatUssd  ? Network::MESSAGE_DIRECTION_Chat
                                                                               : Network::MESSAGE_DIRECTION_Incoming;
        return {{"kind", fields.kind},
                {"messageId", fields.id},
                {"direction", direction},
                {"timeStamp", QDateTime::fromSecsSinceEpoch(fields.timeStamp)},
                {"isUnread", fields.unread},
                {"content", fields.content},
                {"address", fields.address}};
    }

    static QSharedPointer<Network::Message> MakeMessage(MessageFields const& fields)
    {
        return Network::Message::FromVariantMap(MessageMap(fields));
    }

    // Returns a new message; the one passed in stays unchanged.
    static QSharedPointer<Network::Message> WithProperty(QSharedPointer<Network::Message> const& message,
                                                         QString const& name, QVariant const& value)
    {
        QVariantMap map = message->ToVariantMap();
        map.insert(name, value);
        return Network::Message::FromVariantMap(map);
    }
};

} // namespace Testing
} // namespace Zorv
