/*
 * Keeps one state under a mutex; the first Open or End settles it and later calls change nothing.
 */
#include "Service/Update/Private/ListenersGate.h"

namespace Zorv {
namespace Update {
namespace Private {

void ListenersGate::Open()
{
    Decide(State::Open);
}

void ListenersGate::End()
{
    Decide(State::Ended);
}

bool ListenersGate::Wait()
{
    std::unique_lock<std::mutex> lock(mutex_);
    // The state is tested before sleeping, so a Wait after the decision returns at once.
    decided_.wait(lock, [this] { return state_ != State::Waiting; });
    return state_ == State::Open;
}

void ListenersGate::Decide(State state)
{
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (state_ == State::Waiting)
            state_ = state;
    }
    decided_.notify_all();
}

} // namespace Private
} // namespace Update
} // namespace Zorv
