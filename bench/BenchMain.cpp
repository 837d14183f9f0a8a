// Entry point of the benchmark programs that take only Google Benchmark's options.
#include "bench/BenchOptions.h"

int main(int argc, char** argv)
{
    if (!Zorv::Bench::ReadBenchmarkOptions(argc, argv))
        return 2;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
