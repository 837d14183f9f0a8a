#include "ModemLink/Network/Private/Facilities/PppdProcess.h"

#include "Basis/System/Logger.h"
#include "Basis/System/ProgramSpawn.h"

#include <QFile>
#include <QVector>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

namespace Zorv {
namespace Network {
namespace Private {
namespace Facilities {

namespace {

char const* const NoticeSocketName = "notify";
char const* const DefaultPath = "/usr/sbin:/usr/bin:/sbin:/bin";

// pppd's exit codes as its manual gives them.
char const* const ExitMeanings[] = {
    "the link ended normally",
    "a fatal error",
    "an error in the options",
    "not allowed to run as this user",
    "the kernel has no PPP support",
    "ended by a signal (SIGINT, SIGTERM or SIGHUP)",
    "the serial port could not be locked",
    "the serial port could not be opened",
    "the connect script failed",
    "the pty command could not be run",
    "the PPP negotiation failed",
    "the peer failed to authenticate itself",
    "the link was idle too long",
    "the connect time limit was reached",
    "callback negotiated",
    "the peer stopped answering echo requests",
    "the modem hung up",
    "a serial loopback was detected",
    "the init script failed",
    "authentication to the peer was refused",
};

int PidFdOpen(pid_t pid)
{
    return static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
}

int PidFdSignal(int pidFd, int signalNumber)
{
    return static_cast<int>(::syscall(SYS_pidfd_send_signal, pidFd, signalNumber, nullptr, 0));
}

QByteArray EnvironmentEntry(char const* name, QByteArray const& value)
{
    return QByteArray(name) + "=" + value;
}

} // namespace

PppdProcess::PppdProcess(std::unique_ptr<PppdRunFolder> folder)
    : folder_(std::move(folder)), pid_(0), pidFd_(-1), noticeFd_(-1), wakeFd_(-1), killPending_(false)
{
}

PppdProcess::~PppdProcess()
{
    {
        std::lock_guard<std::mutex> guard(mutex_);
        if (pidFd_ >= 0)
        {
            KillGroup();
            int status = 0;
            while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR)
            {
            }
            ::close(pidFd_);
            pidFd_ = -1;
        }
    }
    for (int fd : {noticeFd_, wakeFd_})
    {
        if (fd >= 0)
            ::close(fd);
    }
    folder_.reset();
}

bool PppdProcess::Start(QString const& program, QStringList const& arguments)
{
    QString const noticePath = folder_->FilePath(NoticeSocketName);
    QByteArray const encodedNotice = QFile::encodeName(noticePath);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    noticeFd_ = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    wakeFd_ = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    int const on = 1;
    if (noticeFd_ < 0 || wakeFd_ < 0 || encodedNotice.size() >= static_cast<int>(sizeof address.sun_path))
    {
        LOG_ERROR("PppdProcess: cannot make the notification socket " << noticePath);
        return false;
    }
    std::memcpy(address.sun_path, encodedNotice.constData(), static_cast<size_t>(encodedNotice.size()));
    if (::bind(noticeFd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::setsockopt(noticeFd_, SOL_SOCKET, SO_PASSCRED, &on, sizeof on) != 0)
    {
        LOG_ERROR("PppdProcess: cannot bind " << noticePath << ": " << std::strerror(errno));
        return false;
    }

    QByteArray const encodedProgram = QFile::encodeName(program);
    QList<QByteArray> words{encodedProgram};
    for (QString const& argument : arguments)
        words << argument.toUtf8();
    QByteArray const path = qEnvironmentVariableIsSet("PATH") ? qgetenv("PATH") : QByteArray(DefaultPath);
    QList<QByteArray> environment{EnvironmentEntry("PATH", path), EnvironmentEntry("NOTIFY_SOCKET", encodedNotice)};
    if (qEnvironmentVariableIsSet("VELANTA_ROOT"))
        environment << EnvironmentEntry("VELANTA_ROOT", qgetenv("VELANTA_ROOT"));
    QVector<char*> argv;
    for (QByteArray& word : words)
        argv << word.data();
    argv << nullptr;
    QVector<char*> envp;
    for (QByteArray& entry : environment)
        envp << entry.data();
    envp << nullptr;

    // Its own group, so that a kill also reaches the connect script.
    int const error =
        System::SpawnProgram(pid_, encodedProgram.constData(), argv.data(), envp.data(), System::SpawnGroup::OwnGroup);
    if (error != 0)
    {
        pid_ = 0;
        LOG_ERROR("PppdProcess: cannot start " << program << ": " << std::strerror(error));
        return false;
    }
    std::lock_guard<std::mutex> guard(mutex_);
    pidFd_ = PidFdOpen(pid_);
    if (pidFd_ < 0)
    {
        LOG_ERROR("PppdProcess: cannot watch process " << pid_ << ": " << std::strerror(errno));
        ::kill(pid_, SIGKILL);
        int status = 0;
        ::waitpid(pid_, &status, 0);
        return false;
    }
    return true;
}

PppdProcess::Event PppdProcess::WaitEvent()
{
    for (;;)
    {
        int timeout = -1;
        {
            std::lock_guard<std::mutex> guard(mutex_);
            if (killPending_)
            {
                auto const left = std::chrono::duration_cast<std::chrono::milliseconds>(
                    killAt_ - std::chrono::steady_clock::now());
                timeout = static_cast<int>(std::max<long long>(0, left.count()));
            }
        }
        pollfd fds[] = {{noticeFd_, POLLIN, 0}, {pidFd_, POLLIN, 0}, {wakeFd_, POLLIN, 0}};
        int const ready = ::poll(fds, 3, timeout);
        if (ready < 0 && errno != EINTR)
            LOG_ERROR("PppdProcess: poll failed: " << std::strerror(errno));
        if (ready == 0)
        {
            std::lock_guard<std::mutex> guard(mutex_);
            if (killPending_ && std::chrono::steady_clock::now() >= killAt_)
            {
                LOG_WARN("PppdProcess: pppd " << pid_ << " outlived its grace period; killing it");
                killPending_ = false;
                KillGroup();
            }
            continue;
        }
        Event event{Event::Ready, 0};
        // A notice sent just before the end comes first.
        if ((fds[0].revents & POLLIN) != 0 && ReadNotice(&event))
            return event;
        if ((fds[1].revents & POLLIN) != 0)
        {
            std::lock_guard<std::mutex> guard(mutex_);
            int status = 0;
            while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR)
            {
            }
            ::close(pidFd_);
            pidFd_ = -1;
            return {Event::Exited, status};
        }
        if ((fds[2].revents & POLLIN) != 0)
        {
            uint64_t count = 0;
            ssize_t const read = ::read(wakeFd_, &count, sizeof count);
            (void)read;
        }
    }
}

bool PppdProcess::ReadNotice(Event* event)
{
    char payload[4096];
    alignas(cmsghdr) char control[CMSG_SPACE(sizeof(ucred)) + CMSG_SPACE(4 * sizeof(int))];
    iovec part{payload, sizeof payload - 1};
    msghdr message{};
    message.msg_iov = &part;
    message.msg_iovlen = 1;
    message.msg_control = control;
    message.msg_controllen = sizeof control;
    ssize_t const size = ::recvmsg(noticeFd_, &message, MSG_DONTWAIT | MSG_CMSG_CLOEXEC);
    if (size < 0)
        return false;
    pid_t sender = 0;
    for (cmsghdr* header = CMSG_FIRSTHDR(&message); header != nullptr; header = CMSG_NXTHDR(&message, header))
    {
        if (header->cmsg_level != SOL_SOCKET)
            continue;
        if (header->cmsg_type == SCM_CREDENTIALS)
        {
            ucred credentials;
            std::memcpy(&credentials, CMSG_DATA(header), sizeof credentials);
            sender = credentials.pid;
        }
        else if (header->cmsg_type == SCM_RIGHTS)
        {
            // Descriptors nobody asked for are closed at once.
            size_t const count = (header->cmsg_len - CMSG_LEN(0)) / sizeof(int);
            for (size_t i = 0; i < count; ++i)
            {
                int fd = -1;
                std::memcpy(&fd, CMSG_DATA(header) + i * sizeof(int), sizeof fd);
                ::close(fd);
            }
        }
    }
    if (sender != pid_)
    {
        *event = {Event::ForeignNotice, sender};
        return true;
    }
    QList<QByteArray> const lines = QByteArray(payload, static_cast<int>(size)).split('\n');
    if (!lines.contains("READY=1"))
        return false;
    *event = {Event::Ready, 0};
    return true;
}

void PppdProcess::Stop(std::chrono::milliseconds grace)
{
    std::lock_guard<std::mutex> guard(mutex_);
    if (pidFd_ < 0)
        return;
    PidFdSignal(pidFd_, SIGTERM);
    if (!killPending_)
    {
        killPending_ = true;
        killAt_ = std::chrono::steady_clock::now() + grace;
    }
    uint64_t const one = 1;
    ssize_t const written = ::write(wakeFd_, &one, sizeof one);
    (void)written;
}

// Under the lock, before the reap: the group's id cannot have been reused.
void PppdProcess::KillGroup()
{
    ::kill(-pid_, SIGKILL);
    PidFdSignal(pidFd_, SIGKILL);
}

QString PppdProcess::DescribeExit(int waitStatus)
{
    if (WIFSIGNALED(waitStatus))
        return QString("killed by signal %1").arg(WTERMSIG(waitStatus));
    int const code = WEXITSTATUS(waitStatus);
    int const known = static_cast<int>(sizeof ExitMeanings / sizeof ExitMeanings[0]);
    return QString("exit code %1 (%2)").arg(code).arg(code < known ? ExitMeanings[code] : "unknown");
}

} // namespace Facilities
} // namespace Private
} // namespace Network
} // namespace Zorv
