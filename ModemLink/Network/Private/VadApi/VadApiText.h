#pragma once

#include "Basis/System/StringUtils.h"

#include <QString>
#include <cstring>
#include <cwchar>

namespace Zorv {
namespace Network {
namespace Private {

// The kit's texts are 8-bit and end at their first NUL or at the end of their
// room, whichever comes first: a kit that fills the room leaves no NUL.
inline QString VadApiText(char const* buffer, size_t room)
{
    return QString::fromLatin1(buffer, static_cast<int>(strnlen(buffer, room)));
}

template <size_t N>
QString VadApiText(char const (&field)[N])
{
    return VadApiText(field, N);
}

// A name the network gives (an operator's), cleaned to be shown on one line.
template <size_t N>
QString VadApiName(char const (&field)[N])
{
    return System::StringUtils::ReplaceControlCharacters(VadApiText(field, N));
}

// The kit's wide texts are UTF-32, likewise bounded by their room.
template <size_t N>
QString VadApiWideText(wchar_t const (&field)[N])
{
    static_assert(sizeof(wchar_t) == sizeof(uint), "the kit's wide characters are UTF-32");
    return QString::fromUcs4(reinterpret_cast<uint const*>(field), static_cast<int>(wcsnlen(field, N)));
}

} // namespace Private
} // namespace Network
} // namespace Zorv
