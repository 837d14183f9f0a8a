#include "Basis/System/Logger.h"
#include "ModemLink/Network/Private/Facilities/GsmAlphabet.h"
#include "ModemLink/Network/Private/Facilities/GsmUtils.h"

#include <QVector>
#include <utility>

namespace Zorv {
namespace Network {
namespace Private {
namespace Facilities {

namespace {

char const HEX_DIGITS[] = "0123456789ABCDEF";
unsigned char const PaddingCarriageReturn = 0x0D;

// -1 for anything but a hex digit of either case.
int HexDigitValue(ushort character)
{
    if (character >= '0' && character <= '9')
        return character - '0';
    if (character >= 'A' && character <= 'F')
        return character - 'A' + 10;
    if (character >= 'a' && character <= 'f')
        return character - 'a' + 10;
    return -1;
}

} // namespace

QString GsmUtils::Decode7Bit(QString const& hex, int fillBits, int septetCount)
{
    QByteArray const octets = GetBytes(hex);
    int const skipped = qBound(0, fillBits, 7);
    int const available = qMax(0, (8 * octets.size() - skipped) / 7);
    QVector<unsigned char> septets;
    septets.reserve(available);
    for (int index = 0; index < available; ++index)
    {
        int const bit = skipped + 7 * index;
        int const shift = bit % 8;
        unsigned value = static_cast<unsigned char>(octets[bit / 8]) >> shift;
        if (shift > 1)
            value |= static_cast<unsigned>(static_cast<unsigned char>(octets[bit / 8 + 1])) << (8 - shift);
        septets.append(value & 0x7F);
    }
    if (septetCount >= 0)
        septets.resize(qMin(septetCount, available));
    else if ((8 * octets.size() - skipped) % 7 == 0 && !septets.isEmpty() &&
             (septets.last() == PaddingCarriageReturn || septets.last() == 0))
        septets.removeLast(); // 23.038 6.1.2.3.1: the last octet's 7 spare bits
    QString text;
    text.reserve(septets.size());
    bool escaped = false;
    for (unsigned char const septet : septets)
    {
        if (escaped)
        {
            escaped = false;
            QChar const character = GSM_ALPHABET.GetExtensionCharacter(septet);
            if (!character.isNull())
            {
                text.append(character);
                continue;
            }
            // 23.038 6.2.1.1: a code the extension table leaves out reads as in the
            // default table, a second escape as a space.
            LOG_WARN("GsmUtils: unknown escaped 7-bit GSM character with code " << int(septet)
                                                                                << ", read from the default table");
            text.append(septet == GSM_ALPHABET.GetEscapeCode() ? QChar(' ') : GSM_ALPHABET.GetMainCharacter(septet));
        }
        else if (septet == GSM_ALPHABET.GetEscapeCode())
        {
            escaped = true;
        }
        else
        {
            text.append(GSM_ALPHABET.GetMainCharacter(septet));
        }
    }
    return text;
}

QString GsmUtils::Encode7Bit(QString const& text, int fillBits)
{
    QByteArray septets;
    septets.reserve(2 * text.size());
    for (QChar const character : text)
    {
        unsigned char code = 0;
        if (GSM_ALPHABET.TryGetMainCode(character, code))
        {
            septets.append(static_cast<char>(code));
        }
        else if (GSM_ALPHABET.TryGetExtensionCode(character, code))
        {
            septets.append(static_cast<char>(GSM_ALPHABET.GetEscapeCode()));
            septets.append(static_cast<char>(code));
        }
        else
        {
            LOG_WARN("GsmUtils: could not encode a character to 7 bit encoding: " << QString(character));
        }
    }
    int const skipped = qBound(0, fillBits, 7);
    QByteArray octets((skipped + 7 * septets.size() + 7) / 8, '\0');
    for (int index = 0; index < septets.size(); ++index)
    {
        int const bit = skipped + 7 * index;
        unsigned const value = static_cast<unsigned>(static_cast<unsigned char>(septets[index])) << (bit % 8);
        octets[bit / 8] = static_cast<char>(static_cast<unsigned char>(octets[bit / 8]) | (value & 0xFF));
        if (value > 0xFF)
            octets[bit / 8 + 1] = static_cast<char>(value >> 8);
    }
    return DecodeBytes(octets);
}

bool GsmUtils::IsGoodFor7Bit(QChar character)
{
    return GSM_ALPHABET.Contains(character);
}

bool GsmUtils::IsGoodFor7Bit(QString const& text)
{
    for (QChar const character : text)
    {
        if (!GSM_ALPHABET.Contains(character))
            return false;
    }
    return true;
}

int GsmUtils::GetTextLengthFor7Bit(QString const& text)
{
    int length = text.size();
    for (QChar const character : text)
    {
        if (GSM_ALPHABET.IsExtensionCharacter(character))
            ++length;
    }
    return length;
}

QString GsmUtils::Decode8Bit(QString const& hex)
{
    QByteArray const octets = GetBytes(hex);
    int const end = octets.indexOf('\0');
    return QString::fromLatin1(octets.constData(), end < 0 ? octets.size() : end);
}

QString GsmUtils::Encode8Bit(QString const& text)
{
    QByteArray octets;
    octets.reserve(text.size());
    for (QChar const character : text)
        octets.append(character.unicode() > 0xFF ? '?' : static_cast<char>(character.unicode()));
    return DecodeBytes(octets);
}

QString GsmUtils::DecodeUcs2(QString const& hex)
{
    QVector<unsigned short> const units = GetUshorts(hex);
    return QString::fromUtf16(units.constData());
}

QString GsmUtils::EncodeUcs2(QString const& text)
{
    QVector<unsigned short> units;
    units.reserve(text.size() + 1);
    for (QChar const character : text)
        units.append(character.unicode());
    units.append(0);
    return DecodeUshorts(units);
}

QByteArray GsmUtils::GetBytes(QString const& hex)
{
    QByteArray octets(hex.size() / 2, '\0');
    for (int index = 0; index < octets.size(); ++index)
        octets[index] = static_cast<char>(16 * GetHexValue(hex[2 * index]) + GetHexValue(hex[2 * index + 1]));
    return octets;
}

QString GsmUtils::DecodeBytes(QByteArray const& octets)
{
    QString hex(2 * octets.size(), Qt::Uninitialized);
    QChar* out = hex.data();
    for (char const octet : octets)
    {
        *out++ = QLatin1Char(HEX_DIGITS[(static_cast<unsigned char>(octet) >> 4) & 0x0F]);
        *out++ = QLatin1Char(HEX_DIGITS[static_cast<unsigned char>(octet) & 0x0F]);
    }
    return hex;
}

QVector<unsigned short> GsmUtils::GetUshorts(QString const& hex)
{
    QVector<unsigned short> units(hex.size() / 4 + 1, 0);
    for (int index = 0; index + 1 < units.size(); ++index)
    {
        unsigned short unit = 0;
        for (int digit = 0; digit < 4; ++digit)
            unit = static_cast<unsigned short>(unit * 16 + GetHexValue(hex[4 * index + digit]));
        units[index] = unit;
    }
    return units;
}

QString GsmUtils::DecodeUshorts(QVector<unsigned short> const& units)
{
    QString hex;
    hex.reserve(4 * units.size());
    for (unsigned short const unit : units)
    {
        if (unit == 0)
            break;
        for (int shift = 12; shift >= 0; shift -= 4)
            hex.append(QLatin1Char(HEX_DIGITS[(unit >> shift) & 0x0F]));
    }
    return hex;
}

QString GsmUtils::GetOctet(unsigned char octet)
{
    return DecodeBytes(QByteArray(1, static_cast<char>(octet)));
}

unsigned char GsmUtils::ParseOctet(QString const& hex, int& position)
{
    int const start = position;
    position += 2;
    if (start < 0 || start >= hex.size())
        return 0;
    int const high = HexDigitValue(hex[start].unicode());
    if (start + 1 >= hex.size())
        return high < 0 ? 0 : static_cast<unsigned char>(high);
    int const low = HexDigitValue(hex[start + 1].unicode());
    return high < 0 || low < 0 ? 0 : static_cast<unsigned char>(16 * high + low);
}

int GsmUtils::GetHexValue(QChar character)
{
    return qMax(0, HexDigitValue(character.unicode()));
}

QString GsmUtils::ReverseOctets(QString const& text)
{
    QString reversed = text;
    QChar* characters = reversed.data();
    for (int index = 0; index + 1 < reversed.size(); index += 2)
        std::swap(characters[index], characters[index + 1]);
    return reversed;
}

} // namespace Facilities
} // namespace Private
} // namespace Network
} // namespace Zorv
