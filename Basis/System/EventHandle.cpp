#include "Basis/System/EventHandle.h"

#include <cerrno>
#include <ctime>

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

} // namespace

EventHandle::EventHandle() : mutex_(), condition_(), created_(false), signalled_(false)
{
}

EventHandle::EventHandle(EventHandle const& other) : mutex_(), condition_(), created_(false), signalled_(false)
{
    if (other.created_)
        CreatePrimitives(other.IsSignalledNow());
    else
        signalled_ = other.signalled_;
}

EventHandle& EventHandle::operator=(EventHandle const& other)
{
    if (this == &other)
        return *this;
    bool const created = other.created_;
    bool const signalled = created ? other.IsSignalledNow() : other.signalled_;
    Dispose();
    if (created)
        CreatePrimitives(signalled);
    else
        signalled_ = signalled;
    return *this;
}

EventHandle::~EventHandle()
{
    // Owners dispose their handles; a handle left created is released here so
    // that copies made in passing do not leak their primitives.
    Dispose();
}

void EventHandle::CreatePrimitives(bool signalled)
{
    pthread_mutex_init(&mutex_, nullptr);
    pthread_condattr_t attributes;
    pthread_condattr_init(&attributes);
    pthread_condattr_setclock(&attributes, CLOCK_MONOTONIC);
    pthread_cond_init(&condition_, &attributes);
    pthread_condattr_destroy(&attributes);
    created_ = true;
    signalled_ = signalled;
}

bool EventHandle::IsSignalledNow() const
{
    auto* mutex = const_cast<pthread_mutex_t*>(&mutex_);
    pthread_mutex_lock(mutex);
    bool const signalled = signalled_;
    pthread_mutex_unlock(mutex);
    return signalled;
}

EventHandle EventHandle::CreateAutoResetEvent()
{
    EventHandle handle;
    handle.CreatePrimitives(false);
    return handle;
}

void EventHandle::Dispose()
{
    if (!created_)
        return;
    pthread_cond_destroy(&condition_);
    pthread_mutex_destroy(&mutex_);
    created_ = false;
}

bool EventHandle::Set()
{
    pthread_mutex_lock(&mutex_);
    signalled_ = true;
    pthread_cond_signal(&condition_);
    pthread_mutex_unlock(&mutex_);
    return true;
}

bool EventHandle::Reset()
{
    pthread_mutex_lock(&mutex_);
    signalled_ = false;
    pthread_mutex_unlock(&mutex_);
    return true;
}

bool EventHandle::WaitOne()
{
    pthread_mutex_lock(&mutex_);
    while (!signalled_)
    {
        if (pthread_cond_wait(&condition_, &mutex_) != 0)
        {
            signalled_ = false;
            pthread_mutex_unlock(&mutex_);
            return false;
        }
    }
    signalled_ = false;
    pthread_mutex_unlock(&mutex_);
    return true;
}

bool EventHandle::WaitUntil(timespec const& deadline)
{
    pthread_mutex_lock(&mutex_);
    bool success = true;
    while (!signalled_)
    {
        if (pthread_cond_timedwait(&condition_, &mutex_, &deadline) != 0)
        {
            success = signalled_;
            break;
        }
    }
    signalled_ = false;
    pthread_mutex_unlock(&mutex_);
    return success;
}

bool EventHandle::WaitOne(int milliseconds)
{
    return WaitUntil(DeadlineAfter(milliseconds));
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
        if (!handle->WaitUntil(deadline))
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
