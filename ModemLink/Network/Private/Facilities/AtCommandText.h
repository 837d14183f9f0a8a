#pragma once

#include <QString>

namespace Zorv {
namespace Network {
namespace Private {
namespace Facilities {

// Text from outside that goes between the quotes of an AT command line.
namespace AtCommandText {

// False when the text holds a character that would end the quotes, the line
// or an SMS body: a double quote, CR, LF, NUL, Ctrl-Z or ESC.
bool IsFreeOfFraming(QString const& text);

} // namespace AtCommandText

} // namespace Facilities
} // namespace Private
} // namespace Network
} // namespace Zorv
