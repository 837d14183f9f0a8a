#include "Basis/System/EventHandle.h"

#include <cerrno>
#include <climits>
#include <linux/futex.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace Zorv {
namespace System {

namespace {

timespec DeadlineAfter(int milliseconds)
{
    timespec deadline{};
    clock_gettime(CLOCK_MONOTONIC, &deadline);
    if (milliseconds < 0)
        milliseconds = 0;
    deadline.tv_sec += milliseconds / 1000;
    deadline.tv_nsec += static_cast<long>(milliseconds % 1000) * 1000000L;
    if (deadline.tv_nsec >= 1000000000L)
    {
        deadline.tv_sec += 1;
        deadline.tv_nsec -= 1000000000L;
    }
    return deadline;
}

// Sleeps while the word holds 0; an absolute CLOCK_MONOTONIC deadline or none.
int FutexWait(std::atomic<int>* word, timespec const* deadline)
{
    return static_cast<int>(syscall(SYS_futex, reinterpret_cast<int*>(word), FUTEX_WAIT_BITSET_PRIVATE, 0, deadline,
                                    nullptr, FUTEX_BITSET_MATCH_ANY));
}

void FutexWakeOne(std::atomic<int>* word)
{
    syscall(SYS_futex, reinterpret_cast<int*>(word), FUTEX_WAKE_PRIVATE, 1, nullptr, nullptr, 0);
}

} // namespace

EventHandle::EventHandle() : created_(false), signalled_(0)
{
}

EventHandle::EventHandle(EventHandle const& other) : created_(other.created_), signalled_(other.signalled_.load())
{
}

EventHandle& EventHandle::operator=(EventHandle const& other)
{
    created_ = other.created_;
    signalled_.store(other.signalled_.load());
    return *this;
}

EventHandle::~EventHandle() = default;

EventHandle EventHandle::CreateAutoResetEvent()
{
    EventHandle handle;
    handle.created_ = true;
    return handle;
}

void EventHandle::Dispose()
{
    created_ = false;
}

bool EventHandle::Set()
{
    signalled_.store(1, std::memory_order_release);
    // The waiter may already have taken the signal and freed the handle: the
    // wake-up only names the address and never reads or writes it.
    FutexWakeOne(&signalled_);
    return true;
}

bool EventHandle::Reset()
{
    signalled_.store(0, std::memory_order_release);
    return true;
}

bool EventHandle::TryConsume()
{
    int expected = 1;
    return signalled_.compare_exchange_strong(expected, 0, std::memory_order_acquire);
}

bool EventHandle::WaitUntil(timespec const* deadline)
{
    while (!TryConsume())
    {
        if (FutexWait(&signalled_, deadline) != 0 && errno == ETIMEDOUT)
            return TryConsume();
    }
    return true;
}

bool EventHandle::WaitOne()
{
    return WaitUntil(nullptr);
}

bool EventHandle::WaitOne(int milliseconds)
{
    timespec const deadline = DeadlineAfter(milliseconds);
    return WaitUntil(&deadline);
}

bool EventHandle::WaitAll(EventHandle& first, EventHandle& second)
{
    return first.WaitOne() && second.WaitOne();
}

bool EventHandle::WaitAll(EventHandle& first, EventHandle& second, EventHandle& third)
{
    return first.WaitOne() && second.WaitOne() && third.WaitOne();
}

bool EventHandle::WaitAll(QVector<EventHandle>& handles)
{
    for (EventHandle& handle : handles)
    {
        if (!handle.WaitOne())
            return false;
    }
    return true;
}

bool EventHandle::WaitAll(QVector<EventHandle*>& handles)
{
    for (EventHandle* handle : handles)
    {
        if (!handle->WaitOne())
            return false;
    }
    return true;
}

bool EventHandle::WaitAll(EventHandle& first, EventHandle& second, int milliseconds)
{
    QVector<EventHandle*> handles{&first, &second};
    return WaitAll(handles, milliseconds);
}

bool EventHandle::WaitAll(EventHandle& first, EventHandle& second, EventHandle& third, int milliseconds)
{
    QVector<EventHandle*> handles{&first, &second, &third};
    return WaitAll(handles, milliseconds);
}

bool EventHandle::WaitAll(QVector<EventHandle>& handles, int milliseconds)
{
    QVector<EventHandle*> pointers;
    pointers.reserve(handles.size());
    for (EventHandle& handle : handles)
        pointers.append(&handle);
    return WaitAll(pointers, milliseconds);
}

bool EventHandle::WaitAll(QVector<EventHandle*>& handles, int milliseconds)
{
    // One deadline for the whole call.
    timespec const deadline = DeadlineAfter(milliseconds);
    for (EventHandle* handle : handles)
    {
        if (!handle->WaitUntil(&deadline))
            return false;
    }
    return true;
}

CriticalSection::CriticalSection()
{
    pthread_mutexattr_t attributes;
    pthread_mutexattr_init(&attributes);
    pthread_mutexattr_settype(&attributes, PTHREAD_MUTEX_RECURSIVE);
    pthread_mutex_init(&mutex_, &attributes);
    pthread_mutexattr_destroy(&attributes);
}

CriticalSection::~CriticalSection()
{
    pthread_mutex_destroy(&mutex_);
}

void CriticalSection::Lock()
{
    pthread_mutex_lock(&mutex_);
}

void CriticalSection::Unlock()
{
    pthread_mutex_unlock(&mutex_);
}

} // namespace System
} // namespace Zorv
