#pragma once

#include <QByteArray>

namespace Zorv {
namespace Network {
namespace Messages {

// Checks a property map in the Qt 4.8 data-stream form before Qt reads it.
// Qt's reader recurses once per nested list or map and reserves whatever a
// list count claims, so a small hostile map can end the program. The walk is
// iterative and raises SerializationException for a variant type a message
// never holds, nesting deeper than MaxDepth, a count the remaining bytes cannot
// hold, or a malformed string. A map cut short passes: Qt then stops at the
// end as well, and the reader discards it.
class PropertyMapLayout
{
public:
    static int const MaxDepth = 16;

    static void Check(QByteArray const& bytes);
};

} // namespace Messages
} // namespace Network
} // namespace Zorv
