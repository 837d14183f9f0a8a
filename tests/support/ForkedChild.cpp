#include "tests/support/ForkedChild.h"

#include <grp.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <stdexcept>
#include <sys/socket.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#if defined(__SANITIZE_ADDRESS__)
// GCC installs no header for the sanitizer allocator interface.
extern "C" void __sanitizer_purge_allocator();
#endif

namespace Zorv {
namespace Testing {

void ChildChannel::Send(char signal)
{
    // A peer that has already gone must fail the test that waits on it, not
    // end the whole binary with SIGPIPE.
    ssize_t const written = ::send(writeFd_, &signal, 1, MSG_NOSIGNAL);
    (void)written;
}

char ChildChannel::Receive(int timeoutMilliseconds)
{
    pollfd descriptor{readFd_, POLLIN, 0};
    char signal = 0;
    if (::poll(&descriptor, 1, timeoutMilliseconds) == 1 && ::read(readFd_, &signal, 1) == 1)
        return signal;
    return 0;
}

namespace {

// A healthy child shows it in milliseconds, one stuck on a lock never does:
// the bound only decides when to fork it again, so it is generous.
int const StartMilliseconds = 10000;
// Forks tried before the test is told its child cannot start.
int const StartAttempts = 5;
// Above the largest size class, so it comes from the large-block allocator.
size_t const LargeBlock = 1 << 20;
char const Started = '+';

// GCC 12's AddressSanitizer takes none of its allocator's locks around a fork:
// one that another thread of the test held at that moment stays held in the
// child for good, and the child's first allocation that needs it never ends.
// Taking each once shows it free before the body runs: every size class's and
// the quarantine's (the purge takes them all), the large blocks' and, with a
// thread of its own, the thread registry's.
void TakeTheAllocatorsLocks()
{
#if defined(__SANITIZE_ADDRESS__)
    __sanitizer_purge_allocator();
    void* volatile block = std::malloc(LargeBlock);
    std::free(block);
    std::thread([] {}).join();
#endif
}

} // namespace

ForkedChild::ForkedChild(std::function<int(ChildChannel&)> const& body)
    : pid_(-1), toChild_{-1, -1}, fromChild_{-1, -1}, channel_(-1, -1), waited_(false)
{
    for (int attempt = 1; !Start(body); ++attempt)
    {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
        for (int fd : {toChild_[1], fromChild_[0]})
            ::close(fd);
        if (attempt == StartAttempts)
            throw std::runtime_error("a forked child stayed stuck at its start");
        std::fprintf(stderr, "A forked child stayed stuck at its start: forking it again\n");
    }
    channel_ = ChildChannel(fromChild_[0], toChild_[1]);
}

bool ForkedChild::Start(std::function<int(ChildChannel&)> const& body)
{
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, toChild_) != 0 ||
        ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fromChild_) != 0)
        throw std::runtime_error("cannot create the channels to a child");
    pid_ = ::fork();
    if (pid_ < 0)
        throw std::runtime_error("cannot fork");
    if (pid_ == 0)
    {
        // Without the test's ends the child sees the end of input when the test closes it.
        ::close(toChild_[1]);
        ::close(fromChild_[0]);
        ChildChannel own(toChild_[0], fromChild_[1]);
        TakeTheAllocatorsLocks();
        own.Send(Started);
        int code = 111;
        try
        {
            code = body(own);
        }
        catch (...)
        {
        }
        ::_exit(code);
    }
    ::close(toChild_[0]);
    ::close(fromChild_[1]);
    return ChildChannel(fromChild_[0], -1).Receive(StartMilliseconds) == Started;
}

ForkedChild::~ForkedChild()
{
    if (!waited_)
        Wait(0);
    ::close(fromChild_[0]);
    if (toChild_[1] >= 0)
        ::close(toChild_[1]);
}

int ForkedChild::Wait(int timeoutMilliseconds)
{
    waited_ = true;
    // The child's next Receive sees the end of its input.
    ::close(toChild_[1]);
    toChild_[1] = -1;
    auto const deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMilliseconds);
    int status = 0;
    while (::waitpid(pid_, &status, WNOHANG) == 0)
    {
        if (std::chrono::steady_clock::now() >= deadline)
        {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, &status, 0);
            return -1000;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
}

bool DropToUser(uid_t uid)
{
    return ::setgroups(0, nullptr) == 0 && ::setgid(uid) == 0 && ::setuid(uid) == 0;
}

bool DropToNobody()
{
    return DropToUser(65534);
}

} // namespace Testing
} // namespace Zorv
