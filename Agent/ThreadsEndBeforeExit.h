#pragma once

#include <chrono>

namespace Zorv {

// Qt never joins the threads it ends: its D-Bus thread ends among the static
// objects' destructors, at the very end of the process, and may still be on
// its last steps, freeing its own data, when exit goes on. The process waits
// there, for a bounded time, until no thread Qt named is left on its way out,
// so that what each of them owns is freed before the process ends and the
// exit-time checks run.
class ThreadsEndBeforeExit
{
public:
    // A thread's last steps take microseconds; a second covers a core shared
    // with busy programs, and a named thread that does not end delays the exit
    // by no more.
    static constexpr std::chrono::milliseconds LongestWait{1000};

    // First thing in main, before any thread starts: the wait then comes
    // after the destructors of every static object Qt makes later.
    static void Install();
    // Whether a thread other than the caller's carries a name of its own (Qt
    // names every thread it starts, while threads started otherwise keep the
    // program's, the main thread's, now or when Install ran) and runs. A thread on its last steps runs; one asleep waits
    // for work, as a worker that a library never ends does, and keeps the
    // process from ending no longer.
    static bool NamedThreadEnds();
};

} // namespace Zorv
