#include "tests/support/HeldProgram.h"

#include "tests/support/ForkedChild.h"

#include <QFile>
#include <csignal>
#include <fcntl.h>
#include <sys/ptrace.h>
#include <sys/wait.h>
#include <unistd.h>

namespace Zorv {
namespace Testing {

HeldProgram::HeldProgram(QString const& path, bool asNobody) : pid_(-1), held_(false)
{
    Hold(path, asNobody ? std::function<bool()>(&DropToNobody) : std::function<bool()>(), asNobody);
}

HeldProgram::HeldProgram(QString const& path, std::function<bool()> const& inChild) : pid_(-1), held_(false)
{
    Hold(path, inChild, false);
}

void HeldProgram::Hold(QString const& path, std::function<bool()> const& inChild, bool openedFirst)
{
    QByteArray const file = QFile::encodeName(path);
    char* const arguments[] = {const_cast<char*>(file.constData()), nullptr};
    pid_ = ::fork();
    if (pid_ == 0)
    {
        // Only calls a forked child of a threaded program may make.
        int const program = openedFirst ? ::open(file.constData(), O_PATH | O_CLOEXEC) : -1;
        if ((openedFirst && program < 0) || (inChild && !inChild()) ||
            ::ptrace(PTRACE_TRACEME, 0, nullptr, nullptr) != 0)
            ::_exit(126);
        if (openedFirst)
            ::fexecve(program, arguments, environ);
        else
            ::execv(file.constData(), arguments);
        ::_exit(127);
    }
    WaitForTheStop();
}

HeldProgram::HeldProgram(QString const& path, AtRun) : pid_(-1), held_(false)
{
    QByteArray const file = QFile::encodeName(path);
    char* const arguments[] = {const_cast<char*>(file.constData()), nullptr};
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC) != 0)
        return;
    pid_ = ::fork();
    if (pid_ == 0)
    {
        char byte;
        ::close(ends[1]);
        if (::ptrace(PTRACE_TRACEME, 0, nullptr, nullptr) != 0 || ::read(ends[0], &byte, 1) < 0)
            ::_exit(126);
        ::execv(file.constData(), arguments);
        ::_exit(127);
    }
    ::close(ends[0]);
    if (pid_ > 0)
        release_ = ends[1];
    else
        ::close(ends[1]);
}

bool HeldProgram::Run()
{
    if (release_ < 0)
        return held_;
    // A byte, not only the close: another forked child may hold this end too.
    bool const released = ::write(release_, "R", 1) == 1;
    ::close(release_);
    release_ = -1;
    if (released)
        WaitForTheStop();
    return held_;
}

void HeldProgram::WaitForTheStop()
{
    int status = 0;
    if (pid_ > 0 && ::waitpid(pid_, &status, 0) == pid_)
    {
        held_ = WIFSTOPPED(status) && WSTOPSIG(status) == SIGTRAP;
        // Ended already, and reaped: its pid is no longer ours to kill.
        if (!WIFSTOPPED(status))
            pid_ = -1;
    }
}

HeldProgram::~HeldProgram()
{
    End();
}

void HeldProgram::End()
{
    if (release_ >= 0)
        ::close(release_);
    release_ = -1;
    if (pid_ <= 0)
        return;
    ::kill(pid_, SIGKILL);
    int status = 0;
    while (::waitpid(pid_, &status, 0) == pid_ && !WIFEXITED(status) && !WIFSIGNALED(status))
    {
    }
    pid_ = -1;
}

} // namespace Testing
} // namespace Zorv
