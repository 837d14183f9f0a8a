#pragma once

#include <QString>
#include <functional>
#include <sys/types.h>

namespace Zorv {
namespace Testing {

// A real program that runs but runs none of its code: started traced, it
// stops at its first instruction, so /proc/<pid>/exe is that program while
// it touches nothing. Killed with this object.
class HeldProgram
{
public:
    // As uid 65534 when asNobody (groups dropped first), from the file opened
    // before the drop: the user need not reach its folder (a build in a 0700
    // clone), and /proc shows the file itself, not a copy.
    explicit HeldProgram(QString const& path, bool asNobody = false);
    // After the first step in the child, which makes only the calls a forked
    // child of a threaded program may make; false from it ends the child.
    HeldProgram(QString const& path, std::function<bool()> const& inChild);
    // Forked now, the process runs another program (this one's) until Run()
    // starts the program: a process that changed its program since a list
    // read it.
    struct AtRun
    {
    };
    HeldProgram(QString const& path, AtRun);
    ~HeldProgram();
    HeldProgram(HeldProgram const&) = delete;
    HeldProgram& operator=(HeldProgram const&) = delete;

    // False when it did not come to its stop.
    bool IsHeld() const { return held_; }
    // For one made AtRun: starts the program and returns once it is held; false
    // when it did not come to its stop.
    bool Run();
    pid_t GetPid() const { return pid_; }
    // Kills it and waits for its end.
    void End();

private:
    // Waits for the child's stop at its exec.
    void WaitForTheStop();

    // Forks, makes the inChild step, and runs the file: opened before that step when openedFirst.
    void Hold(QString const& path, std::function<bool()> const& inChild, bool openedFirst);

    pid_t pid_;
    bool held_;
    // The child's exec waits for this end's close (AtRun); -1 otherwise.
    int release_ = -1;
};

} // namespace Testing
} // namespace Zorv
