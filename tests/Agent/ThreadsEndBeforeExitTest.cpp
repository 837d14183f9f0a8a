#include "Agent/ThreadsEndBeforeExit.h"
#include "tests/support/ForkedChild.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <mutex>
#include <pthread.h>
#include <string>
#include <thread>
#include <unistd.h>

// A namespace of its own: the unity build compiles this file with others.
namespace ThreadsEndBeforeExitTesting {

using Zorv::ThreadsEndBeforeExit;
using Zorv::Testing::ChildChannel;
using Zorv::Testing::ForkedChild;

char const ThreadName[] = "Named thread";

// Waits until the task has taken its name (its id is known once it has) and,
// when it does not run, until it sleeps.
bool TaskSettled(std::atomic<pid_t> const& task, bool runs)
{
    auto const deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (std::chrono::steady_clock::now() < deadline)
    {
        if (task != 0)
        {
            std::ifstream stat("/proc/self/task/" + std::to_string(task) + "/stat");
            std::string line;
            std::getline(stat, line);
            std::size_t const nameEnd = line.rfind(')');
            if (runs || (nameEnd != std::string::npos && line.compare(nameEnd, 3, ") S") == 0))
                return true;
        }
        std::this_thread::yield();
    }
    return false;
}

// A thread other than the test's that runs or sleeps, under a name of its own or the program's.
class OtherThread
{
public:
    OtherThread(bool named, bool runs)
        : thread_([this, named, runs] {
              if (named)
                  ::pthread_setname_np(::pthread_self(), ThreadName);
              task_ = ::gettid();
              if (runs)
              {
                  while (!stop_)
                  {
                  }
                  return;
              }
              std::unique_lock<std::mutex> lock(mutex_);
              woken_.wait(lock, [this] { return stop_.load(); });
          })
    {
    }

    ~OtherThread()
    {
        {
            std::lock_guard<std::mutex> const lock(mutex_);
            stop_ = true;
        }
        woken_.notify_all();
        thread_.join();
    }

