#pragma once

#include <QString>
#include <cstddef>

namespace Zorv {
namespace Network {
namespace Private {

// Texts of the library's records: UTF-16 in fields of a fixed length, ended by
// NUL or by the field's end when the library fills it.
class WimaxText
{
public:
    static QString FromUtf16(char16_t const* text, size_t maxLength)
    {
        size_t length = 0;
        while (length < maxLength && text[length] != 0)
            ++length;
        return QString::fromUtf16(text, static_cast<int>(length));
    }

    template <size_t N>
    static QString FromField(char16_t const (&field)[N])
    {
        return FromUtf16(field, N);
    }
};

} // namespace Private
} // namespace Network
} // namespace Zorv
