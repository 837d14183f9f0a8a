#include "Basis/System/StringUtils.h"

namespace Zorv {
namespace System {

QString StringUtils::FromCFString(QString const* value)
{
    if (value == nullptr)
        return QString("");
    return value->isNull() ? QString("") : *value;
}

int StringUtils::IndexOfAny(QString const& text, QString const& characters, int start)
{
    if (start < 0)
        start = 0;
    for (int i = start; i < text.length(); ++i)
    {
        if (characters.contains(text.at(i)))
            return i;
    }
    return -1;
}

QStringList StringUtils::SplitByAny(QString const& text, QString const& separators, Qt::SplitBehavior behaviour)
{
    bool const skipEmpty = behaviour == Qt::SkipEmptyParts;
    QStringList parts;
    int start = 0;
    while (true)
    {
        int const separator = IndexOfAny(text, separators, start);
        if (separator < 0)
            break;
        if (!(skipEmpty && separator == start))
            parts.append(text.mid(start, separator - start));
        start = separator + 1;
        if (start >= text.length())
            break;
    }
    if (!(skipEmpty && start >= text.length()))
        parts.append(text.mid(start));
    return parts;
}

QStringList StringUtils::SplitLines(QString const& text, Qt::SplitBehavior behaviour)
{
    if (behaviour == Qt::SkipEmptyParts)
        return SplitByAny(text, "\r\n", behaviour);

    int const cr = text.indexOf('\r');
    int const lf = text.indexOf('\n');
    if (cr < 0)
        return text.split('\n', behaviour);
    if (lf < 0)
        return text.split('\r', behaviour);
    if (cr == lf + 1)
        return text.split("\n\r", behaviour);
    if (lf == cr + 1)
        return text.split("\r\n", behaviour);
    return SplitByAny(text, "\r\n", behaviour);
}

QString StringUtils::ReplaceControlCharacters(QString const& text)
{
    QString result = text;
    for (QChar& character : result)
    {
        ushort const code = character.unicode();
        // Line and paragraph separators end a line; the embedding, override
        // and isolate controls turn the text that follows around.
        bool const breaksOrTurns = code == 0x2028 || code == 0x2029 || (code >= 0x202A && code <= 0x202E) ||
                                   (code >= 0x2066 && code <= 0x2069);
        if (character.category() == QChar::Other_Control || breaksOrTurns)
            character = QChar::ReplacementCharacter;
    }
    return result;
}

} // namespace System
} // namespace Zorv
