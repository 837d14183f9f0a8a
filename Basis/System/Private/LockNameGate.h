#pragma once

#include <QString>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <sys/types.h>

namespace Zorv {
namespace System {
namespace Private {

// One holder at a time, within this process, of a lock file's name. Each
// holder opens the file on its own, and two open files of one process exclude
// each other as if they were strangers: the gate lets a holder wait for its
// own process's others and try the file only against other processes. Not a
// mutex: it may be left on another thread than the one that entered it.
class LockNameGate
{
public:
    // The gate of that lock file, shared by every holder of it in this process.
    static std::shared_ptr<LockNameGate> For(QString const& path);

    bool TryEnter();
    // Waits while another holder of this process is in: false after the time
    // limit.
    bool EnterWithin(unsigned int milliseconds);
    void Leave();

private:
    // A fork's child inherits the parent's holders in its copy of the gate,
    // but not their hold.
    bool HeldHere() const;
    // Under mutex_.
    void Take();

    std::mutex mutex_;
    std::condition_variable left_;
    bool held_ = false;
    pid_t holder_ = 0;
};

} // namespace Private
} // namespace System
} // namespace Zorv
