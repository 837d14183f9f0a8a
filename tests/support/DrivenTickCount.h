#pragma once

#include "Basis/System/Environment.h"

#include <cstdint>

namespace Zorv {
namespace Testing {

// The tick count while it lives: still, so that only its entries bound a
// start's clean-up, or a millisecond later at each read, so that a test
// drives the clean-up's time by the work that reads the clock, never waiting.
class DrivenTickCount
{
public:
    enum class Pace
    {
        Still,
        MillisecondEachRead,
    };

    explicit DrivenTickCount(Pace pace)
    {
        ticks_ = 1000;
        System::Environment::SetTickCountSource(pace == Pace::Still ? &Now : &Read);
    }
    ~DrivenTickCount() { System::Environment::SetTickCountSource(nullptr); }
    DrivenTickCount(DrivenTickCount const&) = delete;
    DrivenTickCount& operator=(DrivenTickCount const&) = delete;

    // The ticks so far, without reading the clock.
    static uint32_t Now() { return ticks_; }
    static void Advance(uint32_t milliseconds) { ticks_ += milliseconds; }

private:
    static uint32_t Read() { return ticks_++; }

    static inline uint32_t ticks_ = 0;
};

} // namespace Testing
} // namespace Zorv
