#pragma once

#include <QString>

namespace Zorv {

// The content work's steps (the usage marks and folders, the start's clean-up,
// installs) write in folders other users may list or write, where anyone who
// may mount a FUSE file system can keep a call waiting as long as he likes,
// with the lock it holds; so does the start's one copy of the stores from the
// data folder, which agents list. Each such step runs within a ContentStep,
// so that the service can tell which one waits: the watch logs a step once it has run
// past HELD_STEP_SECONDS, and the stop ends the process around a step still
// under way past its bound (HeldStopWatch), which sleeps while none runs and
// is woken by the next one's start.
class ContentStep
{
public:
    // Far beyond any step's own work on a loaded machine (the clean-up keeps
    // to 0.5 s a start, an install to its archive's copy).
    static constexpr int HELD_STEP_SECONDS = 5;

    explicit ContentStep(char const* name);
    ~ContentStep();
    ContentStep(ContentStep const&) = delete;
    ContentStep& operator=(ContentStep const&) = delete;

    // The innermost step of each thread that has run past the given time and
    // was not reported yet, each reported once: their names, joined.
    static QString TakeNewlyHeld(long long milliseconds);
    // The name of the step that has run longest, empty when none runs.
    static QString Oldest();
    static bool AnyRunning();

private:
    unsigned long long id_;
};

} // namespace Zorv
