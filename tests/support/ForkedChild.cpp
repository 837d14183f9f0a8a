#include "tests/support/ForkedChild.h"

#include <grp.h>

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <stdexcept>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace Zorv {
namespace Testing {

void ChildChannel::Send(char signal)
{
    ssize_t const written = ::write(writeFd_, &signal, 1);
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

ForkedChild::ForkedChild(std::function<int(ChildChannel&)> const& body)
    : pid_(-1), toChild_{-1, -1}, fromChild_{-1, -1}, channel_(-1, -1), waited_(false)
{
    if (::pipe2(toChild_, O_CLOEXEC) != 0 || ::pipe2(fromChild_, O_CLOEXEC) != 0)
        throw std::runtime_error("cannot create pipes for a child");
    pid_ = ::fork();
    if (pid_ < 0)
        throw std::runtime_error("cannot fork");
    if (pid_ == 0)
    {
        // Without the test's ends the child sees the end of input when the test closes it.
        ::close(toChild_[1]);
        ::close(fromChild_[0]);
        ChildChannel own(toChild_[0], fromChild_[1]);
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
    channel_ = ChildChannel(fromChild_[0], toChild_[1]);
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

bool DropToNobody()
{
    uid_t const nobody = 65534;
    return ::setgroups(0, nullptr) == 0 && ::setgid(nobody) == 0 && ::setuid(nobody) == 0;
}

} // namespace Testing
} // namespace Zorv
