#pragma once

#include <cstdint>

namespace Zorv {
namespace System {

// At most a number of events in each interval of the tick count, for what a
// peer can repeat as often as it likes. Not locked: the caller's lock or
// thread guards it.
class CountPerInterval
{
public:
    CountPerInterval(int allowed, uint32_t intervalMilliseconds)
        : allowed_(allowed), intervalMilliseconds_(intervalMilliseconds)
    {
    }

    // Counts one event at the tick; false when the interval's events are used up.
    bool Take(uint32_t tick)
    {
        // Unsigned, so that a wrap of the tick count still gives the true gap.
        if (taken_ == 0 || tick - since_ >= intervalMilliseconds_)
        {
            since_ = tick;
            taken_ = 0;
        }
        if (taken_ >= allowed_)
            return false;
        ++taken_;
        return true;
    }

private:
    int const allowed_;
    uint32_t const intervalMilliseconds_;
    uint32_t since_ = 0;
    int taken_ = 0;
};

} // namespace System
} // namespace Zorv
