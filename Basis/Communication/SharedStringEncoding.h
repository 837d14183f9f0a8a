#pragma once

#include "Basis/Communication/ProtocolMessage.h"

#include <QSharedPointer>
#include <QString>

namespace Zorv {
namespace Communication {

// An optional text: a presence byte (1 or 0), then the string when present.
ProtocolMessage& operator<<(ProtocolMessage& message, QSharedPointer<QString> const& value);
ProtocolMessage& operator>>(ProtocolMessage& message, QSharedPointer<QString>& value);

} // namespace Communication
} // namespace Zorv
