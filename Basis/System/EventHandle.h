#pragma once

#include <QVector>
#include <atomic>
#include <ctime>
#include <pthread.h>

namespace Zorv {
namespace System {

// Auto-reset event: one Set releases one wait. A copy is an event of its own
// with the source's flags. Built on a futex word, so Set never touches the
// handle after the waiter may have been released (waiters free their handles
// right after a wait).
class EventHandle
{
public:
    EventHandle();
    EventHandle(EventHandle const& other);
    EventHandle& operator=(EventHandle const& other);
    ~EventHandle();

    static EventHandle CreateAutoResetEvent();
    void Dispose();

    explicit operator bool() const { return created_; }
    bool operator!() const { return !created_; }

    bool Set();
    bool Reset();
    bool WaitOne();
    bool WaitOne(int milliseconds);

    static bool WaitAll(EventHandle& first, EventHandle& second);
    static bool WaitAll(EventHandle& first, EventHandle& second, EventHandle& third);
    static bool WaitAll(QVector<EventHandle>& handles);
    static bool WaitAll(QVector<EventHandle*>& handles);
    static bool WaitAll(EventHandle& first, EventHandle& second, int milliseconds);
    static bool WaitAll(EventHandle& first, EventHandle& second, EventHandle& third, int milliseconds);
    static bool WaitAll(QVector<EventHandle>& handles, int milliseconds);
    static bool WaitAll(QVector<EventHandle*>& handles, int milliseconds);

private:
    bool TryConsume();
    bool WaitUntil(timespec const* deadline);

    bool created_;
    std::atomic<int> signalled_;
};

// Recursive in-process lock.
class CriticalSection
{
public:
    CriticalSection();
    ~CriticalSection();
    CriticalSection(CriticalSection const&) = delete;
    CriticalSection& operator=(CriticalSection const&) = delete;

    void Lock();
    void Unlock();

private:
    pthread_mutex_t mutex_;
};

// Holds a critical section for the lifetime of a scope.
class CriticalSectionLock
{
public:
    explicit CriticalSectionLock(CriticalSection& section) : section_(section) { section_.Lock(); }
    ~CriticalSectionLock() { section_.Unlock(); }
    CriticalSectionLock(CriticalSectionLock const&) = delete;
    CriticalSectionLock& operator=(CriticalSectionLock const&) = delete;

private:
    CriticalSection& section_;
};

} // namespace System
} // namespace Zorv
