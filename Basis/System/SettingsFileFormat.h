#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>

namespace Zorv {
namespace System {

// The text of a settings file: UTF-8 lines "key=value"; blank lines, section
// headers and lines starting with '#' or ';' are ignored. Control characters
// and '\' are written as \xHH; keys also escape '=', '#', ';' and '[' so that
// every key reads back.
class SettingsFileFormat
{
public:
    // False when the text is not such a file (the values are then left empty).
    static bool Parse(QByteArray const& content, QMap<QString, QString>& values);
    static QByteArray Format(QMap<QString, QString> const& values);
};

} // namespace System
} // namespace Zorv
