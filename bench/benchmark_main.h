// The main of a bench built on Google Benchmark: --help (or -h) prints what the bench measures, then
// the library's own options (--benchmark_filter=REGEX, --benchmark_repetitions=N, ...).
#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>

#include "bench_args.h"

namespace zvbench {

inline const char* benchUsage = "";

inline int benchmarkMain(int argc, char** argv, const char* usage) {
    benchUsage = usage;
    const auto printUsage = [] {
        std::fputs(benchUsage, stdout);
        std::fputs("Google Benchmark's options:\n", stdout);
        benchmark::PrintDefaultHelp();
    };
    if (asksForHelp(argc, argv)) {
        printUsage();
        return 0;
    }
    benchmark::Initialize(&argc, argv, printUsage);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

}  // namespace zvbench
