#pragma once

#include <QString>

namespace Zorv {
namespace Network {
namespace Private {
namespace Facilities {

// The forms a SIM code must have before it goes into an AT command: anything
// else could end the command's quotes or start another command.
namespace AtSimCodes {

// 4 to 8 digits.
bool IsValidPin(QString const& pin);
// 8 digits.
bool IsValidPuk(QString const& puk);
// 1 to 16 digits.
bool IsValidUnlockCode(QString const& code);

} // namespace AtSimCodes

} // namespace Facilities
} // namespace Private
} // namespace Network
} // namespace Zorv
