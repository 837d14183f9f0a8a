#include "FixAssist/RootRunner/RunnerProgram.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace RootRunner {

namespace {

// "#!" or "\x7fELF": the longest of the headers a runnable file starts with.
constexpr size_t HeaderBytes = 4;

// The first regular executable file of the name in RootPath's folders, as execvp takes it.
std::string FindOnRootPath(char const* program)
{
    std::string const folders = RootPath;
    for (size_t start = 0; start <= folders.size();)
    {
        size_t end = folders.find(':', start);
        if (end == std::string::npos)
            end = folders.size();
        std::string const path = folders.substr(start, end - start) + '/' + program;
        struct stat status{};
        if (::stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode) && ::access(path.c_str(), X_OK) == 0)
            return path;
        start = end + 1;
    }
    return std::string();
}

} // namespace

std::string ResolveProgram(char const* program, std::string& error)
{
    if (program[0] == '/')
        return program;
    if (std::strchr(program, '/') == nullptr)
    {
        std::string const found = FindOnRootPath(program);
        if (found.empty())
            error = std::string("no such program in ") + RootPath;
        return found;
    }
    char folder[PATH_MAX];
    if (::getcwd(folder, sizeof folder) == nullptr)
    {
        error = "the current folder is unknown";
        return std::string();
    }
    std::string path = folder;
    if (path != "/")
        path += '/';
    return path + program;
}

bool IsRunnableProgram(std::string const& path, std::string& error)
{
    int const fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0)
    {
        error = std::strerror(errno);
        return false;
    }
    struct stat status{};
    char header[HeaderBytes] = {};
    bool const statted = ::fstat(fd, &status) == 0;
    ssize_t const got = statted && S_ISREG(status.st_mode) ? ::read(fd, header, sizeof header) : 0;
    ::close(fd);
    if (!statted || !S_ISREG(status.st_mode))
        error = "not a regular file";
    else if ((status.st_mode & (S_IXUSR | S_IXGRP | S_IXOTH)) == 0)
        error = "not executable";
    else if ((got >= 2 && std::memcmp(header, "#!", 2) == 0) ||
             (got == static_cast<ssize_t>(HeaderBytes) && std::memcmp(header, "\x7f" "ELF", HeaderBytes) == 0))
        return true;
    else
        error = "neither an interpreter line nor a binary header";
    return false;
}

bool ClearEnvironment()
{
    return ::clearenv() == 0 && ::setenv("PATH", RootPath, 1) == 0;
}

} // namespace RootRunner
