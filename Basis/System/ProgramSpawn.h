#pragma once

#include <sys/types.h>

namespace Zorv {
namespace System {

// Where a spawned program's process stands among the caller's.
enum class SpawnGroup
{
    // A process group of its own, so that a kill of the group reaches its children.
    OwnGroup,
    // A session of its own, so that it runs on by itself.
    OwnSession
};

// SIGTERM in the spawned program.
enum class SpawnTermination
{
    // At its default, unblocked.
    Default,
    // Blocked through the exec, so that the program decides what becomes of
    // it before any can end it (one kept through its unit's stop ignores it).
    Blocked
};

// Starts the program by posix_spawn with its input from /dev/null, no signal
// blocked and the stop signals at their defaults: the service blocks SIGTERM in
// every thread, which a child would otherwise inherit through exec. The child
// runs none of this process's code before its exec, so a lock another thread
// held at that moment cannot stop it. Returns 0 or the errno value.
int SpawnProgram(pid_t& pid, char const* program, char* const argv[], char* const envp[], SpawnGroup group,
                 SpawnTermination termination = SpawnTermination::Default);

} // namespace System
} // namespace Zorv
