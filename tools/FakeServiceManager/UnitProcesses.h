#pragma once

#include <functional>
#include <set>
#include <string>
#include <sys/types.h>
#include <vector>

namespace Zorv {
namespace Tools {

// The processes of one unit, as a control group holds them: every process
// below this one. This process is their subreaper, so a process whose parent
// ends comes back to it, and none leaves the unit by forking twice or by a
// session of its own.
class UnitProcesses
{
public:
    // Each event as one line of text.
    explicit UnitProcesses(std::function<void(std::string const&)> say);

    // False when the kernel refuses (it says why in errno).
    static bool BecomeSubreaper();

    // The command as the unit's main process, in a session of its own, its
    // output on this process's standard error; false when it cannot fork.
    bool StartMain(std::vector<std::string> const& command);
    bool IsMainRunning() const { return main_ > 0; }
    // The unit has given its main process up (a stop that timed out): a start forks a new one beside it.
    void ForgetMain() { main_ = 0; }

    // Reaps every ended child, and tells when the main process ended.
    void Reap();
    // True when no process of the unit is left: every one comes back to this
    // process as it loses its parent, so none is left once no child is.
    static bool IsEmpty();

    // A SIGTERM step of systemd's stop: SIGTERM and SIGCONT to every process
    // the unit holds now, none to those it forks later. Says nothing.
    void Terminate();
    // A SIGKILL step: SIGKILL to every process left.
    static void Kill();
    // How many processes the unit holds.
    static std::size_t Count() { return List().size(); }
    // The processes the last Terminate signalled, as text.
    std::string const& Terminated() const { return terminated_; }

private:
    // Every process below this one that is not reaped yet.
    static std::set<pid_t> List();

    std::function<void(std::string const&)> say_;
    pid_t main_ = 0;
    std::string terminated_;
};

} // namespace Tools
} // namespace Zorv
