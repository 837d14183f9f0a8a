#pragma once

#include <condition_variable>
#include <mutex>

namespace Zorv {
namespace Update {
namespace Private {

// Holds the start's walks of folders other users fill until the service's
// pipes listen, so that nothing planted there delays them; the stop ends the
// wait as well, so that a stop during the start never hangs on it. Whichever
// comes first decides, once.
class ListenersGate
{
public:
    void Open();
    void End();
    // True when the pipes listen, false when the stop came first.
    bool Wait();

private:
    enum class State
    {
        Waiting,
        Open,
        Ended
    };

    void Decide(State state);

    std::mutex mutex_;
    std::condition_variable decided_;
    State state_ = State::Waiting;
};

} // namespace Private
} // namespace Update
} // namespace Zorv
