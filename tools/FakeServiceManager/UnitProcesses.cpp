#include "tools/FakeServiceManager/UnitProcesses.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <fstream>
#include <map>
#include <sstream>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>

namespace Zorv {
namespace Tools {

namespace {

// The parent of a process from /proc/PID/stat, whose name field may hold
// blanks and parentheses: the fields go on after its last ')'.
bool ReadParent(std::string const& pid, pid_t* parent)
{
    std::ifstream file("/proc/" + pid + "/stat");
    std::string text;
    if (!std::getline(file, text))
        return false;
    std::string::size_type const end = text.rfind(')');
    if (end == std::string::npos)
        return false;
    std::istringstream fields(text.substr(end + 1));
    char state = 0;
    return static_cast<bool>(fields >> state >> *parent);
}

// Signals the process only while its pid is still the one listed: a process
// below a child of this one is reaped by its own parent, and its pid may name
// another program of the machine by the time the signal goes.
void SignalIfStillBelow(pid_t pid, std::set<pid_t> const& listed, int signal)
{
    // Debian 12's <sys/pidfd.h> declares its functions without C linkage.
    int const process = static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
    if (process < 0)
        return;
    pid_t parent = 0;
    if (ReadParent(std::to_string(pid), &parent) && (parent == ::getpid() || listed.count(parent) != 0))
        ::syscall(SYS_pidfd_send_signal, process, signal, nullptr, 0);
    ::close(process);
}

std::string Describe(int status)
{
    if (WIFSIGNALED(status))
        return "signal " + std::to_string(WTERMSIG(status));
    return "exit " + std::to_string(WEXITSTATUS(status));
}

} // namespace

UnitProcesses::UnitProcesses(std::function<void(std::string const&)> say) : say_(std::move(say)) {}

bool UnitProcesses::BecomeSubreaper()
{
    return ::prctl(PR_SET_CHILD_SUBREAPER, 1) == 0;
}

bool UnitProcesses::StartMain(std::vector<std::string> const& command)
{
    std::vector<char*> argv;
    for (std::string const& word : command)
        argv.push_back(const_cast<char*>(word.c_str()));
    argv.push_back(nullptr);
    pid_t const pid = ::fork();
    if (pid < 0)
        return false;
    if (pid == 0)
    {
        sigset_t none;
        sigemptyset(&none);
        ::sigprocmask(SIG_SETMASK, &none, nullptr);
        ::setsid();
        int const input = ::open("/dev/null", O_RDONLY);
        ::dup2(input, STDIN_FILENO);
        ::dup2(STDERR_FILENO, STDOUT_FILENO);
        ::execvp(argv[0], argv.data());
        ::_exit(127);
    }
    main_ = pid;
    say_("main " + std::to_string(pid) + " started");
    return true;
}

void UnitProcesses::Reap()
{
    int status = 0;
    pid_t pid = 0;
    while ((pid = ::waitpid(-1, &status, WNOHANG)) > 0)
    {
        if (pid != main_)
            continue;
        say_("main " + std::to_string(pid) + " ended, " + Describe(status));
        main_ = 0;
    }
}

std::set<pid_t> UnitProcesses::List()
{
    std::multimap<pid_t, pid_t> children;
    if (DIR* const folder = ::opendir("/proc"))
    {
        while (dirent const* const entry = ::readdir(folder))
        {
            std::string const name = entry->d_name;
            if (name.find_first_not_of("0123456789") != std::string::npos)
                continue;
            // A zombie counts until it is reaped: a leader whose other
            // threads still run reads as one too.
            pid_t parent = 0;
            if (ReadParent(name, &parent))
                children.emplace(parent, std::atoi(name.c_str()));
        }
        ::closedir(folder);
    }
    std::set<pid_t> below;
    std::vector<pid_t> open{::getpid()};
    while (!open.empty())
    {
        pid_t const parent = open.back();
        open.pop_back();
        auto const range = children.equal_range(parent);
        for (auto child = range.first; child != range.second; ++child)
        {
            if (below.insert(child->second).second)
                open.push_back(child->second);
        }
    }
    return below;
}

bool UnitProcesses::IsEmpty()
{
    siginfo_t info{};
    return ::waitid(P_ALL, 0, &info, WEXITED | WNOHANG | WNOWAIT) < 0 && errno == ECHILD;
}

void UnitProcesses::Terminate()
{
    std::set<pid_t> const left = List();
    terminated_.clear();
    for (pid_t const pid : left)
    {
        SignalIfStillBelow(pid, left, SIGTERM);
        SignalIfStillBelow(pid, left, SIGCONT);
        terminated_ += " " + std::to_string(pid);
    }
}

void UnitProcesses::Kill()
{
    std::set<pid_t> const left = List();
    for (pid_t const pid : left)
        SignalIfStillBelow(pid, left, SIGKILL);
}

} // namespace Tools
} // namespace Zorv
