// Runs a test program in a network and mount namespace of its own: PrivateNetworkRun --help
#include "Basis/System/HelpRequest.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <net/if.h>
#include <sched.h>
#include <string>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

char const* const Help =
    "Usage: PrivateNetworkRun [--] PROGRAM [ARGUMENT...]\n"
    "\n"
    "As root, enters a network and a mount namespace of its own (mounts made private, a fresh sysfs\n"
    "on /sys, the loopback up) and runs PROGRAM there with VELANTA_PRIVATE_NETWORK=1, so that its\n"
    "network changes never reach the machine. Otherwise it runs PROGRAM as it is, with the reason\n"
    "in VELANTA_PRIVATE_NETWORK_ABSENT.\n";

// Empty when the namespaces are ready, else why not.
std::string EnterNamespaces()
{
    if (::geteuid() != 0)
        return "not root";
    if (::unshare(CLONE_NEWNET | CLONE_NEWNS) != 0)
        return std::string("cannot make the namespaces: ") + std::strerror(errno);
    // Must come before the sysfs mount: under shared propagation a mount made here would show up
    // on the machine as well.
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
        return std::string("cannot make the mounts private: ") + std::strerror(errno);
    // A sysfs shows the network namespace of the process that mounts it, so this has to follow
    // unshare for /sys/class/net to list the new namespace's interfaces.
    if (::mount("sysfs", "/sys", "sysfs", MS_NOSUID | MS_NODEV | MS_NOEXEC, nullptr) != 0)
        return std::string("cannot mount a sysfs of the namespace: ") + std::strerror(errno);
    int const socketFd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    ifreq request{};
    std::strncpy(request.ifr_name, "lo", IFNAMSIZ - 1);
    bool isUp = socketFd >= 0 && ::ioctl(socketFd, SIOCGIFFLAGS, &request) == 0;
    if (isUp)
    {
        // SIOCSIFFLAGS sets the flags as one word, so IFF_UP is added to those just read instead
        // of being sent alone.
        request.ifr_flags = static_cast<short>(request.ifr_flags | IFF_UP);
        isUp = ::ioctl(socketFd, SIOCSIFFLAGS, &request) == 0;
    }
    // Built before the close below, which could overwrite errno.
    std::string const error =
        isUp ? std::string() : std::string("cannot bring the loopback up: ") + std::strerror(errno);
    if (socketFd >= 0)
        ::close(socketFd);
    return error;
}

} // namespace

int main(int argc, char** argv)
{
    if (Zorv::System::AnswerHelpRequest(argc, argv, Help))
        return 0;
    // The options end at the program, whose own arguments follow it.
    if (Zorv::System::RefuseUnknownOption(argc, argv, {}, true))
        return 2;
    // Index of the program in argv: 2 for "-- prog x", 1 for "prog x".
    int const program = argc > 1 && std::strcmp(argv[1], "--") == 0 ? 2 : 1;
    if (argc <= program)
    {
        std::fputs(Help, stderr);
        return 2;
    }
    // The program is run either way; the variable set next tells it whether it has a network of
    // its own.
    std::string const reason = EnterNamespaces();
    if (reason.empty())
        ::setenv("VELANTA_PRIVATE_NETWORK", "1", 1);
    else
        ::setenv("VELANTA_PRIVATE_NETWORK_ABSENT", reason.c_str(), 1);
    ::execv(argv[program], argv + program);
    // Reached only when execv fails, since on success it does not return; 127 is what shells
    // report for a command not found.
    std::fprintf(stderr, "PrivateNetworkRun: cannot run %s: %s\n", argv[program], std::strerror(errno));
    return 127;
}
