#pragma once

#include "Basis/System/SynchronizeInvoke.h"

#include <QThread>

namespace Zorv {
namespace System {

// An invocation queue with a worker thread of its own, named at its start.
class SingleThreadSynchronizeInvoke : public SynchronizeInvoke
{
    Q_OBJECT

public:
    explicit SingleThreadSynchronizeInvoke(QString const& threadName);
    ~SingleThreadSynchronizeInvoke() override;

    // Disposes the timers after everything already queued, settles what is
    // still pending (run when processPending, else released without running)
    // and stops the worker. A second call does nothing.
    void Dispose(bool processPending);

    bool InvokeRequired() override;

    // False when the worker thread could not be started (logged): the queue
    // then behaves as a disposed one and nothing ever waits for that thread.
    bool HasWorker() const { return hasWorker_; }

    static void InitRoutine(QString name);

protected:
    void OnWakeupInvocationThread() override;

private:
    // On the worker: moves the queue off its thread, then ends the thread's loop.
    void LeaveWorker();
    void WaitForWorker();

    QThread* invocationThread_;
    QThread workerThread_;
    bool hasWorker_;
};

} // namespace System
} // namespace Zorv
