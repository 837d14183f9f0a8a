#pragma once

#include "Basis/System/Assert.h"

#include <QString>
#include <cstddef>

namespace Zorv {
namespace Network {
namespace Private {

// The text of a value from a table indexed by the value; a value outside the
// table is an unexpected switch value (reported, then int 0 thrown).
template <std::size_t N>
QString StrictName(char const* const (&names)[N], int value)
{
    if (value < 0 || static_cast<std::size_t>(value) >= N)
        UNEXPECTED_SWITCH_VALUE(value);
    return QString::fromLatin1(names[value]);
}

// The same lookup without a report: fallback for a value outside the table.
template <std::size_t N>
QString LenientName(char const* const (&names)[N], int value, char const* fallback)
{
    if (value < 0 || static_cast<std::size_t>(value) >= N)
        return QString::fromLatin1(fallback);
    return QString::fromLatin1(names[value]);
}

} // namespace Private
} // namespace Network
} // namespace Zorv
