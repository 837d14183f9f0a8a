/*
 * Keeps a process-wide list of the content steps under way: the constructor appends an entry, the
 * destructor removes it by its id. Entries are appended under one lock, so the list stays in order
 * of start, which TakeNewlyHeld and Oldest rely on.
 */
#include "Service/ContentStep.h"

#include "Service/HeldStopWatch.h"

#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

namespace Zorv {

namespace {

struct Running
{
    unsigned long long id;
    std::thread::id thread;
    // A bare pointer: the text must outlive the step, as a literal does.
    char const* name;
    std::chrono::steady_clock::time_point since;
    bool reported;
};

std::mutex runningLock;
std::vector<Running> running;
unsigned long long lastId = 0;

} // namespace

ContentStep::ContentStep(char const* name)
{
    {
        std::lock_guard<std::mutex> const guard(runningLock);
        id_ = ++lastId;
        running.push_back({id_, std::this_thread::get_id(), name, std::chrono::steady_clock::now(), false});
    }
    // Outside the lock above, which the watch takes under its own.
    HeldStopWatch::Wake();
}

ContentStep::~ContentStep()
{
    std::lock_guard<std::mutex> const guard(runningLock);
    for (auto step = running.begin(); step != running.end(); ++step)
    {
        if (step->id == id_)
        {
            running.erase(step);
            return;
        }
    }
}

QString ContentStep::TakeNewlyHeld(long long milliseconds)
{
    auto const now = std::chrono::steady_clock::now();
    std::lock_guard<std::mutex> const guard(runningLock);
    QString names;
    for (std::size_t index = 0; index < running.size(); ++index)
    {
        Running& step = running[index];
        // Innermost means that no later entry has the same thread: with entries A, B, A by thread,
        // the second and third qualify. The outer A can be reported once the inner one has ended.
        bool innermost = true;
        for (std::size_t later = index + 1; later < running.size() && innermost; ++later)
            innermost = running[later].thread != step.thread;
        if (!innermost || step.reported ||
            std::chrono::duration_cast<std::chrono::milliseconds>(now - step.since).count() < milliseconds)
            continue;
        step.reported = true;
        names += (names.isEmpty() ? "" : ", ") + QString::fromUtf8(step.name);
    }
    return names;
}

QString ContentStep::Oldest()
{
    std::lock_guard<std::mutex> const guard(runningLock);
    // The front entry started first, so it has run longest.
    return running.empty() ? QString() : QString::fromUtf8(running.front().name);
}

bool ContentStep::AnyRunning()
{
    std::lock_guard<std::mutex> const guard(runningLock);
    return !running.empty();
}

} // namespace Zorv
