#pragma once

#include <QMap>
#include <QString>

namespace Zorv {
namespace Localization {

// The texts of a text-override INI file (UTF-8), read once. An unquoted value
// holding a comma is read whole: QSettings would take it for a list.
class OverrideFile
{
public:
    explicit OverrideFile(QString const& path);

    // False for a missing or damaged file.
    bool IsReadable() const { return readable_; }
    // The text of a text key: "Group_Name" is Name in [Group], a key without "_" is in [General].
    bool Find(QString const& textKey, QString* text) const;

private:
    // Each "section/key" (just "key" in General) with the raw text after its first "=".
    static QMap<QString, QString> ReadRawValues(QString const& path);
    // Undoes QSettings' quoting and escapes of a raw value.
    static QString Unquote(QString const& raw);

    bool readable_;
    QMap<QString, QString> texts_;
};

} // namespace Localization
} // namespace Zorv