    // Waits until the thread has taken its name and is in the state it keeps.
    bool Settled(bool runs) const { return TaskSettled(task_, runs); }

private:
    std::mutex mutex_;
    std::condition_variable woken_;
    std::atomic<bool> stop_{false};
    std::atomic<pid_t> task_{0};
    std::thread thread_;
};

// A named thread that runs is one to wait for, not one asleep that nobody
// will end, nor one that other code started under the program's name.
TEST(ThreadsEndBeforeExitTest, ANamedThreadThatRunsIsTheOneToWaitFor)
{
    struct ThreadCase
    {
        char const* what;
        bool named;
        bool runs;
        bool waited;
    };
    ThreadCase const cases[] = {
        {"a named thread that runs", true, true, true},
        {"a named thread asleep, waiting for work", true, false, false},
        {"a thread under the program's name that runs", false, true, false},
    };
    for (ThreadCase const& threadCase : cases)
    {
        OtherThread const other(threadCase.named, threadCase.runs);
        ASSERT_TRUE(other.Settled(threadCase.runs)) << threadCase.what;
        EXPECT_EQ(ThreadsEndBeforeExit::NamedThreadEnds(), threadCase.waited) << threadCase.what;
    }
}

// What a forked child's thread does while the child exits.
enum class Exiting
{
    // Named, runs on until the test, told that the exit began, tells it to end.
    NamedThreadRunsUntilTold,
    NamedThreadRunsForEver,
    NamedThreadSleeps,
    UnnamedThreadRuns,
    // Unnamed and runs, while the main thread takes another name before the exit.
    UnnamedThreadRunsAsTheMainThreadIsRenamed,
    // Named, and calls exit itself while the main thread runs on.
    NamedThreadExitsWhileTheMainThreadRuns,
};

// What the child's exit handlers share; set before the exit.
ChildChannel* exitChannel = nullptr;
std::chrono::steady_clock::time_point exitBegan;
std::atomic<bool> threadEnded{false};
std::atomic<pid_t> threadTask{0};
std::atomic<bool> never{false};

// The first handler of the exit, before the wait: tells the test that the exit began.
void BeforeTheWait()
{
    exitBegan = std::chrono::steady_clock::now();
    exitChannel->Send('e');
}

// The handler after the wait: tells the test whether the thread had ended
// ('E', else 'R') and whether the exit waited the whole bound ('W', else 'Q'),
// and ends the child before the test program's own handlers run.
void AfterTheWait()
{
    bool const waitedTheBound = std::chrono::steady_clock::now() - exitBegan >= ThreadsEndBeforeExit::LongestWait;
    exitChannel->Send(threadEnded ? 'E' : 'R');
    exitChannel->Send(waitedTheBound ? 'W' : 'Q');
    ::_exit(0);
}

void Spin()
{
    while (!never)
    {
    }
}

// The child's body: installs the wait between its handlers, starts the thread,
// lets it settle and exits.
int ExitBeside(Exiting exiting, ChildChannel& channel)
{
    exitChannel = &channel;
    std::atexit(&AfterTheWait);
    ThreadsEndBeforeExit::Install();
    std::atexit(&BeforeTheWait);
    std::thread([exiting, &channel] {
        if (exiting != Exiting::UnnamedThreadRuns && exiting != Exiting::UnnamedThreadRunsAsTheMainThreadIsRenamed)
            ::pthread_setname_np(::pthread_self(), ThreadName);
        threadTask = ::gettid();
        switch (exiting)
        {
        case Exiting::NamedThreadRunsUntilTold:
            // Polled, so that the thread runs.
            while (channel.Receive(0) != 'g')
            {
            }
            threadEnded = true;
            return;
        case Exiting::NamedThreadSleeps:
        {
            std::mutex mutex;
            std::condition_variable woken;
            std::unique_lock<std::mutex> lock(mutex);
            woken.wait(lock, [] { return never.load(); });
            return;
        }
        case Exiting::NamedThreadExitsWhileTheMainThreadRuns:
            std::exit(0);
        default:
            Spin();
        }
    }).detach();
    if (exiting == Exiting::NamedThreadExitsWhileTheMainThreadRuns)
        Spin();
    if (!TaskSettled(threadTask, exiting != Exiting::NamedThreadSleeps))
        return 2;
    if (exiting == Exiting::UnnamedThreadRunsAsTheMainThreadIsRenamed)
        ::pthread_setname_np(::pthread_self(), "Renamed main");
    std::exit(0);
}

// The exit waits for a thread that Qt named while it takes its last steps,
// for no longer than its bound when it does not end; not for one asleep that
// nobody will end, nor for threads that other code started under the program's
// name, the main thread's at the start or now; and an exit from a named thread
// does not wait for the main thread.
TEST(ThreadsEndBeforeExitTest, TheExitWaitsForANamedThreadThatRunsOnly)
{
    struct ExitCase
    {
        char const* what;
        Exiting exiting;
        // 'E' when the thread ended before the exit went on, 'R' when it had not.
        char ended;
        // 'W' when the exit waited the whole bound, 'Q' when it went on sooner, 0 when either may be.
        char waited;
    };
    ExitCase const cases[] = {
        {"a named thread that ends during the exit", Exiting::NamedThreadRunsUntilTold, 'E', 0},
        {"a named thread that runs for ever", Exiting::NamedThreadRunsForEver, 'R', 'W'},
        {"a named thread asleep", Exiting::NamedThreadSleeps, 'R', 'Q'},
        {"a thread under the program's name that runs", Exiting::UnnamedThreadRuns, 'R', 'Q'},
        {"a thread under the program's first name that runs, the main thread renamed",
         Exiting::UnnamedThreadRunsAsTheMainThreadIsRenamed, 'R', 'Q'},
        {"an exit from a named thread while the main thread runs", Exiting::NamedThreadExitsWhileTheMainThreadRuns,
         'R', 'Q'},
    };
    for (ExitCase const& exitCase : cases)
    {
        ForkedChild child([&exitCase](ChildChannel& channel) { return ExitBeside(exitCase.exiting, channel); });
        ASSERT_EQ(child.GetChannel().Receive(60000), 'e') << exitCase.what;
        if (exitCase.exiting == Exiting::NamedThreadRunsUntilTold)
            child.GetChannel().Send('g');
        EXPECT_EQ(child.GetChannel().Receive(60000), exitCase.ended) << exitCase.what;
        char const waited = child.GetChannel().Receive(60000);
        if (exitCase.waited != 0)
        {
            EXPECT_EQ(waited, exitCase.waited) << exitCase.what;
        }
        // The bound ends even a wait for a thread that never ends.
        EXPECT_EQ(child.Wait(60000), 0) << exitCase.what;
    }
}

} // namespace ThreadsEndBeforeExitTesting
