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

// Often enough that the exit comes barely after the threads' last steps, with
// a listing of a few entries each time.
constexpr std::chrono::milliseconds PollInterval{1};
// A thread's name as the kernel shows it: at most 15 bytes and a line end.
constexpr std::size_t NameBytes = 16;
// A thread's status line up to its state: the number, the name in brackets
// (15 bytes at most) and the state letter fit with room to spare.
constexpr std::size_t StatBytes = 64;

// A task's file of /proc/self/task, whole or its first bytes; empty when the
// thread is gone.
std::string TaskFile(char const* task, char const* file, std::size_t bytes)
{
    std::string const path = std::string("/proc/self/task/") + task + "/" + file;
    FILE* stream = std::fopen(path.c_str(), "re");
    if (stream == nullptr)
        return {};
    std::string text(bytes, '\0');
    text.resize(std::fread(&text[0], 1, text.size(), stream));
    std::fclose(stream);
    return text;
}

// Whether the thread waits for an event: the state follows the name, which
// ends with the last ')' of the line.
bool Sleeps(char const* task)
{
    std::string const stat = TaskFile(task, "stat", StatBytes);
    std::size_t const nameEnd = stat.rfind(')');
    return nameEnd != std::string::npos && stat.compare(nameEnd, 3, ") S") == 0;
}

// The main thread's name when the wait was installed, before any thread
// started: the name every thread that no one names inherits, even after the
// main thread takes another.
char installedName[NameBytes + 1] = {};

} // namespace

bool ThreadsEndBeforeExit::NamedThreadEnds()
{
    DIR* tasks = ::opendir("/proc/self/task");
    if (tasks == nullptr)
        return false;
    std::string const self = std::to_string(::gettid());
    // The program's name is the main thread's (its task has the process's id):
    // the caller may be a named thread that calls exit.
    std::string const program = TaskFile(std::to_string(::getpid()).c_str(), "comm", NameBytes);
    bool ends = false;
    while (dirent const* entry = ::readdir(tasks))
    {
        if (entry->d_name[0] == '.' || entry->d_name == self)
            continue;
        std::string const name = TaskFile(entry->d_name, "comm", NameBytes);
        if (!name.empty() && name != program && name != installedName && !Sleeps(entry->d_name))
        {
            ends = true;
            break;
        }
    }
    ::closedir(tasks);
    return ends;
}

namespace {

void WaitForNamedThreads()
{
    auto const deadline = std::chrono::steady_clock::now() + ThreadsEndBeforeExit::LongestWait;
    while (ThreadsEndBeforeExit::NamedThreadEnds() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(PollInterval);
}

} // namespace

void ThreadsEndBeforeExit::Install()
{
    std::string const name = TaskFile(std::to_string(::getpid()).c_str(), "comm", NameBytes);
    name.copy(installedName, NameBytes);
    std::atexit(&WaitForNamedThreads);
}

} // namespace Zorv
