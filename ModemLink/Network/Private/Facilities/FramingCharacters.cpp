#include "ModemLink/Network/Private/Facilities/FramingCharacters.h"

namespace Zorv {
namespace Network {
namespace Private {
namespace Facilities {

bool FramingCharacters::IsFound(QString const& text)
{
    for (QChar const character : text)
    {
        switch (character.unicode())
        {
        case '"':
        case '\r':
        case '\n':
        case 0x00:
        case 0x1a: // Ctrl-Z ends an SMS body
        case 0x1b: // ESC cancels one
            return true;
        default:
            break;
        }
    }
    return false;
}

} // namespace Facilities
} // namespace Private
} // namespace Network
} // namespace Zorv
