#pragma once
// The end of a benchmark program's own main, once it has taken its flags out of the command
// line and registered its benchmarks: Google Benchmark's flags, the run, and the exit status.
#include <vector>

#include <benchmark/benchmark.h>

namespace bench {

inline int run_registered(std::vector<char*>& arguments) {
    int count = static_cast<int>(arguments.size());
    benchmark::Initialize(&count, arguments.data());
    if (benchmark::ReportUnrecognizedArguments(count, arguments.data())) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

}  // namespace bench
