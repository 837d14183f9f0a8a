#include "Basis/System/SynchronizeInvoke.h"

#include "Basis/System/EscapedException.h"
#include "Basis/System/HappensBefore.h"
#include "Basis/System/ThreadName.h"

#include <QCoreApplication>
#include <QEvent>
#include <QThread>
#include <QTimerEvent>

namespace Zorv {
namespace System {

int const SynchronizeInvoke::callbackEvent_ = QEvent::registerEventType();

SynchronizeInvoke::SynchronizeInvoke(QObject* parent)
    : QObject(parent), lastTimerId_(0), wakeupPosted_(false), closed_(false)
{
}

SynchronizeInvoke::~SynchronizeInvoke()
{
    ProcessCallbacks(false);
}

bool SynchronizeInvoke::InvokeRequired()
{
    CriticalSectionLock guard(lock_);
    return QThread::currentThread() != thread();
}

void SynchronizeInvoke::InvokeEntry(ThreadMethodEntry* entry)
{
    INVOKE_TYPE const type = entry->GetInvokeType();
    {
        CriticalSectionLock guard(lock_);
        if (closed_ && type == Asynchronous)
        {
            delete entry;
            return;
        }
        pending_.enqueue(entry);
    }
    if (type != Asynchronous && !InvokeRequired())
    {
        // On the owner thread: everything queued before this entry runs first.
        ProcessCallbacks(true);
    }
    else
    {
        PostWakeupOnce();
    }
    if (type == Synchronous)
        entry->GetEntryWaitHandle().WaitOne();
}

void SynchronizeInvoke::PostWakeupOnce()
{
    {
        CriticalSectionLock guard(lock_);
        // A wake-up on its way drains whatever is queued before it is handled.
        if (wakeupPosted_)
            return;
        wakeupPosted_ = true;
    }
    WakeupInvocationThread();
}

bool SynchronizeInvoke::WakeupInvocationThread()
{
    auto* event = new QEvent(static_cast<QEvent::Type>(callbackEvent_));
    ZORV_HAPPENS_BEFORE(event);
    CriticalSectionLock guard(wakeupLock_);
    QCoreApplication::postEvent(this, event);
    return true;
}

void SynchronizeInvoke::customEvent(QEvent* event)
{
    ZORV_HAPPENS_AFTER(event);
    if (event->type() != callbackEvent_)
        return;
    {
        CriticalSectionLock guard(lock_);
        wakeupPosted_ = false;
    }
    OnWakeupInvocationThread();
}

void SynchronizeInvoke::OnWakeupInvocationThread()
{
    ProcessCallbacks(true);
}

void SynchronizeInvoke::ProcessCallbacks(bool invoke)
{
    while (TryProcessCallback(invoke))
    {
    }
}

bool SynchronizeInvoke::TryProcessCallback(bool invoke)
{
    ThreadMethodEntry* entry = nullptr;
    {
        CriticalSectionLock guard(lock_);
        if (pending_.isEmpty())
            return false;
        entry = pending_.dequeue();
    }
    if (invoke)
        EscapedException::RunGuarded([entry] { entry->Invoke(); });
    Complete(entry);
    return true;
}

void SynchronizeInvoke::Complete(ThreadMethodEntry* entry)
{
    if (entry->GetInvokeType() == Asynchronous)
    {
        delete entry;
        return;
    }
    // Once the handle is set the entry belongs to its waiter (or its shared
    // result) and may be gone; the keep-alive share is dropped after that.
    QSharedPointer<AsyncResultCore> const keepAlive = entry->TakeKeepAlive();
    entry->GetEntryWaitHandle().Set();
}

void SynchronizeInvoke::Close()
{
    CriticalSectionLock guard(lock_);
    closed_ = true;
}

unsigned int SynchronizeInvoke::CreateTimer()
{
    CriticalSectionLock guard(lock_);
    unsigned int const id = ++lastTimerId_;
    timers_.insert(id, TimerInfo());
    return id;
}

void SynchronizeInvoke::StartTimer(unsigned int id, Delegate<void()> const& callbacks, int interval, bool runNow)
{
    InvokeNowOrAsync(Delegate<void(unsigned int, Delegate<void()>, int, bool)>(this, &SynchronizeInvoke::StartTimerRoutine),
                     id, callbacks, interval, runNow);
}

void SynchronizeInvoke::StopTimer(unsigned int id)
{
    InvokeNowOrAsync(Delegate<void(unsigned int, bool)>(this, &SynchronizeInvoke::StopTimerRoutine), id, false);
}

void SynchronizeInvoke::DisposeTimer(unsigned int id)
{
    InvokeNowOrSync(Delegate<void(unsigned int, bool)>(this, &SynchronizeInvoke::StopTimerRoutine), id, true);
}

void SynchronizeInvoke::StopAllTimers()
{
    InvokeNowOrAsync(Delegate<void(bool)>(this, &SynchronizeInvoke::StopAllTimersRoutine), false);
}

void SynchronizeInvoke::DisposeAllTimers()
{
    InvokeNowOrSync(Delegate<void(bool)>(this, &SynchronizeInvoke::StopAllTimersRoutine), true);
}

void SynchronizeInvoke::StartTimerRoutine(unsigned int id, Delegate<void()> callbacks, int interval, bool runNow)
{
    {
        CriticalSectionLock guard(lock_);
        auto timer = timers_.find(id);
        if (timer == timers_.end() || closed_)
            return;
        if (timer->qtTimerId != 0)
            killTimer(timer->qtTimerId);
        timer->qtTimerId = startTimer(interval);
        timer->callbacks = callbacks;
    }
    if (runNow)
        callbacks();
}

void SynchronizeInvoke::StopTimerRoutine(unsigned int id, bool dispose)
{
    CriticalSectionLock guard(lock_);
    auto timer = timers_.find(id);
    if (timer == timers_.end())
        return;
    if (timer->qtTimerId != 0)
        killTimer(timer->qtTimerId);
    timer->qtTimerId = 0;
    if (dispose)
        timers_.erase(timer);
}

void SynchronizeInvoke::StopAllTimersRoutine(bool dispose)
{
    CriticalSectionLock guard(lock_);
    for (TimerInfo& timer : timers_)
    {
        if (timer.qtTimerId != 0)
            killTimer(timer.qtTimerId);
        timer.qtTimerId = 0;
    }
    if (dispose)
        timers_.clear();
}

void SynchronizeInvoke::timerEvent(QTimerEvent* event)
{
    Delegate<void()> callbacks;
    bool matched = false;
    {
        CriticalSectionLock guard(lock_);
        for (TimerInfo const& timer : qAsConst(timers_))
        {
            if (timer.qtTimerId == event->timerId())
            {
                callbacks = timer.callbacks;
                matched = true;
            }
        }
    }
    if (!matched)
        return;
    EscapedException::RunGuarded([&callbacks] { callbacks(); });
    ProcessCallbacks(true);
}

void SynchronizeInvoke::SetCurrentThreadName(QString const& name)
{
    ThreadName::SetCurrent(name);
}

void SynchronizeInvoke::SetCurrentThreadNameImpl(char const* name)
{
    ThreadName::SetCurrent(QString::fromLocal8Bit(name));
}

} // namespace System
} // namespace Zorv
