#pragma once

#include "Basis/System/SingleThreadSynchronizeInvoke.h"

#include <QSharedPointer>
#include <QString>
#include <atomic>
#include <functional>
#include <mutex>

namespace Zorv {
namespace System {

// Runs its owner's save on a thread of its own, so that no caller waits for
// the disk; the asks made while a save is still queued are taken by that
// one.
class QueuedSaver
{
public:
    QueuedSaver(QString const& threadName, std::function<void()> save);
    // Waits for a save still queued.
    ~QueuedSaver();

    // One more change to save; the thread is made at the first.
    void SaveSoon();
    // Returns once the save queued before this call is done.
    void WaitForQueuedSave();

private:
    QSharedPointer<SingleThreadSynchronizeInvoke> Thread(bool make);

    QString const threadName_;
    std::function<void()> const save_;
    std::mutex lock_;
    QSharedPointer<SingleThreadSynchronizeInvoke> thread_;
    // A queued save is pending until it starts.
    std::atomic<bool> pending_{false};
};

} // namespace System
} // namespace Zorv
