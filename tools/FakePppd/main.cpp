// pppd's stand-in for tests and demonstrations: FakePppd --help
#include "tools/FakePppd/OptionsFile.h"
#include "tools/FakePppd/TunInterface.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/signalfd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

using namespace Zorv::Tools;

namespace {

char const* const Help =
    "Usage: FakePppd file OPTIONS-FILE\n"
    "\n"
    "Plays pppd for the dialer's tests: reads the options file as pppd does (it must be 0600 and\n"
    "belong to the caller), opens the tty it names, runs its connect line through /bin/sh with the\n"
    "tty as standard input and output (so chat dials a modem, e.g. FakeModem's data port), then\n"
    "plays the scenario named by the first word of $VELANTA_ROOT/fakepppd/scenario:\n"
    "  up                 READY=1 to $NOTIFY_SOCKET; as root in a network namespace made for the run\n"
    "                     also a TUN interface named by ifname (10.64.64.64 -> 10.112.112.112) whose\n"
    "                     packets it reads and drops, as the peer would take them; until a signal.\n"
    "                     That namespace holds nothing but its loopback, and its maker wrote what\n"
    "                     /proc/self/ns/net reads as there to $VELANTA_ROOT/fakepppd/private-network\n"
    "  auth-refused       exit 19 (authentication to the peer refused)\n"
    "  hang               wait for a signal, never up\n"
    "  hangup-after-up    READY=1, then exit 16 (modem hung up)\n"
    "  ready-from-child   a child process sends READY=1, then wait for a signal\n"
    "  deaf               like hang, but SIGTERM is ignored\n"
    "Exit codes as pppd's: 2 options error (also up_sdnotify without nodetach), 5 SIGTERM, SIGINT\n"
    "or SIGHUP, 7 tty not opened, 8 connect script failed, 16, 19 as above. What it was given and\n"
    "did is appended to $VELANTA_ROOT/fakepppd/journal (the password shows as \"present\").\n";

QString Folder()
{
    QByteArray const root = qgetenv("VELANTA_ROOT");
    return (root.isEmpty() ? QString(".") : QString::fromLocal8Bit(root)) + "/fakepppd";
}

void Journal(QString const& line)
{
    QFile file(Folder() + "/journal");
    if (file.open(QIODevice::WriteOnly | QIODevice::Append))
        file.write((QString::number(::getpid()) + " " + line + "\n").toUtf8());
}

[[noreturn]] void Exit(int code, QString const& why)
{
    Journal(QString("exit %1 %2").arg(code).arg(why));
    std::fprintf(stderr, "FakePppd: %s\n", qPrintable(why));
    std::exit(code);
}

QString ReadScenario()
{
    QFile file(Folder() + "/scenario");
    if (!file.open(QIODevice::ReadOnly))
        return "up";
    return QString::fromUtf8(file.readAll()).section(QRegExp("\\s+"), 0, 0, QString::SectionSkipEmpty);
}

void CheckOwnFile(QString const& path)
{
    struct stat status;
    if (::lstat(QFile::encodeName(path).constData(), &status) != 0)
        Exit(2, "can't stat options file " + path);
    Journal(QString("mode %1 owner %2").arg(status.st_mode & 07777, 4, 8, QChar('0')).arg(status.st_uid));
    if (!S_ISREG(status.st_mode) || (status.st_mode & 07777) != 0600 || status.st_uid != ::geteuid())
        Exit(2, "options file " + path + " is not a 0600 file of ours");
}

void SendReady()
{
    QByteArray const path = qgetenv("NOTIFY_SOCKET");
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    int const fd = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0 || path.isEmpty() || path.size() >= static_cast<int>(sizeof address.sun_path))
        Exit(1, "no notification socket");
    std::memcpy(address.sun_path, path.constData(), static_cast<size_t>(path.size()));
    char const message[] = "READY=1";
    if (::sendto(fd, message, sizeof message - 1, 0, reinterpret_cast<sockaddr*>(&address), sizeof address) < 0)
        Exit(1, "cannot notify " + QString::fromLocal8Bit(path));
    ::close(fd);
    Journal("ready");
}

// The next signal of the blocked set; a child's end is reaped here.
int NextSignal(int signalFd, pid_t child, int* childStatus)
{
    for (;;)
    {
        signalfd_siginfo info{};
        if (::read(signalFd, &info, sizeof info) != static_cast<ssize_t>(sizeof info))
            continue;
        if (info.ssi_signo != SIGCHLD)
            return static_cast<int>(info.ssi_signo);
        if (child > 0 && ::waitpid(child, childStatus, WNOHANG) == child)
            return SIGCHLD;
    }
}

