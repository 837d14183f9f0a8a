#include "Agent/ThreadsEndBeforeExit.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <string>
#include <thread>
#include <unistd.h>

namespace Zorv {

namespace {

// A thread's last steps take microseconds; a second covers a core shared with
// busy programs, and a named thread that does not end delays the exit by no more.
constexpr std::chrono::milliseconds LongestWait{1000};
// Often enough that the exit comes barely after the threads' last steps, with
// a listing of a few entries each time.
constexpr std::chrono::milliseconds PollInterval{1};
// A thread's name as the kernel shows it: at most 15 bytes and a line end.
constexpr std::size_t NameBytes = 16;

// Empty when the thread is gone.
std::string ThreadName(char const* task)
{
    std::string const path = std::string("/proc/self/task/") + task + "/comm";
    FILE* file = std::fopen(path.c_str(), "re");
    if (file == nullptr)
        return {};
    std::string name(NameBytes, '\0');
    name.resize(std::fread(&name[0], 1, name.size(), file));
    std::fclose(file);
    return name;
}

// Whether a thread other than this one carries a name of its own: Qt names
// every thread it starts, while threads started otherwise keep the program's.
bool NamedThreadRuns()
{
    DIR* tasks = ::opendir("/proc/self/task");
    if (tasks == nullptr)
        return false;
    std::string const self = std::to_string(::gettid());
    std::string const program = ThreadName(self.c_str());
    bool named = false;
    while (dirent const* entry = ::readdir(tasks))
    {
        if (entry->d_name[0] == '.' || entry->d_name == self)
            continue;
        std::string const name = ThreadName(entry->d_name);
        if (!name.empty() && name != program)
        {
            named = true;
            break;
        }
    }
    ::closedir(tasks);
    return named;
}

void WaitForNamedThreads()
{
    auto const deadline = std::chrono::steady_clock::now() + LongestWait;
    while (NamedThreadRuns() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(PollInterval);
}

} // namespace

void ThreadsEndBeforeExit::Install()
{
    std::atexit(&WaitForNamedThreads);
}

} // namespace Zorv
