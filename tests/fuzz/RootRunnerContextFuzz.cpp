// The root runner's context as it comes on its input: the input whole through
// a closed pipe to the reader, then what it read to the setter. The reader
// takes what is within its cap, byte for byte, and refuses what is over it;
// the setter gives the sink every record, in order, only when each is one of
// the six names with an "=", and nothing otherwise.
#include "FixAssist/RootRunner/RunnerContext.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

// The whole input goes in before the read: the pipe holds it, written at once.
constexpr size_t PipeBytes = 65536;

[[noreturn]] void Fail(char const* what)
{
    std::fprintf(stderr, "%s\n", what);
    std::abort();
}

using Variables = std::vector<std::pair<std::string, std::string>>;

// The records the setter must give, read apart from it; false for a context it must refuse.
bool Expected(std::string const& content, Variables& variables)
{
    size_t start = 0;
    while (start < content.size())
    {
        size_t const end = content.find('\0', start);
        if (end == std::string::npos)
            return false;
        std::string const record(content, start, end - start);
        size_t const equals = record.find('=');
        if (equals == std::string::npos)
            return false;
        std::string const name(record, 0, equals);
        bool known = false;
        for (char const* contextName : RootRunner::ContextNames)
            known = known || name == contextName;
        if (!known)
            return false;
        variables.emplace_back(name, record.substr(equals + 1));
        start = end + 1;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size)
{
    if (size > PipeBytes)
        return 0;
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC) != 0 || ::fcntl(ends[1], F_SETPIPE_SZ, static_cast<int>(PipeBytes)) < 0)
        Fail("cannot make the pipe");
    if (size > 0 && ::write(ends[1], data, size) != static_cast<ssize_t>(size))
        Fail("cannot fill the pipe");
    ::close(ends[1]);
    std::string content;
    bool const read = RootRunner::ReadContext(ends[0], content);
    ::close(ends[0]);
    std::string const input(reinterpret_cast<char const*>(data), size);
    if (read != (size <= RootRunner::MaxContextBytes))
        Fail("the cap decided wrong");
    if (!read)
        return 0;
    if (content != input)
        Fail("the context read is not the input");

    Variables given;
    std::string error;
    bool const set = RootRunner::SetContext(
        content,
        [&given](char const* name, char const* value, int) {
            given.emplace_back(name, value);
            return 0;
        },
        error);
    Variables expected;
    if (set != Expected(content, expected))
        Fail("the names decided wrong");
    if (given != (set ? expected : Variables()))
        Fail("the sink got other records");
    if (!set && error.empty())
        Fail("a refusal without its reason");
    return 0;
}
