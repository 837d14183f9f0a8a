// Runs one command of a FixAssist action as root with the action's context:
//   FixAssistRootRunner [--directory FOLDER] -- PROGRAM [ARGUMENT...]
// The context comes on standard input as NAME=VALUE records, each ended by a
// NUL byte, so that no identity shows in a command line while pkexec asks for
// the password. Started by FixAssist through pkexec; exits with the command's
// code once it has replaced itself with the command.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// The variables an action may be given; nothing else (PATH, LD_PRELOAD) ever
// reaches a root run.
char const* const ContextNames[] = {"QJZ_IMEI",       "QJZ_ICCID",        "QJZ_IMSI",
                                    "QJZ_IP_ADDRESS", "QJZ_MAC_ADDRESS", "QJZ_BASESTATION_ID"};
// Six identities and addresses of a few dozen characters each: far more is not FixAssist's.
size_t const MaxContextBytes = 8192;
// FixAssist writes the context at once and closes the pipe.
int const ContextWaitMilliseconds = 10000;
int const RefusedExitCode = 126;
int const UsageExitCode = 2;

char const Usage[] =
    "usage: FixAssistRootRunner [--directory FOLDER] -- PROGRAM [ARGUMENT...]\n"
    "Reads the action's context from standard input (NAME=VALUE records, each ended by a NUL byte;\n"
    "names only QJZ_IMEI, QJZ_ICCID, QJZ_IMSI, QJZ_IP_ADDRESS, QJZ_MAC_ADDRESS, QJZ_BASESTATION_ID),\n"
    "sets them in the environment, changes to FOLDER and runs PROGRAM with its arguments, without a shell.\n";

bool IsContextName(std::string const& name)
{
    for (char const* known : ContextNames)
    {
        if (name == known)
            return true;
    }
    return false;
}

// All of standard input up to its end; false when it is too long, too slow or unreadable.
bool ReadContext(std::string& content)
{
    char buffer[1024];
    for (;;)
    {
        pollfd input{STDIN_FILENO, POLLIN, 0};
        int const ready = ::poll(&input, 1, ContextWaitMilliseconds);
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0)
            return false;
        ssize_t const got = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return false;
        if (got == 0)
            return true;
        content.append(buffer, static_cast<size_t>(got));
        if (content.size() > MaxContextBytes)
            return false;
    }
}

// Sets each record's variable; false, naming the record, for one that is not a known NAME=VALUE.
bool SetContext(std::string const& content)
{
    size_t start = 0;
    while (start < content.size())
    {
        size_t const end = content.find('\0', start);
        if (end == std::string::npos)
        {
            std::fputs("FixAssistRootRunner: the context does not end with a NUL byte\n", stderr);
            return false;
        }
        std::string const record = content.substr(start, end - start);
        size_t const equals = record.find('=');
        std::string const name = record.substr(0, equals);
        if (equals == std::string::npos || !IsContextName(name))
        {
            std::fprintf(stderr, "FixAssistRootRunner: refused the context name '%s'\n", name.c_str());
            return false;
        }
        ::setenv(name.c_str(), record.c_str() + equals + 1, 1);
        start = end + 1;
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 2 && std::strcmp(argv[1], "--help") == 0)
    {
        std::fputs(Usage, stdout);
        return 0;
    }
    char const* directory = nullptr;
    int next = 1;
    if (next + 1 < argc && std::strcmp(argv[next], "--directory") == 0)
    {
        directory = argv[next + 1];
        next += 2;
    }
    if (next >= argc || std::strcmp(argv[next], "--") != 0 || next + 1 >= argc)
    {
        std::fputs(Usage, stderr);
        return UsageExitCode;
    }
    ++next;
    std::string context;
    if (!ReadContext(context))
    {
        std::fprintf(stderr, "FixAssistRootRunner: no complete context of at most %zu bytes within %d ms\n",
                     MaxContextBytes, ContextWaitMilliseconds);
        return RefusedExitCode;
    }
    if (!SetContext(context))
        return RefusedExitCode;
    // The command gets an input of its own, not the context's pipe.
    int const empty = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    if (empty < 0 || ::dup2(empty, STDIN_FILENO) < 0)
    {
        std::fprintf(stderr, "FixAssistRootRunner: cannot open /dev/null: %s\n", std::strerror(errno));
        return RefusedExitCode;
    }
    ::close(empty);
    if (directory != nullptr && ::chdir(directory) != 0)
    {
        std::fprintf(stderr, "FixAssistRootRunner: cannot change to %s: %s\n", directory, std::strerror(errno));
        return RefusedExitCode;
    }
    ::execvp(argv[next], argv + next);
    std::fprintf(stderr, "FixAssistRootRunner: cannot run %s: %s\n", argv[next], std::strerror(errno));
    return 127;
}
