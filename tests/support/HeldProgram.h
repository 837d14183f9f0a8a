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
    // As uid 65534 when asNobody (groups dropped first).
    explicit HeldProgram(QString const& path, bool asNobody = false);
    // After the first step in the child, which makes only the calls a forked
    // child of a threaded program may make; false from it ends the child.
    HeldProgram(QString const& path, std::function<bool()> const& inChild);
    ~HeldProgram();
    HeldProgram(HeldProgram const&) = delete;
    HeldProgram& operator=(HeldProgram const&) = delete;

    // False when it did not come to its stop.
    bool IsHeld() const { return held_; }
    pid_t GetPid() const { return pid_; }
    // Kills it and waits for its end.
    void End();

private:
    pid_t pid_;
    bool held_;
};

} // namespace Testing
} // namespace Zorv
