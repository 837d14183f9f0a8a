#pragma once

#include <QString>

namespace Zorv {
namespace Network {

// The forms of the SIM codes a user gives: the agent's fields take them while
// typing and the service refuses any other before a device sees it, so a
// malformed code never costs the SIM a try.
namespace SimCodeForms {

// Regular expressions of the whole code; \d is ASCII only as used here.
extern QString const PinPattern;
extern QString const PukPattern;
extern QString const UnlockCodePattern;

// 4 to 8 digits.
bool IsPin(QString const& text);
// 8 digits.
bool IsPuk(QString const& text);
// 4 to 32 hexadecimal digits.
bool IsUnlockCode(QString const& text);

} // namespace SimCodeForms

} // namespace Network
} // namespace Zorv
