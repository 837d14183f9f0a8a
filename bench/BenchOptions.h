#pragma once

// Google Benchmark's options out of the command line, "-h" asking for its help
// as "--help" does (which it answers itself, exiting with 0). False when an
// argument is left that it does not take: named on standard error then.
#include "Basis/System/HelpRequest.h"

#include <benchmark/benchmark.h>

namespace Zorv {
namespace Bench {

inline bool ReadBenchmarkOptions(int& argc, char** argv)
{
    static char help[] = "--help";
    for (int i = 1; i < argc; ++i)
    {
        if (System::IsHelpSwitch(argv[i]))
            argv[i] = help;
    }
    benchmark::Initialize(&argc, argv);
    return !benchmark::ReportUnrecognizedArguments(argc, argv);
}

} // namespace Bench
} // namespace Zorv
