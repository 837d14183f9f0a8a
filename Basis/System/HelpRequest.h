#pragma once

// Header only: programs that link neither Basis nor Qt answer with it too.
#include <cstdio>
#include <cstring>

namespace Zorv {
namespace System {

inline bool IsHelpSwitch(char const* argument)
{
    return std::strcmp(argument, "--help") == 0 || std::strcmp(argument, "-h") == 0;
}

// "--help" or "-h" as a program's first argument asks for its usage, which goes
// to standard output; the program then exits with 0, having made nothing (no
// folder, socket, log or display connection), so it is asked first of all.
// Only the first argument: what a program hands on (a runner's command line,
// the application's own switches) keeps its meaning.
inline bool AnswerHelpRequest(int argc, char** argv, char const* usage)
{
    if (argc < 2 || !IsHelpSwitch(argv[1]))
        return false;
    std::fputs(usage, stdout);
    return true;
}

// The same for a program whose switches count wherever they stand: a help
// request among them, before or after, answers alone, so that no switch beside
// it does its job.
inline bool AnswerHelpRequestAnywhere(int argc, char** argv, char const* usage)
{
    for (int i = 1; i < argc; ++i)
    {
        if (IsHelpSwitch(argv[i]))
        {
            std::fputs(usage, stdout);
            return true;
        }
    }
    return false;
}

} // namespace System
} // namespace Zorv
