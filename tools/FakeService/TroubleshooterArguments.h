#pragma once

#include "Basis/Communication/ProtocolMessage.h"

#include <QString>

namespace Zorv {
namespace Testing {

// The troubleshooter's context argument: "C:{"QJZ_IMEI":"1234"}", a JSON
// object of texts written as the service writes its map (count, then each
// name and value); any JSON value that is no object is refused.
bool AppendTextMap(QString const& json, Communication::ProtocolMessage& message, QString* error);

} // namespace Testing
} // namespace Zorv
