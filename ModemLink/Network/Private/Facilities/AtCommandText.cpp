#include "ModemLink/Network/Private/Facilities/AtCommandText.h"

namespace Zorv {
namespace Network {
namespace Private {
namespace Facilities {
namespace AtCommandText {

bool IsFreeOfFraming(QString const& text)
{
    for (QChar const character : text)
    {
        switch (character.unicode())
        {
        case '"':
        case '\r':
        case '\n':
        case 0x00:
        case 0x1A:
        case 0x1B:
            return false;
        default:
            break;
        }
    }
    return true;
}

} // namespace AtCommandText
} // namespace Facilities
} // namespace Private
} // namespace Network
} // namespace Zorv
