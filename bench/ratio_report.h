// A console report that ends with the growth of every benchmark run at
// several sizes: from one size to the next, how many times the size (the
// complexity N it sets) and how many times the real time per iteration.
// A step near linear shows the two factors close together.
#pragma once
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "bench_home.h"

class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& r : runs) {
      if (r.run_type != Run::RT_Iteration || r.error_occurred || r.complexity_n <= 0 || r.iterations <= 0) continue;
      Sum& s = sums_[r.run_name.function_name][r.complexity_n];
      s.seconds += r.real_accumulated_time / double(r.iterations);
      s.runs += 1;
    }
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    std::ostream& out = GetOutputStream();
    for (const auto& [name, sizes] : sums_) {
      if (sizes.size() < 2) continue;
      std::string line = "Growth of " + name + ":";
      const Sum* prev = nullptr;
      int64_t prev_n = 0;
      for (const auto& [n, s] : sizes) {
        if (prev && prev->seconds > 0) {
          char part[160];
          std::snprintf(part, sizeof part, "  %lld -> %lld: %.1fx the size, %.1fx the time;", (long long)prev_n,
                        (long long)n, double(n) / double(prev_n), (s.seconds / s.runs) / (prev->seconds / prev->runs));
          line += part;
        }
        prev = &s;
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
