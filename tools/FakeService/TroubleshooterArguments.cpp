/*
 * Parses the whole text before it streams one text map to the message, so a refused word adds
 * nothing to the message.
 */
#include "tools/FakeService/TroubleshooterArguments.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>

namespace Zorv {
namespace Testing {

bool AppendTextMap(QString const& json, Communication::ProtocolMessage& message, QString* error)
{
    QJsonParseError parseError{};
    QJsonDocument const document = QJsonDocument::fromJson(json.toUtf8(), &parseError);
    if (parseError.error != QJsonParseError::NoError || !document.isObject())
    {
        *error = "not a JSON object: " + json;
        return false;
    }
    QMap<QString, QString> map;
    QJsonObject const object = document.object();
    // A value that is no JSON string, such as 1 without quotes, becomes an empty text.
    for (auto entry = object.begin(); entry != object.end(); ++entry)
        map.insert(entry.key(), entry.value().toString());
    message << map;
    return true;
}

} // namespace Testing
} // namespace Zorv
