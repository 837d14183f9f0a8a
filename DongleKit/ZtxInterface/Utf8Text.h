#pragma once

#include <cstddef>
#include <string>

// Message texts between the modem's UTF-8 and the interface's wide characters.
// Only whole characters are written, the terminator always fits, and bytes
// that are no UTF-8 become U+FFFD.
namespace DongleKit {
namespace Utf8Text {

// At most room - 1 characters and a terminator; the number of characters written.
// A sequence cut off by the end of the source (a text cut at a byte limit) is left out.
size_t ToWide(std::string const& source, wchar_t* destination, size_t room);

// At most room - 1 bytes and a terminator; the number of bytes before it.
size_t FromWide(wchar_t const* source, char* destination, size_t room);

} // namespace Utf8Text
} // namespace DongleKit
