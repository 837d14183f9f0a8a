#include "Service/XmppPluginMessage.h"

#include "Basis/Network/Messages/IncomingCustomMessage.h"

namespace Zorv {
namespace Scripting {

QSharedPointer<Network::Message> CreateXmppPluginMessage(QVariant const& data)
{
    QVariantMap const values = data.toMap();
    if (!values.contains("from") || !values.contains("body"))
        return QSharedPointer<Network::Message>();
    QSharedPointer<Network::Message> message(new Network::Messages::IncomingCustomMessage());
    QString const from = values.value("from").toString();
    message->SetAddress(from.left(from.indexOf('@')));
    message->SetContent(values.value("body").toString());
    message->SetTimeStamp(System::DateTime::Now());
    return message;
}

} // namespace Scripting
} // namespace Zorv
