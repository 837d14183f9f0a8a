#pragma once

#include <functional>
#include <sys/types.h>

namespace Zorv {
namespace Testing {

// Both ends of the channels between a test and its forked child.
class ChildChannel
{
public:
    ChildChannel(int readFd, int writeFd) : readFd_(readFd), writeFd_(writeFd) {}

    void Send(char signal);
    // The next byte from the other side, or 0 when it closed or stayed silent too long.
    char Receive(int timeoutMilliseconds = 10000);

private:
    int readFd_;
    int writeFd_;
};

// A real second process running the body with a channel to the test. The body's
// result is the child's exit code; the child never returns into the test program.
// The constructor returns once the child has shown that no lock came over the
// fork held (a child that cannot is forked again).
class ForkedChild
{
public:
    explicit ForkedChild(std::function<int(ChildChannel&)> const& body);
    ~ForkedChild();
    ForkedChild(ForkedChild const&) = delete;
    ForkedChild& operator=(ForkedChild const&) = delete;

    ChildChannel& GetChannel() { return channel_; }
    pid_t GetPid() const { return pid_; }

    // Closes the child's input, then waits. The exit code, the negative signal number when a signal ended it, or -1000
    // when it did not end in time (it is then killed).
    int Wait(int timeoutMilliseconds = 10000);

private:
    // Forks the child; false when it did not show in time that it can run the body.
    bool Start(std::function<int(ChildChannel&)> const& body);

    pid_t pid_;
    int toChild_[2];
    int fromChild_[2];
    ChildChannel channel_;
    bool waited_;
};

// In a forked child: becomes the user of that uid and gid, with no other
// groups (dropped first); false when the process may not.
bool DropToUser(uid_t uid);
// DropToUser for the unprivileged user 65534.
bool DropToNobody();

} // namespace Testing
} // namespace Zorv
