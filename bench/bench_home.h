// Benchmarks run in a workspace of their own (VEXO5_HOME in a temporary
// folder), removed when they end.
#pragma once
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

// The temporary workspace of a benchmark program, for as long as it lives.
class BenchHome {
 public:
  BenchHome() {
    char tmpl[] = "/tmp/vexo5-bench-XXXXXX";
    if (const char* dir = mkdtemp(tmpl)) {
      dir_ = dir;
      setenv("VEXO5_HOME", dir, 1);
    }
  }
  ~BenchHome() {
    if (dir_.empty()) return;
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  BenchHome(const BenchHome&) = delete;
  BenchHome& operator=(const BenchHome&) = delete;
  bool ok() const { return !dir_.empty(); }

 private:
  std::string dir_;
};

// The console report, which also keeps the real time of every run (in the
// run's own unit) by the run's name, for the summary a program prints last.
// A run that failed keeps no time.
class TimeKeeper : public benchmark::ConsoleReporter {
 public:
  std::map<std::string, double> ms;
  void ReportRuns(const std::vector<Run>& runs) override {
    benchmark::ConsoleReporter::ReportRuns(runs);
    for (const Run& r : runs)
      if (r.run_type == Run::RT_Iteration && !r.error_occurred && r.iterations > 0)
        ms[r.benchmark_name()] = r.GetAdjustedRealTime();
  }
};

// Runs the benchmarks named on the command line with a TimeKeeper and answers
// the real time of every run by benchmark name (in its unit).
inline std::map<std::string, double> run_benchmarks_keeping_times(int* argc, char** argv) {
  ::benchmark::Initialize(argc, argv);
  TimeKeeper keeper;
  ::benchmark::RunSpecifiedBenchmarks(&keeper);
  ::benchmark::Shutdown();
  return keeper.ms;
}

#define VEXO_BENCH_MAIN()                    \
  int main(int argc, char** argv) {          \
    BenchHome home;                          \
    if (!home.ok()) return 2;                \
    ::benchmark::Initialize(&argc, argv);    \
    ::benchmark::RunSpecifiedBenchmarks();   \
    ::benchmark::Shutdown();                 \
    return 0;                                \
  }
