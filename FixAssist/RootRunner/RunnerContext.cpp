#include "FixAssist/RootRunner/RunnerContext.h"

#include <cerrno>
#include <ctime>
#include <poll.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace RootRunner {

char const* const ContextNames[6] = {"QJZ_IMEI",        "QJZ_ICCID",       "QJZ_IMSI",
                                     "QJZ_IP_ADDRESS", "QJZ_MAC_ADDRESS", "QJZ_BASESTATION_ID"};

namespace {

bool IsContextName(std::string const& name)
{
    for (char const* known : ContextNames)
    {
        if (name == known)
            return true;
    }
    return false;
}

long long MonotonicMilliseconds()
{
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

} // namespace

bool ReadContext(int fd, std::string& content)
{
    long long const deadline = MonotonicMilliseconds() + ContextWaitMilliseconds;
    char buffer[1024];
    for (;;)
    {
        long long const left = deadline - MonotonicMilliseconds();
        if (left <= 0)
            return false;
        pollfd input{fd, POLLIN, 0};
        int const ready = ::poll(&input, 1, static_cast<int>(left));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0)
            return false;
        ssize_t const got = ::read(fd, buffer, sizeof buffer);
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

bool SetContext(std::string const& content, ContextSink const& sink, std::string& error)
{
    std::vector<std::pair<std::string, std::string>> variables;
    size_t start = 0;
    while (start < content.size())
    {
        size_t const end = content.find('\0', start);
        if (end == std::string::npos)
        {
            error = "the context does not end with a NUL byte";
            return false;
        }
        std::string const record = content.substr(start, end - start);
        size_t const equals = record.find('=');
        std::string name = record.substr(0, equals);
        if (equals == std::string::npos || !IsContextName(name))
        {
            error = "refused the context name '" + name + "'";
            return false;
        }
        variables.emplace_back(std::move(name), record.substr(equals + 1));
        start = end + 1;
    }
    for (auto const& variable : variables)
    {
        if (sink(variable.first.c_str(), variable.second.c_str(), 1) != 0)
        {
            error = "cannot set " + variable.first;
            return false;
        }
    }
    return true;
}

} // namespace RootRunner
