#include "tests/support/ChildNetwork.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sched.h>
#include <thread>
#include <unistd.h>

namespace Zorv {
namespace Testing {

namespace {

// The calling thread's own network namespace, not the process's first thread's.
char const* const ThreadNamespace = "/proc/thread-self/ns/net";

} // namespace

ChildNetwork::ChildNetwork()
{
    // A thread of its own unshares and ends: the test's threads stay where they are.
    std::thread([this] {
        if (::unshare(CLONE_NEWNET) != 0)
        {
            reason_ = QString("cannot make a network namespace: ") + std::strerror(errno);
            return;
        }
        file_ = ::open(ThreadNamespace, O_RDONLY | O_CLOEXEC);
        if (file_ < 0)
            reason_ = QString("cannot open the new network namespace: ") + std::strerror(errno);
    }).join();
}

ChildNetwork::~ChildNetwork()
{
    if (file_ >= 0)
        ::close(file_);
}

bool ChildNetwork::IsMade(QString& reason) const
{
    reason = reason_;
    return file_ >= 0;
}

bool ChildNetwork::Run(std::function<bool()> const& step) const
{
    bool succeeded = false;
    std::thread([&] { succeeded = file_ >= 0 && ::setns(file_, CLONE_NEWNET) == 0 && step(); }).join();
    return succeeded;
}

} // namespace Testing
} // namespace Zorv
