/*
 * Starts a program and leaves a detached thread behind to wait for it, so the caller returns at
 * once and no zombie remains. That thread first enforces the time limit, if there is one, then
 * reaps the child and reports its wait status.
 */
#include "Basis/System/DetachedProgram.h"

#include "Basis/System/Logger.h"
#include "Basis/System/ProgramSpawn.h"

#include <QFile>
#include <QVector>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <poll.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace Zorv {
namespace System {

namespace {

// Waits until the child has ended, not reaping it, at most the time limit;
// false when it runs on. Its pid stays its own meanwhile, so the caller may
// still signal its group.
bool AwaitEnd(pid_t pid, std::chrono::milliseconds timeLimit)
{
    // Debian 12's <sys/pidfd.h> declares its functions without C linkage.
    int const process = static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
    // Without a process descriptor there is nothing to poll, so the caller goes straight on to its
    // blocking waitpid().
    if (process < 0)
        return true;
    auto const deadline = std::chrono::steady_clock::now() + timeLimit;
    int ready = 0;
    for (;;)
    {
        // Recomputed on each pass, so interruptions by signals do not lengthen the limit. It is
        // clamped at 0 because a negative timeout makes poll() wait forever.
        auto const left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        pollfd watched{process, POLLIN, 0};
        ready = ::poll(&watched, 1, static_cast<int>(std::max<long long>(left.count(), 0)));
        if (ready >= 0 || errno != EINTR)
            break;
    }
    ::close(process);
    return ready != 0;
}

} // namespace

bool StartDetachedProgram(QString const& program, QStringList const& arguments,
                          std::function<void(int waitStatus)> const& ended, std::chrono::milliseconds timeLimit,
                          SpawnTermination termination)
{
    QList<QByteArray> words{QFile::encodeName(program)};
    for (QString const& argument : arguments)
        words << argument.toLocal8Bit();
    // These pointers lead into the buffers of words, which must stay alive and unchanged until the
    // spawn returns.
    QVector<char*> argv;
    for (QByteArray& word : words)
        argv << word.data();
    argv << nullptr;
    pid_t pid = 0;
    int const error = SpawnProgram(pid, argv.first(), argv.data(), environ, SpawnGroup::OwnSession, termination);
    if (error != 0)
    {
        LOG_ERROR("Cannot start " << program << ": " << std::strerror(error));
        return false;
    }
    // Captures copies, since the thread can outlive the caller's arguments.
    std::thread([pid, ended, timeLimit, command = QStringList{program} + arguments] {
        if (timeLimit > std::chrono::milliseconds::zero() && !AwaitEnd(pid, timeLimit))
        {
            LOG_ERROR(command.join(' ') << " ran longer than " << timeLimit.count() << " ms: ended");
            ::kill(-pid, SIGKILL);
        }
        int status = 0;
        int result = 0;
        while ((result = ::waitpid(pid, &status, 0)) < 0 && errno == EINTR)
        {
        }
        // Runs on this thread, not the caller's, and also after a kill for overrunning, when
        // status holds the signal.
        if (result == pid && ended)
            ended(status);
    }).detach();
    return true;
}

} // namespace System
} // namespace Zorv
