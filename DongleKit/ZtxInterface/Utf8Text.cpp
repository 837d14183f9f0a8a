#include "DongleKit/ZtxInterface/Utf8Text.h"

#include <algorithm>

namespace DongleKit {
namespace Utf8Text {

namespace {

constexpr char32_t kReplacement = 0xFFFD;
constexpr char32_t kLastCodePoint = 0x10FFFF;
constexpr char32_t kFirstSurrogate = 0xD800;
constexpr char32_t kLastSurrogate = 0xDFFF;

bool IsContinuation(unsigned char byte)
{
    return (byte & 0xC0) == 0x80;
}

// The length a lead byte announces, with the smallest code point it may carry; 0 for no lead byte.
size_t SequenceLength(unsigned char lead, char32_t& smallest)
{
    if (lead < 0x80) {
        smallest = 0;
        return 1;
    }
    if (lead >= 0xC2 && lead <= 0xDF) {
        smallest = 0x80;
        return 2;
    }
    if (lead >= 0xE0 && lead <= 0xEF) {
        smallest = 0x800;
        return 3;
    }
    if (lead >= 0xF0 && lead <= 0xF4) {
        smallest = 0x10000;
        return 4;
    }
    return 0;
}

size_t EncodedLength(char32_t c)
{
    return c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4;
}

} // namespace

size_t ToWide(std::string const& source, wchar_t* destination, size_t room)
{
    if (!destination || room == 0) {
        return 0;
    }
    size_t written = 0;
    size_t position = 0;
    while (position < source.size() && written + 1 < room) {
        auto const lead = static_cast<unsigned char>(source[position]);
        char32_t smallest = 0;
        size_t const length = SequenceLength(lead, smallest);
        if (length > 1 && position + length > source.size()) {
            bool whole = true;
            for (size_t i = position + 1; i < source.size(); ++i) {
                whole = whole && IsContinuation(static_cast<unsigned char>(source[i]));
            }
            if (whole) {
                break; // cut off by the end of the source
            }
        }
        char32_t c = length == 1 ? lead : lead & (0x7F >> length);
        size_t used = 1;
        bool valid = length != 0;
        for (; valid && used < length; ++used) {
            if (position + used >= source.size() || !IsContinuation(static_cast<unsigned char>(source[position + used]))) {
                valid = false;
                break;
            }
            c = (c << 6) | (static_cast<unsigned char>(source[position + used]) & 0x3F);
        }
        if (!valid || c < smallest || c > kLastCodePoint || (c >= kFirstSurrogate && c <= kLastSurrogate)) {
            c = kReplacement;
            used = std::max<size_t>(used, 1);
        }
        destination[written++] = static_cast<wchar_t>(c);
        position += used;
    }
    destination[written] = L'\0';
    return written;
}

size_t FromWide(wchar_t const* source, char* destination, size_t room)
{
    if (!source || !destination || room == 0) {
        return 0;
    }
    size_t written = 0;
    for (; *source; ++source) {
        auto c = static_cast<char32_t>(*source);
        if (c > kLastCodePoint || (c >= kFirstSurrogate && c <= kLastSurrogate)) {
            c = kReplacement;
        }
        size_t const length = EncodedLength(c);
        if (written + length + 1 > room) {
            break;
        }
        if (length == 1) {
            destination[written++] = static_cast<char>(c);
            continue;
        }
        unsigned char const leads[] = {0, 0, 0xC0, 0xE0, 0xF0};
        destination[written] = static_cast<char>(leads[length] | (c >> (6 * (length - 1))));
        for (size_t i = 1; i < length; ++i) {
            destination[written + i] = static_cast<char>(0x80 | ((c >> (6 * (length - 1 - i))) & 0x3F));
        }
        written += length;
    }
    destination[written] = '\0';
    return written;
}

} // namespace Utf8Text
} // namespace DongleKit
