#include "Basis/System/Private/LockNameGate.h"

#include <chrono>
#include <map>
#include <unistd.h>

namespace Zorv {
namespace System {
namespace Private {

namespace {

struct Gates
{
    std::mutex mutex;
    // An entry lives as long as a holder object of its name does.
    std::map<QString, std::weak_ptr<LockNameGate>> byPath;
};

// Never destroyed: a holder object may outlive the statics at exit.
Gates& AllGates()
{
    static Gates* const gates = new Gates;
    return *gates;
}

} // namespace

std::shared_ptr<LockNameGate> LockNameGate::For(QString const& path)
{
    Gates& gates = AllGates();
    std::lock_guard<std::mutex> guard(gates.mutex);
    std::weak_ptr<LockNameGate>& entry = gates.byPath[path];
    std::shared_ptr<LockNameGate> gate = entry.lock();
    if (gate)
        return gate;
    gate.reset(new LockNameGate, [path](LockNameGate* ended) {
        delete ended;
        Gates& all = AllGates();
        std::lock_guard<std::mutex> erasing(all.mutex);
        auto const found = all.byPath.find(path);
        // A holder made meanwhile has its own gate under the name: it stays.
        if (found != all.byPath.end() && found->second.expired())
            all.byPath.erase(found);
    });
    entry = gate;
    return gate;
}

bool LockNameGate::HeldHere() const
{
    return held_ && holder_ == ::getpid();
}

void LockNameGate::Take()
{
    held_ = true;
    holder_ = ::getpid();
}

bool LockNameGate::TryEnter()
{
    std::lock_guard<std::mutex> guard(mutex_);
    if (HeldHere())
        return false;
    Take();
    return true;
}

bool LockNameGate::EnterWithin(unsigned int milliseconds)
{
    std::unique_lock<std::mutex> guard(mutex_);
    if (!left_.wait_for(guard, std::chrono::milliseconds(milliseconds), [this] { return !HeldHere(); }))
        return false;
    Take();
    return true;
}

void LockNameGate::Leave()
{
    {
        std::lock_guard<std::mutex> guard(mutex_);
        held_ = false;
    }
    left_.notify_all();
}

} // namespace Private
} // namespace System
} // namespace Zorv
