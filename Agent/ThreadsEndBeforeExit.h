#pragma once

namespace Zorv {

// Qt never joins the threads it ends: its D-Bus thread ends among the static
// objects' destructors, at the very end of the process, and may still be on
// its last steps, freeing its own data, when exit goes on. The process waits
// there, for a bounded time, until no thread Qt named is left, so that what
// each of them owns is freed before the process ends and the exit-time
// checks run.
class ThreadsEndBeforeExit
{
public:
    // First thing in main, before any thread starts: the wait then comes
    // after the destructors of every static object Qt makes later.
    static void Install();
};

} // namespace Zorv
