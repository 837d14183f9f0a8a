#include "Basis/System/SettingsFileFormat.h"

#include <QTextCodec>

namespace Zorv {
namespace System {

namespace {

QString Escape(QString const& text, QString const& alsoEscaped)
{
    QString escaped;
    escaped.reserve(text.size());
    for (QChar const c : text)
    {
        static char const digits[] = "0123456789abcdef";
        if (c.unicode() < 0x20 || c.unicode() == 0x7f || c == '\\' || alsoEscaped.contains(c))
            escaped += QLatin1String("\\x") + QLatin1Char(digits[c.unicode() >> 4]) + QLatin1Char(digits[c.unicode() & 15]);
        else
            escaped += c;
    }
    return escaped;
}

// The digit's value, or -1 for no hexadecimal digit.
int HexValue(QChar c)
{
    if (c >= '0' && c <= '9')
        return c.unicode() - '0';
    if (c >= 'a' && c <= 'f')
        return c.unicode() - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c.unicode() - 'A' + 10;
    return -1;
}

bool Unescape(QString const& text, QString& plain)
{
    plain.clear();
    for (int i = 0; i < text.size(); ++i)
    {
        if (text[i] != '\\')
        {
            plain += text[i];
            continue;
        }
        if (i + 3 >= text.size() || text[i + 1] != 'x')
            return false;
        int const high = HexValue(text[i + 2]);
        int const low = HexValue(text[i + 3]);
        if (high < 0 || low < 0)
            return false;
        plain += QChar(static_cast<ushort>(high * 16 + low));
        i += 3;
    }
    return true;
}

bool DecodeUtf8(QByteArray const& content, QString& text)
{
    QTextCodec::ConverterState state;
    text = QTextCodec::codecForName("UTF-8")->toUnicode(content.constData(), content.size(), &state);
    return state.invalidChars == 0 && !content.contains('\0');
}

} // namespace

bool SettingsFileFormat::Parse(QByteArray const& content, QMap<QString, QString>& values)
{
    values.clear();
    QString text;
    if (!DecodeUtf8(content, text))
        return false;
    QMap<QString, QString> parsed;
    for (QString line : text.split('\n'))
    {
        if (line.endsWith('\r'))
            line.chop(1);
        QString const trimmed = line.trimmed();
        bool const isSectionHeader = trimmed.startsWith('[') && trimmed.endsWith(']');
        if (trimmed.isEmpty() || trimmed.startsWith('#') || trimmed.startsWith(';') || isSectionHeader)
            continue;
        int const separator = line.indexOf('=');
        QString key;
        QString value;
        if (separator < 0 || !Unescape(line.left(separator), key) || !Unescape(line.mid(separator + 1), value))
            return false;
        parsed.insert(key, value);
    }
    values = parsed;
    return true;
}

QByteArray SettingsFileFormat::Format(QMap<QString, QString> const& values)
{
    QString text;
    for (auto entry = values.constBegin(); entry != values.constEnd(); ++entry)
        text += Escape(entry.key(), "=#;[") + "=" + Escape(entry.value(), QString()) + "\n";
    return text.toUtf8();
}

} // namespace System
} // namespace Zorv
