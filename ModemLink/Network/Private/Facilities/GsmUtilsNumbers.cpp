#include "ModemLink/Network/Private/Facilities/GsmUtils.h"

namespace Zorv {
namespace Network {
namespace Private {
namespace Facilities {

namespace {

int const ComparedDigits = 7;
int const ShortCodeLimit = 8;

bool IsPhoneNumberCharacter(QChar character)
{
    // Qt files tab, CR and LF under space, but they are control characters,
    // and CR and LF end an AT command.
    ushort const code = character.unicode();
    if (code < 0x20 || (code >= 0x7F && code <= 0x9F))
        return false;
    if (character.isSpace())
        return true;
    switch (character.category())
    {
    case QChar::Number_DecimalDigit:
    case QChar::Punctuation_Connector:
    case QChar::Punctuation_Dash:
    case QChar::Punctuation_Open:
    case QChar::Punctuation_Close:
    case QChar::Punctuation_InitialQuote:
    case QChar::Punctuation_FinalQuote:
    case QChar::Punctuation_Other:
    case QChar::Symbol_Math:
    case QChar::Symbol_Currency:
    case QChar::Symbol_Modifier:
    case QChar::Symbol_Other:
        return true;
    default:
        return false;
    }
}

} // namespace

bool GsmUtils::IsPhoneNumber(QString const& text)
{
    for (QChar const character : text)
    {
        if (!IsPhoneNumberCharacter(character))
            return false;
    }
    return true;
}

QString GsmUtils::NormalizePhoneNumber(QString const& text)
{
    QString number;
    number.reserve(text.size());
    for (QChar const character : text)
    {
        if (character.isDigit() || character == QLatin1Char('+') || character == QLatin1Char('*') ||
            character == QLatin1Char('#'))
            number.append(character);
    }
    return number;
}

QString GsmUtils::NormalizeAddressForComparison(QString const& address)
{
    if (!IsPhoneNumber(address))
        return address;
    QString const number = NormalizePhoneNumber(address);
    return number.size() >= ShortCodeLimit ? number.right(ComparedDigits) : number;
}

QString GsmUtils::UnquoteAtString(QString const& text)
{
    QString const trimmed = text.trimmed();
    QByteArray octets;
    octets.reserve(trimmed.size());
    int quotes = 0;
    for (int index = 0; index < trimmed.size() && quotes < 2; ++index)
    {
        QChar const character = trimmed[index];
        if (character == QLatin1Char('"'))
        {
            ++quotes;
        }
        else if (character == QLatin1Char('\\'))
        {
            if (index + 2 >= trimmed.size())
                break;
            // Hex digits of either case; anything else counts 0.
            octets.append(static_cast<char>(16 * GetHexValue(trimmed[index + 1]) + GetHexValue(trimmed[index + 2])));
            index += 2;
        }
        else
        {
            octets.append(character.unicode() > 0xFF ? '\0' : static_cast<char>(character.unicode()));
        }
    }
    return QString::fromLatin1(octets);
}

} // namespace Facilities
} // namespace Private
} // namespace Network
} // namespace Zorv
