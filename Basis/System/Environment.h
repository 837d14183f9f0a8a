#pragma once

#include <QString>
#include <cstdint>

namespace Zorv {
namespace System {

// Process environment: clock, sleep, random numbers and the log's line end.
// System facts, folders and sessions join this class with the environment layer.
class Environment
{
public:
    static QString NewLine;
    static bool Is64BitOperatingSystem;

    static void Sleep(int milliseconds);

    // Monotonic milliseconds in 32 bits; wraps after about 49.7 days.
    static uint32_t GetTickCount();

    // Tests replace the clock to drive time-outs without waiting; null restores it.
    using TickCountSource = uint32_t (*)();
    static void SetTickCountSource(TickCountSource source);

    static int GetRandomNumber(int min, int max);
};

} // namespace System
} // namespace Zorv
