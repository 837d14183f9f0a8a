/*
 * Forks twice: the outer child makes the namespaces, and its own child runs the body inside them,
 * the result coming back as an exit code through both waits.
 */
#include "tests/support/OwnProcessNamespace.h"

#include "tests/support/ForkedChild.h"

#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

namespace Zorv {
namespace Testing {

int RunInOwnProcessNamespace(std::function<int()> const& body)
{
    ForkedChild child([&body](ChildChannel&) {
        // Private mounts keep the /proc mounted below from spreading to the machine.
        if (::unshare(CLONE_NEWPID | CLONE_NEWNS) != 0 ||
            ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
            return NO_PROCESS_NAMESPACE;
        // The namespace's first process is the next one forked.
        pid_t const first = ::fork();
        if (first == 0)
            ::_exit(::mount("proc", "/proc", "proc", MS_NOSUID | MS_NODEV | MS_NOEXEC, nullptr) == 0
                        ? body()
                        : NO_PROCESS_NAMESPACE);
        int status = 0;
        // A body ended by a signal has no exit code and comes back as 78, distinct from 77.
        if (first < 0 || ::waitpid(first, &status, 0) != first || !WIFEXITED(status))
            return NO_PROCESS_NAMESPACE + 1;
        return WEXITSTATUS(status);
    });
    return child.Wait(120000);
}

} // namespace Testing
} // namespace Zorv
