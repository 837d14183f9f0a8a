#pragma once

#include "Basis/System/EventHandle.h"

#include <QHash>
#include <cstdint>
#include <sys/types.h>

namespace Zorv {
namespace Communication {

// A line that a peer causes again and again (every push to an agent of
// another user): per uid the first is written, then at most one a minute,
// carrying the count of those held back since the last one written.
class PerUidLogLimit
{
public:
    // Long enough that an idle foreign agent adds a line a minute, not one per push.
    static constexpr uint32_t IntervalMilliseconds = 60 * 1000;

    // -1 when the line is held back; else how many were held back before it.
    int Admit(uid_t uid);

private:
    struct Held
    {
        uint32_t writtenAt = 0;
        int count = 0;
    };

    System::CriticalSection lock_;
    // One entry per local account that ever connected: bounded by the system's users.
    QHash<uid_t, Held> held_;
};

} // namespace Communication
} // namespace Zorv
