#pragma once

#include <QMap>
#include <QString>
#include <cstdint>

namespace Zorv {
namespace System {

// Key=value lines as servers and devices answer them, and query texts built
// from such a set.
class PlainTextProperties
{
public:
    struct EscapeCode
    {
        char letter;
        char character;
    };
    static EscapeCode const ESCAPE_CODES[10];

    PlainTextProperties() = default;
    explicit PlainTextProperties(QString const& text);

    // Parses key=value lines; lines whose decoded value is empty are ignored.
    void Merge(QString const& text);
    // Stores the value as given, empty included.
    void Merge(QString const& key, QString const& value);
    void Merge(PlainTextProperties const& other);
    PlainTextProperties& operator+=(PlainTextProperties const& other);
    void Clear();

    bool Contains(QString const& key) const;
    QString GetString(QString const& key, QString const& defaultValue) const;
    int32_t GetInt32(QString const& key, int32_t defaultValue) const;
    int64_t GetInt64(QString const& key, int64_t defaultValue) const;
    double GetFloat(QString const& key, double defaultValue) const;

    // key=value pairs in key order joined by '&'; values are percent-encoded.
    QString GetHttpUrlParameters(bool includeEmptyValues) const;

private:
    static QString DecodeValue(QString const& raw);

    QMap<QString, QString> values_;
};

} // namespace System
} // namespace Zorv
