#include "Basis/System/Logger.h"
#include "ModemLink/Network/Private/Facilities/GsmUtils.h"

namespace Zorv {
namespace Network {
namespace Private {
namespace Facilities {

namespace {

int const CellBroadcastHeaderOctets = 6;
int const CellBroadcastSchemeOctet = 4;

// Bits 3 and 2 of the general data coding groups.
QString DecodeByAlphabetBits(QString const& text, int dcs)
{
    switch ((dcs >> 2) & 0x03)
    {
    case 1:
        return GsmUtils::Decode8Bit(text);
    case 2:
        return GsmUtils::DecodeUcs2(text);
    default:
        return text;
    }
}

QString Unreadable(QString const& text)
{
    return QString(text.size(), QLatin1Char('?'));
}

// The coding groups that carry packed default-alphabet septets.
bool IsDefaultAlphabet(int dcs)
{
    switch (dcs >> 4)
    {
    case 0x0:
    case 0x2:
    case 0x3:
        return true;
    case 0x4:
    case 0x5:
    case 0x9:
        return ((dcs >> 2) & 0x03) == 0;
    case 0xF:
        return (dcs & 0x04) == 0;
    default:
        return false;
    }
}

} // namespace

QString GsmUtils::DecodeUssd(QString const& text, int dcs)
{
    dcs &= 0xFF;
    switch (dcs >> 4)
    {
    case 0x1:
        if (dcs == 0x10)
        {
            QString const unpacked = Decode7Bit(text, 0);
            LOG_INFO("GsmUtils: (7 bit) alphabet character: " << unpacked.left(2));
            return unpacked.mid(3);
        }
        if (dcs == 0x11)
        {
            LOG_INFO("GsmUtils: (UCS2) alphabet character: " << Decode7Bit(text.left(4), 0));
            return DecodeUcs2(text.mid(4));
        }
        return text;
    case 0x4:
    case 0x5:
    case 0x9:
        return DecodeByAlphabetBits(text, dcs);
    case 0x6:
    case 0x7:
        LOG_ERROR("GsmUtils: cannot uncompress message: " << text);
        return Unreadable(text);
    case 0xD:
        LOG_ERROR("GsmUtils: cannot decode I1 protocol message: " << text);
        return Unreadable(text);
    case 0xE:
        LOG_ERROR("GsmUtils: cannot decode Defined by the WAP Forum message: " << text);
        return Unreadable(text);
    case 0xF:
        return (dcs & 0x04) != 0 ? Decode8Bit(text) : text;
    default:
        return text;
    }
}

QString GsmUtils::DecodeCbs(QString const& page)
{
    int position = 2 * CellBroadcastSchemeOctet;
    int const dcs = ParseOctet(page, position);
    QString const content = page.mid(2 * CellBroadcastHeaderOctets);
    QString text = IsDefaultAlphabet(dcs) ? Decode7Bit(content, 0) : DecodeUssd(content, dcs);
    int end = text.size();
    while (end > 0 && text[end - 1] == QLatin1Char('\r'))
        --end;
    text.truncate(end);
    return text;
}

} // namespace Facilities
} // namespace Private
} // namespace Network
} // namespace Zorv
