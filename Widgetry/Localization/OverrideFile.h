#pragma once

#include <QMap>
#include <QString>

namespace Zorv {
namespace Localization {

// The texts of a text-override INI file (UTF-8), read once. An unquoted value
// holding a comma is read whole: QSettings would take it for a list. A file
// is refused unless it is a regular file of at most MaxSize bytes, valid
// UTF-8 and well-formed INI: QSettings still yields entries from a damaged one.
class OverrideFile
{
public:
    explicit OverrideFile(QString const& path);

    static constexpr qint64 MaxSize = 1024 * 1024;

    // False for a missing or refused file.
    bool IsReadable() const { return readable_; }
    // Why an existing file was refused; empty for a missing or readable one.
    QString const& GetRefusal() const { return refusal_; }
    // The text of a text key: "Group_Name" is Name in [Group], a key without "_" is in [General].
    bool Find(QString const& textKey, QString* text) const;

private:
    // Empty when the file may be handed to QSettings, else why not.
    static QString CheckFile(QString const& path);
    // Each "section/key" (just "key" in General) with the raw text after its first "=".
    static QMap<QString, QString> ReadRawValues(QString const& path);
    // Undoes QSettings' quoting and escapes of a raw value.
    static QString Unquote(QString const& raw);

    bool readable_;
    QString refusal_;
    QMap<QString, QString> texts_;
};

} // namespace Localization
} // namespace Zorv
