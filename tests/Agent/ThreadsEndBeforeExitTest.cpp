#include "Agent/ThreadsEndBeforeExit.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <fstream>
#include <gtest/gtest.h>
#include <mutex>
#include <pthread.h>
#include <string>
#include <thread>
#include <unistd.h>

namespace {

// A thread other than the test's that runs or sleeps, under a name of its own or the program's.
class OtherThread
{
public:
    OtherThread(bool named, bool runs)
        : thread_([this, named, runs] {
              if (named)
                  ::pthread_setname_np(::pthread_self(), "Named thread");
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
    bool Settled(bool runs) const
    {
        auto const deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (std::chrono::steady_clock::now() < deadline)
        {
            if (task_ != 0)
            {
                std::ifstream stat("/proc/self/task/" + std::to_string(task_) + "/stat");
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

private:
    std::mutex mutex_;
    std::condition_variable woken_;
    std::atomic<bool> stop_{false};
    std::atomic<pid_t> task_{0};
    std::thread thread_;
};

// The exit waits for a thread that Qt named while it takes its last steps, not
// for one asleep that nobody will end, nor for threads that other code started.
TEST(ThreadsEndBeforeExitTest, TheExitWaitsForANamedThreadThatRunsOnly)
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
        EXPECT_EQ(Zorv::ThreadsEndBeforeExit::NamedThreadEnds(), threadCase.waited) << threadCase.what;
    }
}

} // namespace
