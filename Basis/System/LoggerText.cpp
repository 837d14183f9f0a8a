#include "Basis/System/LoggerText.h"

namespace Zorv {
namespace System {

bool IsEscapedInLog(QChar character)
{
    ushort const code = character.unicode();
    return (code < 0x20 && code != '\t') || (code >= 0x7f && code <= 0x9f) || code == 0x2028 || code == 0x2029;
}

int EscapedLengthInLog(QChar character)
{
    if (!IsEscapedInLog(character))
        return 1;
    if (character == '\n' || character == '\r')
        return 2;
    return character.unicode() > 0xff ? 6 : 4;
}

QString EscapeForLog(QString const& text)
{
    QString escaped;
    escaped.reserve(text.size() + 16);
    for (QChar const character : text)
    {
        if (!IsEscapedInLog(character))
            escaped += character;
        else if (character == '\n')
            escaped += QLatin1String("\\n");
        else if (character == '\r')
            escaped += QLatin1String("\\r");
        else
            escaped += QString::asprintf(character.unicode() > 0xff ? "\\u%04x" : "\\x%02x", character.unicode());
    }
    return escaped;
}

QString CutForLog(QString const& text, int escapedLength)
{
    int kept = 0;
    for (int written = 0; kept < text.size(); ++kept)
    {
        written += EscapedLengthInLog(text.at(kept));
        if (written > escapedLength)
            break;
    }
    if (kept == text.size())
        return text;
    if (kept > 0 && text.at(kept - 1).isHighSurrogate())
        --kept;
    return text.left(kept) + "... (" + QString::number(text.size()) + " characters)";
}

} // namespace System
} // namespace Zorv
