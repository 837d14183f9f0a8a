#include "Basis/System/SingleThreadSynchronizeInvoke.h"

#include "Basis/System/HappensBefore.h"
#include "Basis/System/Logger.h"

namespace Zorv {
namespace System {

SingleThreadSynchronizeInvoke::SingleThreadSynchronizeInvoke(QString const& threadName)
    : SynchronizeInvoke(nullptr), invocationThread_(nullptr), hasWorker_(false)
{
    workerThread_.start(QThread::InheritPriority);
    hasWorker_ = workerThread_.isRunning();
    if (!hasWorker_)
    {
        LOG_ERROR(threadName << ": Cannot start the worker thread");
        Close();
        return;
    }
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
        WaitForWorker();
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
    if (!fromAnotherThread)
    {
        // The loop ends once the running entry returns.
        LeaveWorker();
        return;
    }
    // Only the worker ends its loop, after leaving it: another thread's quit
    // could end it under a wake-up still being posted.
    WakeupInvocationThread();
    WaitForWorker();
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
    LeaveWorker();
}

void SingleThreadSynchronizeInvoke::LeaveWorker()
{
    {
        // Posts begun before have woken the live loop; later ones find no thread.
        CriticalSectionLock guard(wakeupLock_);
        moveToThread(nullptr);
    }
    ZORV_HAPPENS_BEFORE(this);
    workerThread_.quit();
}

void SingleThreadSynchronizeInvoke::WaitForWorker()
{
    workerThread_.wait();
    ZORV_HAPPENS_AFTER(this);
}

} // namespace System
} // namespace Zorv