// Packets sent over the link are read away, as the peer would take them, so
// that the interface counts them.
void DrainUntilSignal(int signalFd, int linkFd)
{
    pollfd watched[2] = {{signalFd, POLLIN, 0}, {linkFd, POLLIN, 0}};
    char packet[65536];
    while (linkFd >= 0 && (watched[0].revents & POLLIN) == 0)
    {
        if (::poll(watched, 2, -1) > 0 && (watched[1].revents & POLLIN) != 0)
            (void)::read(linkFd, packet, sizeof packet);
    }
}

void AwaitEnd(int signalFd, bool ignoreTerm, int linkFd = -1)
{
    for (;;)
    {
        DrainUntilSignal(signalFd, linkFd);
        int status = 0;
        int const signalNumber = NextSignal(signalFd, 0, &status);
        if (signalNumber == SIGTERM && ignoreTerm)
        {
            Journal("SIGTERM ignored");
            continue;
        }
        Exit(5, QString("signal %1").arg(signalNumber));
    }
}

int OpenTty(QString const& device)
{
    int const fd = ::open(QFile::encodeName(device).constData(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        Exit(7, "can't open " + device);
    termios settings{};
    if (::tcgetattr(fd, &settings) == 0)
    {
        ::cfmakeraw(&settings);
        settings.c_cflag |= CLOCAL | CREAD;
        ::tcsetattr(fd, TCSANOW, &settings);
    }
    return fd;
}

void RunConnectLine(QString const& line, int tty, int signalFd, sigset_t const& blocked)
{
    pid_t const child = ::fork();
    if (child < 0)
        Exit(1, "fork failed");
    if (child == 0)
    {
        ::dup2(tty, STDIN_FILENO);
        ::dup2(tty, STDOUT_FILENO);
        ::sigprocmask(SIG_UNBLOCK, &blocked, nullptr);
        QByteArray const command = line.toUtf8();
        ::execl("/bin/sh", "sh", "-c", command.constData(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    int status = 0;
    int const signalNumber = NextSignal(signalFd, child, &status);
    if (signalNumber != SIGCHLD)
    {
        ::kill(child, SIGTERM);
        ::waitpid(child, &status, 0);
        Exit(5, QString("signal %1 during the connect script").arg(signalNumber));
    }
    int const code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    Journal(QString("connect exit %1").arg(code));
    if (code != 0)
        Exit(8, "connect script failed");
}

} // namespace

int main(int argc, char** argv)
{
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    if (arguments.contains("--help") || arguments.contains("-h"))
    {
        std::fputs(Help, stdout);
        return 0;
    }
    Journal("argv " + arguments.join(' '));
    if (arguments.size() != 2 || arguments.at(0) != "file")
        Exit(2, "unrecognized options: " + arguments.join(' '));
    CheckOwnFile(arguments.at(1));
    OptionsFile options;
    QString const error = options.Read(arguments.at(1));
    for (QString const& line : options.GetJournal())
        Journal("option " + line);
    if (!error.isEmpty())
        Exit(2, error);
    if (options.Has("up_sdnotify") && !options.Has("nodetach"))
        Exit(2, "up_sdnotify is only allowed with nodetach");

    sigset_t blocked;
    sigemptyset(&blocked);
    for (int signalNumber : {SIGTERM, SIGINT, SIGHUP, SIGCHLD})
        sigaddset(&blocked, signalNumber);
    ::sigprocmask(SIG_BLOCK, &blocked, nullptr);
    int const signalFd = ::signalfd(-1, &blocked, SFD_CLOEXEC);

    int const tty = OpenTty(options.GetDevice());
    if (!options.Get("connect").isEmpty())
        RunConnectLine(options.Get("connect"), tty, signalFd, blocked);

    QString const scenario = ReadScenario();
    Journal("scenario " + scenario);
    QStringList const known{"up", "auth-refused", "hang", "hangup-after-up", "ready-from-child", "deaf"};
    if (!known.contains(scenario))
        Exit(1, "unknown scenario " + scenario);
    if (scenario == "auth-refused")
        Exit(19, "authentication refused");
    if (scenario == "hang" || scenario == "deaf")
        AwaitEnd(signalFd, scenario == "deaf");
    if (scenario == "ready-from-child")
    {
        pid_t const child = ::fork();
        if (child == 0)
        {
            SendReady();
            ::_exit(0);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        AwaitEnd(signalFd, false);
    }
    TunInterface tun;
    if (scenario == "up" && TunInterface::IsPrivateNetworkAllowed(Folder() + "/private-network"))
    {
        QString const tunError = tun.Create(options.Get("ifname"), "10.64.64.64", "10.112.112.112");
        Journal(tunError.isEmpty() ? "tun " + options.Get("ifname") : tunError);
    }
    SendReady();
    if (scenario == "hangup-after-up")
        Exit(16, "modem hung up");
    AwaitEnd(signalFd, false, tun.GetFd());
}
