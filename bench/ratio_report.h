// A console report that ends with the growth of every benchmark run at
// several sizes: from one size to the next, how many times the size (the
// complexity N it sets) and how many times the CPU time per iteration (the
// programs are single-threaded; on a shared machine the CPU time leaves out
// the waits for a core that the real time counts). A step near linear shows
// the two factors close together.
#pragma once
#include <benchmark/benchmark.h>

#include <stdio.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "bench_home.h"

class RatioReporter : public benchmark::ConsoleReporter {
 public:
  // Colours only on a terminal, as the library's own console report.
  RatioReporter() : ConsoleReporter(isatty(fileno(stdout)) ? OO_Color : OO_None) {}

  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& r : runs) {
      if (r.error_occurred || r.iterations <= 0) continue;
      // With repetitions the median of them counts, else each run.
      bool median = r.run_type == Run::RT_Aggregate && r.aggregate_name == "median";
      if (r.run_type != Run::RT_Iteration && !median) continue;
      // The size: the complexity N, which aggregates leave out; then the
      // first argument.
      int64_t n = r.complexity_n;
      if (n <= 0) n = std::strtoll(r.run_name.args.c_str(), nullptr, 10);
      if (n <= 0) continue;
      Sum& s = sums_[r.run_name.function_name][n];
      if (median && !s.median) s = Sum{0, 0, true};
      if (s.median && !median) continue;
      s.seconds += r.cpu_accumulated_time / double(r.iterations);
      s.runs += 1;
    }
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    std::ostream& out = GetOutputStream();
    for (const auto& [name, sizes] : sums_) {
      if (sizes.size() < 2) continue;
      std::string line = "Growth of " + name + ":";
      double prev_time = 0;
      int64_t prev_n = 0;
      for (const auto& [n, s] : sizes) {
        double time = s.seconds / s.runs;
        if (prev_n > 0 && prev_time > 0) {
          char part[160];
          std::snprintf(part, sizeof part, "  %lld -> %lld: %.1fx the size, %.1fx the CPU time;", (long long)prev_n,
                        (long long)n, double(n) / double(prev_n), time / prev_time);
          line += part;
        }
        prev_time = time;
        prev_n = n;
      }
      line.pop_back();
      out << line << std::endl;
    }
  }

 private:
  struct Sum {
    double seconds = 0;
    int runs = 0;
    bool median = false;
  };
  std::map<std::string, std::map<int64_t, Sum>> sums_;
};

// VEXO_BENCH_MAIN with the growth printed at the end.
#define VEXO_BENCH_MAIN_WITH_RATIOS()               \
  int main(int argc, char** argv) {                 \
    BenchHome home;                                 \
    if (!home.ok()) return 2;                       \
    ::benchmark::Initialize(&argc, argv);           \
    RatioReporter reporter;                         \
    ::benchmark::RunSpecifiedBenchmarks(&reporter); \
    ::benchmark::Shutdown();                        \
    return 0;                                       \
  }
