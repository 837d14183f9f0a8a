#include "Basis/System/SingleThreadSynchronizeInvoke.h"

namespace Zorv {
namespace System {

SingleThreadSynchronizeInvoke::SingleThreadSynchronizeInvoke(QString const& threadName)
    : SynchronizeInvoke(nullptr), invocationThread_(nullptr)
{
    workerThread_.start(QThread::InheritPriority);
    moveToThread(&workerThread_);
    {
        CriticalSectionLock guard(lock_);
        invocationThread_ = thread();
    }
    InvokeEntry(new ThreadMethodEntryT1<void, QString>(Asynchronous, &SingleThreadSynchronizeInvoke::InitRoutine,
                                                       threadName));
}

SingleThreadSynchronizeInvoke::~SingleThreadSynchronizeInvoke()
{
    Dispose(false);
    // A Dispose made on the worker itself left it to end on its own.
    if (QThread::currentThread() != &workerThread_)
        workerThread_.wait();
}

void SingleThreadSynchronizeInvoke::InitRoutine(QString name)
{
    SetCurrentThreadName(name);
}

bool SingleThreadSynchronizeInvoke::InvokeRequired()
{
    CriticalSectionLock guard(lock_);
    return invocationThread_ != nullptr && QThread::currentThread() != invocationThread_;
}

void SingleThreadSynchronizeInvoke::Dispose(bool processPending)
{
    DisposeAllTimers();
    bool const fromAnotherThread = InvokeRequired();
    {
        CriticalSectionLock guard(lock_);
        if (invocationThread_ == nullptr)
            return;
        invocationThread_ = nullptr;
        Close();
    }
    ProcessCallbacks(processPending);
    WakeupInvocationThread();
    if (fromAnotherThread)
    {
        workerThread_.quit();
        workerThread_.wait();
    }
}

void SingleThreadSynchronizeInvoke::OnWakeupInvocationThread()
{
    bool disposed = false;
    {
        CriticalSectionLock guard(lock_);
        disposed = invocationThread_ == nullptr;
    }
    if (!disposed)
    {
        SynchronizeInvoke::OnWakeupInvocationThread();
        return;
    }
    moveToThread(nullptr);
    workerThread_.quit();
}

} // namespace System
} // namespace Zorv
