#pragma once

#include "Basis/System/Logger.h"
#include "Basis/System/Service.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <mutex>
#include <sys/wait.h>
#include <utility>

namespace Zorv {
namespace Communication {

// The runs of the service's own program with a control switch ("/restart")
// that agents ask for, one at a time in the order asked: a restart asked right
// after the disabling of the conflicting units (the permission-denied view asks
// for both at once) stops the service only once they are disabled, and a flood
// of asks (a held key) starts one run, with each switch waiting at most once.
// What waits is dropped when a run is ended by a signal, as the stop of the
// unit ends it, and nothing starts once the service stops.
class ControlSwitchRuns
{
public:
    // Starts the run, false when it cannot; ended is called once with the run's
    // wait status when it has ended, never from within the call.
    using Starter =
        std::function<bool(QString const& controlSwitch, std::function<void(int waitStatus)> const& ended)>;

    explicit ControlSwitchRuns(Starter starter) : starter_(std::move(starter)) {}
    ControlSwitchRuns(ControlSwitchRuns const&) = delete;
    ControlSwitchRuns& operator=(ControlSwitchRuns const&) = delete;

    void Ask(QString const& controlSwitch)
    {
        std::lock_guard<std::mutex> const lock(mutex_);
        // Asked again, it runs after what was asked before it.
        waiting_.removeAll(controlSwitch);
        waiting_.append(controlSwitch);
        StartNext();
    }

private:
    void Ended(int waitStatus)
    {
        std::lock_guard<std::mutex> const lock(mutex_);
        running_ = false;
        if (WIFSIGNALED(waitStatus) && !waiting_.isEmpty())
        {
            LOG_INFO("ControlSwitchRuns: a run was ended by signal " << WTERMSIG(waitStatus) << "; "
                                                                     << waiting_.join(' ') << " not run");
            waiting_.clear();
        }
        StartNext();
    }

    // Under the lock.
    void StartNext()
    {
        if (System::Service::IsStopRequested())
            waiting_.clear();
        while (!running_ && !waiting_.isEmpty())
            running_ = starter_(waiting_.takeFirst(), [this](int waitStatus) { Ended(waitStatus); });
    }

    Starter const starter_;
    std::mutex mutex_;
    bool running_ = false;
    QStringList waiting_;
};

} // namespace Communication
} // namespace Zorv
