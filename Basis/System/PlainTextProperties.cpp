#include "Basis/System/PlainTextProperties.h"

#include "Basis/System/StringUtils.h"

#include <QStringList>
#include <QUrl>

namespace Zorv {
namespace System {

PlainTextProperties::EscapeCode const PlainTextProperties::ESCAPE_CODES[10] = {
    {'a', '\a'}, {'b', '\b'}, {'f', '\f'}, {'n', '\n'}, {'r', '\r'},
    {'t', '\t'}, {'v', '\v'}, {'"', '"'},  {'\'', '\''}, {'\\', '\\'},
};

PlainTextProperties::PlainTextProperties(QString const& text)
{
    Merge(text);
}

QString PlainTextProperties::DecodeValue(QString const& raw)
{
    QString value;
    value.reserve(raw.length());
    for (int i = 0; i < raw.length(); ++i)
    {
        QChar const c = raw.at(i);
        if (c != '\\')
        {
            value.append(c);
            continue;
        }
        if (++i >= raw.length())
            break;
        // An unknown escape drops both characters.
        for (EscapeCode const& code : ESCAPE_CODES)
        {
            if (raw.at(i) == QLatin1Char(code.letter))
            {
                value.append(QLatin1Char(code.character));
                break;
            }
        }
    }
    return value;
}

void PlainTextProperties::Merge(QString const& text)
{
    for (QString const& line : StringUtils::SplitLines(text, Qt::SkipEmptyParts))
    {
        int const equals = line.indexOf('=');
        if (equals < 0)
            continue;
        QString const value = DecodeValue(line.mid(equals + 1));
        if (!value.isEmpty())
            values_.insert(line.left(equals), value);
    }
}

void PlainTextProperties::Merge(QString const& key, QString const& value)
{
    values_.insert(key, value.isNull() ? QString("") : value);
}

void PlainTextProperties::Merge(PlainTextProperties const& other)
{
    for (auto it = other.values_.cbegin(); it != other.values_.cend(); ++it)
        values_.insert(it.key(), it.value());
}

PlainTextProperties& PlainTextProperties::operator+=(PlainTextProperties const& other)
{
    Merge(other);
    return *this;
}

void PlainTextProperties::Clear()
{
    values_.clear();
}

bool PlainTextProperties::Contains(QString const& key) const
{
    return values_.contains(key);
}

QString PlainTextProperties::GetString(QString const& key, QString const& defaultValue) const
{
    auto const it = values_.constFind(key);
    return it == values_.cend() ? defaultValue : it.value();
}

int32_t PlainTextProperties::GetInt32(QString const& key, int32_t defaultValue) const
{
    bool ok = false;
    int32_t const value = GetString(key, QString()).toInt(&ok, 10);
    return ok ? value : defaultValue;
}

int64_t PlainTextProperties::GetInt64(QString const& key, int64_t defaultValue) const
{
    bool ok = false;
    int64_t const value = GetString(key, QString()).toLongLong(&ok, 10);
    return ok ? value : defaultValue;
}

double PlainTextProperties::GetFloat(QString const& key, double defaultValue) const
{
    bool ok = false;
    double const value = GetString(key, QString()).toDouble(&ok);
    return ok ? value : defaultValue;
}

QString PlainTextProperties::GetHttpUrlParameters(bool includeEmptyValues) const
{
    QStringList pairs;
    for (auto it = values_.cbegin(); it != values_.cend(); ++it)
    {
        if (!includeEmptyValues && it.value().isEmpty())
            continue;
        // A value read from a device or server must not add pairs to the query.
        pairs.append(it.key() + "=" + QString::fromLatin1(QUrl::toPercentEncoding(it.value())));
    }
    return pairs.join('&');
}

} // namespace System
} // namespace Zorv
