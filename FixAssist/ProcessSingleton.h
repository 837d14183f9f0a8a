#pragma once

#include "Basis/System/EventHandle.h"

#include <QScopedPointer>
#include <atomic>

namespace Zorv {

// One object per process, made by the first caller from any thread: later
// callers read the published pointer without the lock. It lives until exit,
// or until Reset.
template <typename T>
class ProcessSingleton
{
public:
    // make() is called at most once; an exception from it leaves nothing made.
    template <typename Make>
    T* Get(Make const& make)
    {
        if (T* object = published_.load(std::memory_order_acquire))
            return object;
        System::CriticalSectionLock guard(lock_);
        if (!owner_)
        {
            owner_.reset(make());
            published_.store(owner_.data(), std::memory_order_release);
        }
        return owner_.data();
    }

    // Deletes the object, so that the next Get makes a new one. Only while no
    // other thread holds or asks for it: a test that needs its own setting.
    void Reset()
    {
        System::CriticalSectionLock guard(lock_);
        published_.store(nullptr, std::memory_order_release);
        owner_.reset();
    }

private:
    std::atomic<T*> published_{nullptr};
    QScopedPointer<T> owner_;
    System::CriticalSection lock_;
};

} // namespace Zorv
