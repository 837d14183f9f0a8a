#pragma once

#include <QString>

namespace Zorv {
namespace Network {
namespace Private {
namespace Facilities {

// Characters that end a quoted value, a command line or an SMS body: text that
// goes into an AT command or a pppd option is refused when it holds one.
class FramingCharacters
{
public:
    static bool IsFound(QString const& text);
};

} // namespace Facilities
} // namespace Private
} // namespace Network
} // namespace Zorv
