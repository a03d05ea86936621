// Benchmarks of the geometry store run in a workspace of their own
// (VEXO5_HOME in a temporary folder), removed when they end.
#pragma once
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>

#define VEXO_BENCH_MAIN()                                                  \
  int main(int argc, char** argv) {                                        \
    char tmpl[] = "/tmp/vexo5-bench-XXXXXX";                               \
    const char* dir = mkdtemp(tmpl);                                       \
    if (!dir) return 2;                                                    \
    setenv("VEXO5_HOME", dir, 1);                                          \
    ::benchmark::Initialize(&argc, argv);                                  \
    ::benchmark::RunSpecifiedBenchmarks();                                 \
    ::benchmark::Shutdown();                                               \
    std::error_code ec;                                                    \
    std::filesystem::remove_all(dir, ec);                                  \
    return 0;                                                              \
  }
