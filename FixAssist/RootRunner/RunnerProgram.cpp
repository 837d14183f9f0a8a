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

} // namespace

std::string ResolveProgram(char const* program)
{
    if (program[0] == '/')
        return program;
    char folder[PATH_MAX];
    if (::getcwd(folder, sizeof folder) == nullptr)
        return std::string();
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
