#pragma once

#include <QString>

namespace Zorv {
namespace System {

// The system's text for an errno value (thread-safe).
QString SystemErrorText(int errorNumber);

} // namespace System
} // namespace Zorv
