#pragma once

// Header only: programs that link neither Basis nor Qt answer with it too.
#include <cstdio>
#include <cstring>

namespace Zorv {
namespace System {

// "--help" or "-h" as a program's first argument asks for its usage, which goes
// to standard output; the program then exits with 0, having made nothing (no
// folder, socket, log or display connection), so it is asked first of all.
// Only the first argument: what a program hands on (a runner's command line,
// the application's own switches) keeps its meaning.
inline bool AnswerHelpRequest(int argc, char** argv, char const* usage)
{
    if (argc < 2 || (std::strcmp(argv[1], "--help") != 0 && std::strcmp(argv[1], "-h") != 0))
        return false;
    std::fputs(usage, stdout);
    return true;
}

} // namespace System
} // namespace Zorv
