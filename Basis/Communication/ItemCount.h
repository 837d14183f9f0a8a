#pragma once

#include "Basis/Communication/ProtocolMessage.h"

namespace Zorv {
namespace Communication {

// Empties the target, then reads the 32-bit count in front of a sequence whose
// items take at least minItemBytes each. A count that the remaining bytes
// cannot hold is refused before a reader reserves room for it; a count below 1
// is returned as it is.
template <typename Container>
int ReadItemCount(ProtocolMessage& message, int minItemBytes, Container& target)
{
    target.clear();
    int count = 0;
    message >> count;
    if (count > 0 && count > message.GetBufferLen() / minItemBytes)
        throw SerializationException("Item count " + QString::number(count) + " exceeds the remaining " +
                                     QString::number(message.GetBufferLen()) + " bytes");
    return count;
}

} // namespace Communication
} // namespace Zorv
