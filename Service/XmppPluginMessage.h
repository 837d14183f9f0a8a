#pragma once

#include "Basis/Network/Message.h"

#include <QSharedPointer>
#include <QVariant>

namespace Zorv {
namespace Scripting {

// The incoming custom message an XMPP plug-in's data stands for: the address
// is "from" up to its first "@" (a bare name whole), the content "body", the
// time now. Null when the data lacks either key.
QSharedPointer<Network::Message> CreateXmppPluginMessage(QVariant const& data);

} // namespace Scripting
} // namespace Zorv
