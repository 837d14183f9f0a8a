#include "Basis/System/SystemError.h"

#include <cstring>

namespace Zorv {
namespace System {

QString SystemErrorText(int errorNumber)
{
    char buffer[256] = {0};
    // GNU strerror_r returns the text, which may or may not live in the buffer.
    return QString::fromLocal8Bit(strerror_r(errorNumber, buffer, sizeof buffer));
}

} // namespace System
} // namespace Zorv
