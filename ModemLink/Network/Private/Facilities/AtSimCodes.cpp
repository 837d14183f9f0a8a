#include "ModemLink/Network/Private/Facilities/AtSimCodes.h"

namespace Zorv {
namespace Network {
namespace Private {
namespace Facilities {
namespace AtSimCodes {

namespace {

// ASCII digits only: QChar::isDigit would let other scripts' digits through.
bool IsDigits(QString const& text, int minimum, int maximum)
{
    if (text.size() < minimum || text.size() > maximum)
        return false;
    for (QChar const c : text)
    {
        if (c < '0' || c > '9')
            return false;
    }
    return true;
}

} // namespace

bool IsValidPin(QString const& pin)
{
    return IsDigits(pin, 4, 8);
}

bool IsValidPuk(QString const& puk)
{
    return IsDigits(puk, 8, 8);
}

bool IsValidUnlockCode(QString const& code)
{
    return IsDigits(code, 1, 16);
}

} // namespace AtSimCodes
} // namespace Facilities
} // namespace Private
} // namespace Network
} // namespace Zorv
