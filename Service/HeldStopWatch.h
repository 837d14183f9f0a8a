#pragma once

#include <QString>
#include <QStringList>

namespace Zorv {

// Watches the content work from the start to the end of the stop, asleep
// while no content step runs. A content step that waits past
// ContentStep::HELD_STEP_SECONDS is logged once. A stop
// that still finds a content step under way STOP_BOUND_MILLISECONDS after
// SIGTERM cannot end by itself, since the step's call waits in the kernel for
// another user: the service then removes its pipes, writes its last log line,
// closes every descriptor but those of the content lock and of the content
// folders' entries, where the held call is (the run lock's, the settings',
// the devices', the sockets' and the log's among the closed), and ends with
// _exit, running no destructor; the stores and the settings lie in folders
// no other user may list, so no save of theirs is among what is held. The
// held thread keeps the process until its call returns and makes that call;
// the content lock
// stays taken until then, so that no later process changes the folders
// beside it, and a next service starts and serves meanwhile.
class HeldStopWatch
{
public:
    // Past systemd's patience for no step of the stop's own (2 s for a
    // control run, 0.5 s for the clean-up), well within the unit's stop
    // time-out, so that the run lock and the pipes go before any SIGKILL.
    static constexpr int STOP_BOUND_MILLISECONDS = 5000;

    // Once, at the start: the content lock's file, the pipes' paths, and how
    // the paths of the content folders' entries begin.
    static void Start(QString const& contentLockPath, QStringList const& pipePaths,
                      QStringList const& contentPrefixes);
    // At the stop's end: the watch ends.
    static void End();
    // A content step has begun: the watch, asleep while none ran, looks again.
    static void Wake();
};

} // namespace Zorv
