#pragma once

#include <QList>

#include <grp.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

namespace Zorv {
namespace Testing {

// Processes that run none of the programs and sleep until the object goes,
// each waiting on a pipe whose writing end it holds; as uid 65534 when asked
// (run as root, which may start them so).
class SleepingProcesses
{
public:
    explicit SleepingProcesses(int count, bool asNobody = false)
    {
        int ends[2];
        if (::pipe(ends) != 0)
            return;
        for (int i = 0; i < count; ++i)
        {
            pid_t const pid = ::fork();
            if (pid == 0)
            {
                char byte;
                ::close(ends[1]);
                bool const dropped =
                    !asNobody || (::setgroups(0, nullptr) == 0 && ::setgid(65534) == 0 && ::setuid(65534) == 0);
                ::_exit(dropped && ::read(ends[0], &byte, 1) >= 0 ? 0 : 1);
            }
            if (pid > 0)
                pids_.append(pid);
        }
        ::close(ends[0]);
        writer_ = ends[1];
    }
    ~SleepingProcesses()
    {
        if (writer_ >= 0)
            ::close(writer_);
        for (pid_t const pid : pids_)
            ::waitpid(pid, nullptr, 0);
    }
    SleepingProcesses(SleepingProcesses const&) = delete;
    SleepingProcesses& operator=(SleepingProcesses const&) = delete;

    int GetCount() const { return pids_.size(); }
    QList<pid_t> const& GetPids() const { return pids_; }

private:
    QList<pid_t> pids_;
    int writer_ = -1;
};

} // namespace Testing
} // namespace Zorv
