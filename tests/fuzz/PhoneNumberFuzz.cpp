// Phone numbers and AT strings as modems and users give them: the number
// helpers must never crash, and a text holding a control character is never
// taken for a phone number (CR and LF end an AT command).
#include "ModemLink/Network/Private/Facilities/GsmUtils.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

using Zorv::Network::Private::Facilities::GsmUtils;

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size)
{
    if (size > 4096)
        return 0;
    QString const text = QString::fromUtf8(reinterpret_cast<char const*>(data), static_cast<int>(size));
    bool const isNumber = GsmUtils::IsPhoneNumber(text);
    for (QChar character : text)
    {
        if (isNumber && (character.unicode() < 0x20 || (character.unicode() >= 0x7F && character.unicode() <= 0x9F)))
            std::abort();
    }
    GsmUtils::NormalizePhoneNumber(text);
    GsmUtils::NormalizeAddressForComparison(text);
    GsmUtils::UnquoteAtString(text);
    return 0;
}
