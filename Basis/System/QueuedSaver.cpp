#include "Basis/System/QueuedSaver.h"

#include "Basis/System/Delegate.h"

namespace Zorv {
namespace System {

QueuedSaver::QueuedSaver(QString const& threadName, std::function<void()> save)
    : threadName_(threadName), save_(std::move(save))
{
}

QueuedSaver::~QueuedSaver()
{
    WaitForQueuedSave();
    QSharedPointer<SingleThreadSynchronizeInvoke> const thread = Thread(false);
    if (!thread.isNull())
        thread->Dispose(false);
}

QSharedPointer<SingleThreadSynchronizeInvoke> QueuedSaver::Thread(bool make)
{
    std::lock_guard<std::mutex> const guard(lock_);
    if (make && thread_.isNull())
        thread_.reset(new SingleThreadSynchronizeInvoke(threadName_));
    return thread_;
}

void QueuedSaver::SaveSoon()
{
    if (pending_.exchange(true))
        return;
    QueuedSaver* const self = this;
    Thread(true)->InvokeNowOrAsync(Delegate<void()>([self] {
        self->pending_ = false;
        self->save_();
    }));
}

void QueuedSaver::WaitForQueuedSave()
{
    QSharedPointer<SingleThreadSynchronizeInvoke> const thread = Thread(false);
    if (!thread.isNull())
        thread->InvokeNowOrSync(Delegate<void()>([] {}));
}

} // namespace System
} // namespace Zorv
