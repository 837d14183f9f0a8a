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
        if (c.unicode() < 0x20 || c.unicode() == 0x7f || c == '\\' || alsoEscaped.contains(c))
            escaped += QString("\\x%1").arg(c.unicode(), 2, 16, QChar('0'));
        else
            escaped += c;
    }
    return escaped;
}

bool IsHexDigit(QChar c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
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
        if (i + 3 >= text.size() || text[i + 1] != 'x' || !IsHexDigit(text[i + 2]) || !IsHexDigit(text[i + 3]))
            return false;
        plain += QChar(text.mid(i + 2, 2).toUShort(nullptr, 16));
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
