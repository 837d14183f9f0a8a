#include "Service/HeldStopWatch.h"

#include "Basis/System/Logger.h"
#include "Basis/System/Service.h"
#include "Service/ContentStep.h"

#include <QFile>
#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <condition_variable>
#include <dirent.h>
#include <linux/close_range.h>
#include <mutex>
#include <sys/syscall.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace Zorv {

namespace {

// While a content step runs: often enough that the figures the watch logs are
// within a fraction of a second.
auto const CheckInterval = std::chrono::milliseconds(200);

struct Watch
{
    std::mutex lock;
    // Its end, or a content step's start.
    std::condition_variable woken;
    bool isEnded = false;
    std::thread thread;
    QByteArray contentLock;
    QList<QByteArray> contentPrefixes;
    QList<QByteArray> pipes;
};

Watch& TheWatch()
{
    // Never destroyed: a held exit runs no destructor, and a normal one ends the thread first.
    static auto* watch = new Watch();
    return *watch;
}

// What a descriptor names, read from /proc: the kernel answers it from its
// own record of the path, asking no file system.
QByteArray NameOf(int fd)
{
    char target[PATH_MAX];
    QByteArray const link = "/proc/self/fd/" + QByteArray::number(fd);
    ssize_t const length = ::readlink(link.constData(), target, sizeof target);
    return length > 0 ? QByteArray(target, int(length)) : QByteArray();
}

bool IsContentEntry(Watch const& watch, QByteArray const& name)
{
    for (QByteArray const& prefix : watch.contentPrefixes)
    {
        if (name.startsWith(prefix))
            return true;
    }
    return false;
}

// The descriptors of the content lock and of the content folders' entries, in order.
std::vector<int> KeptDescriptors(Watch const& watch)
{
    std::vector<int> kept;
    DIR* const folder = ::opendir("/proc/self/fd");
    if (folder == nullptr)
        return kept;
    int const own = ::dirfd(folder);
    while (dirent const* entry = ::readdir(folder))
    {
        char* end = nullptr;
        long const fd = std::strtol(entry->d_name, &end, 10);
        if (end == entry->d_name || *end != '\0' || fd == own)
            continue;
        QByteArray const name = NameOf(int(fd));
        if (name == watch.contentLock || IsContentEntry(watch, name))
            kept.push_back(int(fd));
    }
    ::closedir(folder);
    std::sort(kept.begin(), kept.end());
    return kept;
}

void CloseAllBut(std::vector<int> const& kept)
{
    unsigned first = 0;
    for (int const fd : kept)
    {
        if (unsigned(fd) > first)
            ::syscall(SYS_close_range, first, unsigned(fd) - 1, 0u);
        first = unsigned(fd) + 1;
    }
    ::syscall(SYS_close_range, first, ~0u, 0u);
}

[[noreturn]] void EndAroundHeldStep(Watch const& watch, QString const& step)
{
    for (QByteArray const& pipe : watch.pipes)
        ::unlink(pipe.constData());
    LOG_ERROR("MainService: The step " << step << " is still held in a call of the kernel "
                                               << HeldStopWatch::STOP_BOUND_MILLISECONDS / 1000
                                               << " s into the stop, as another user's file system can keep it; "
                                                  "the service ends around it: its pipes are removed and its run "
                                                  "lock released, and the process goes once that call returns");
    LOG_INFO("---------------------- Service stopped ----------------------");
    CloseAllBut(KeptDescriptors(watch));
    ::_exit(0);
}

void Run(Watch* watch)
{
    std::unique_lock<std::mutex> guard(watch->lock);
    while (!watch->isEnded)
    {
        // Nothing can be held while no step runs: asleep until one begins. A
        // step that begins meanwhile wakes it under this lock, once it waits.
        if (!ContentStep::AnyRunning())
        {
            watch->woken.wait(guard, [watch] { return watch->isEnded || ContentStep::AnyRunning(); });
            continue;
        }
        if (watch->woken.wait_for(guard, CheckInterval, [watch] { return watch->isEnded; }))
            return;
        QString const held = ContentStep::TakeNewlyHeld(ContentStep::HELD_STEP_SECONDS * 1000LL);
        if (!held.isEmpty())
            LOG_WARN("MainService: The step " << held << " has waited " << ContentStep::HELD_STEP_SECONDS
                                                      << " s, as a call another user's file system keeps can; "
                                                         "content updates wait for it, agents are served");
        // Counted from SIGTERM itself, though the watch may have slept through it.
        auto const stopRequested = System::Service::GetStopRequestTime();
        if (std::chrono::steady_clock::now() - stopRequested <
            std::chrono::milliseconds(HeldStopWatch::STOP_BOUND_MILLISECONDS))
            continue;
        QString const step = ContentStep::Oldest();
        if (!step.isEmpty())
            EndAroundHeldStep(*watch, step);
    }
}

} // namespace

void HeldStopWatch::Start(QString const& contentLockPath, QStringList const& pipePaths,
                          QStringList const& contentPrefixes)
{
    Watch& watch = TheWatch();
    std::lock_guard<std::mutex> const guard(watch.lock);
    if (watch.thread.joinable())
        return;
    watch.contentLock = QFile::encodeName(contentLockPath);
    for (QString const& prefix : contentPrefixes)
        watch.contentPrefixes << QFile::encodeName(prefix);
    for (QString const& pipe : pipePaths)
        watch.pipes << QFile::encodeName(pipe);
    watch.isEnded = false;
    watch.thread = std::thread(&Run, &watch);
}

void HeldStopWatch::End()
{
    Watch& watch = TheWatch();
    {
        std::lock_guard<std::mutex> const guard(watch.lock);
        watch.isEnded = true;
    }
    watch.woken.notify_all();
    if (watch.thread.joinable())
        watch.thread.join();
}

void HeldStopWatch::Wake()
{
    Watch& watch = TheWatch();
    {
        // Taken, so that the watch is either before its look at the steps or asleep.
        std::lock_guard<std::mutex> const guard(watch.lock);
    }
    watch.woken.notify_all();
}

} // namespace Zorv
