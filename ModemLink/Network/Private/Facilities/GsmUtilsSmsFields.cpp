#include "ModemLink/Network/Private/Facilities/GsmUtils.h"

namespace Zorv {
namespace Network {
namespace Private {
namespace Facilities {

namespace {

int const SecondsPerQuarterHour = 15 * 60;

// -1 unless the character is a decimal digit.
int DecimalValue(QString const& text, int index)
{
    if (index >= text.size())
        return -1;
    ushort const code = text[index].unicode();
    return code >= '0' && code <= '9' ? code - '0' : -1;
}

// One semi-octet pair, low digit first: "42" is 24.
int ReadSwappedDecimal(QString const& field, int octet)
{
    int const tens = DecimalValue(field, 2 * octet + 1);
    int const units = DecimalValue(field, 2 * octet);
    return tens < 0 || units < 0 ? 0 : 10 * tens + units;
}

// Quarter hours east of UTC; the sign is bit 3 of the tens semi-octet.
int ReadTimeZoneSeconds(QString const& field)
{
    int position = 12;
    unsigned char const octet = GsmUtils::ParseOctet(field, position);
    int const tens = octet & 0x07;
    int const units = octet >> 4;
    if (field.size() < 14 || units > 9)
        return 0;
    int const seconds = (10 * tens + units) * SecondsPerQuarterHour;
    return (octet & 0x08) != 0 ? -seconds : seconds;
}

} // namespace

QString GsmUtils::ParseAddress(QString const& pdu, int& position)
{
    int const digits = ParseOctet(pdu, position);
    unsigned char const type = ParseOctet(pdu, position);
    QString const value = pdu.mid(position, digits + digits % 2);
    position += value.size();
    if ((type & 0x50) == 0x50)
        return Decode7Bit(value, 0, 4 * digits / 7);
    QString number = ReverseOctets(value);
    if (number.endsWith(QLatin1Char('F'), Qt::CaseInsensitive))
        number.chop(1);
    if (type == 0x91)
        number.prepend(QLatin1Char('+'));
    return number;
}

System::DateTime GsmUtils::ParseTimestamp(QString const& pdu, int& position)
{
    QString const field = pdu.mid(position, 14);
    position += 14;
    System::DateTime const wallClock(false, 2000 + ReadSwappedDecimal(field, 0), ReadSwappedDecimal(field, 1),
                                     ReadSwappedDecimal(field, 2), ReadSwappedDecimal(field, 3),
                                     ReadSwappedDecimal(field, 4), ReadSwappedDecimal(field, 5));
    return wallClock - System::TimeSpan(ReadTimeZoneSeconds(field));
}

int GsmUtils::GetMessageType(QString const& pdu)
{
    int position = 0;
    position += 2 * ParseOctet(pdu, position);
    return ParseOctet(pdu, position) & 0x03;
}

} // namespace Facilities
} // namespace Private
} // namespace Network
} // namespace Zorv
