// Feeds arbitrary text to the SMS PDU, USSD and cell-broadcast decoders: bad
// input may give empty results and log lines, never a crash or an exception.
#include "ModemLink/Network/Private/Facilities/GsmUtils.h"

#include <cstddef>
#include <cstdint>

using Zorv::Network::Private::Facilities::GsmUtils;

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size)
{
    if (size < 1 || size > 4096)
        return 0;
    // The first byte is the data coding scheme of the USSD answer.
    QString const text = QString::fromLatin1(reinterpret_cast<char const*>(data) + 1, static_cast<int>(size - 1));
    GsmUtils::DecodeSms(text);
    GsmUtils::DecodeUssd(text, data[0]);
    GsmUtils::DecodeCbs(text);
    return 0;
}
