// Curve operations of the geometry store on drawings of the size a cutting
// drawing reaches: splitting a grid of crossing lines at every crossing,
// picking among many items, and making one path from a long chain.
#include "geoedit.h"
#include "ratio_report.h"
#include "shapestore.h"
#include "viewkit.h"

static int zigzag(int n);

// The chain through an item in the middle of a zigzag chain of n lines, made
// into one polyline (one undo step). Registered twice: first, before any
// other case has run in this program, and again after splitting, picking and
// paths have run; the report compares the two (a state that the others leave
// behind and that slows the chain down would show as a drift).
static void ChainThroughItem(benchmark::State& state) {
  const int n = int(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    int middle = zigzag(n);
    free_undo();
    state.ResumeTiming();
    int chain = -1;
    benchmark::DoNotOptimize(build_chain(middle, &chain, 0, 1, nullptr, nullptr, nullptr, 0));
  }
  state.SetComplexityN(n);
  n_geomet_free();
}
BENCHMARK(ChainThroughItem)->Name("ChainThroughItemFirst")->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// n horizontal and n vertical lines: n² crossings, 2n(n + 1) pieces.
static void SplitGrid(benchmark::State& state) {
  const int n = int(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    n_geomet_free();
    for (int k = 0; k < n; ++k) {
      n_dataln1(-1, float(k), float(n), float(k), -1);
      n_dataln1(float(k), -1, float(k), float(n), -1);
    }
    state.ResumeTiming();
    create_new_geo();
    benchmark::DoNotOptimize(npgeo());
  }
  state.SetComplexityN(n);
  n_geomet_free();
}
BENCHMARK(SplitGrid)->Arg(10)->Arg(20)->Arg(40)->Unit(benchmark::kMillisecond)->Complexity();

// Picking in a drawing of n short lines.
static void PickAmongLines(benchmark::State& state) {
  const int n = int(state.range(0));
  n_geomet_free();
  for (int k = 0; k < n; ++k) n_dataln1(float(k % 1000), float(k / 1000), float(k % 1000) + 0.5f, float(k / 1000), -1);
  int i = -1, kind = 0;
  float fx, fy, t;
  for (auto _ : state) {
    n_pickcu(500.2f, 50.01f, 0.1f, &i, &kind, &fx, &fy, &t);
    benchmark::DoNotOptimize(i);
  }
  state.SetItemsProcessed(state.iterations() * n);
  state.SetComplexityN(n);
  n_geomet_free();
}
BENCHMARK(PickAmongLines)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond)->Complexity(benchmark::oN);

// A zigzag chain of n lines, every other one drawn backwards, with a short
// line off every tenth corner (which the walk along the chain passes by):
// the walk meets reversed items and branches. Answers the index of the
// middle line.
static int zigzag(int n) {
  n_geomet_free();
  int middle = -1;
  for (int k = 0; k < n; ++k) {
    float x1 = float(k), y1 = float(k % 2), x2 = float(k + 1), y2 = float((k + 1) % 2);
    int i = k % 2 ? n_dataln1(x2, y2, x1, y1, -1) : n_dataln1(x1, y1, x2, y2, -1);
    if (k == n / 2) middle = i;
    if (k % 10 == 6) n_dataln1(x1, y1, x1, y1 + 5, -1);
  }
  return middle;
}

// One cut path from a zigzag chain of n lines.
static void PathFromChain(benchmark::State& state) {
  const int n = int(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    zigzag(n);
    state.ResumeTiming();
    n_addcus(5, 0, 0, 0.1f, 0);
    benchmark::DoNotOptimize(npgeo());
  }
  state.SetComplexityN(n);
  n_geomet_free();
}
BENCHMARK(PathFromChain)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Complexity();

// The chain through an item again, now after the cases above.
BENCHMARK(ChainThroughItem)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Complexity();

// Deleting a zigzag chain of n lines picked in its middle.
static void DeleteChain(benchmark::State& state) {
  const int n = int(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    zigzag(n);
    free_undo();
    state.ResumeTiming();
    benchmark::DoNotOptimize(n_delchain(float(n / 2) + 0.5f, 0.5f, 0.1f));
  }
  state.SetComplexityN(n);
  n_geomet_free();
}
BENCHMARK(DeleteChain)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Complexity();

// The editing calls of the geometry module on n items: deletion in a box,
// the chain through a picked item, and the trim of a line that crosses n
// others. Each is one pass over the drawing: 10x the items should cost at
// most about 12x the time.

// n short lines in rows of 1000; the box takes the left half of every row.
static void DeleteInBox(benchmark::State& state) {
  const int n = int(state.range(0));
  const float rows = float(n / 1000 + 1);
  const float x[5] = {-1, -1, 500, 500, -1}, y[5] = {-1, rows, rows, -1, -1};
  for (auto _ : state) {
    state.PauseTiming();
    n_geomet_free();
    free_undo();
    for (int k = 0; k < n; ++k)
      n_dataln1(float(k % 1000), float(k / 1000), float(k % 1000) + 0.5f, float(k / 1000) + 0.5f, -1);
    state.ResumeTiming();
    benchmark::DoNotOptimize(n_delgeo(1, x, y, 5));
  }
  state.SetComplexityN(n);
  n_geomet_free();
}
BENCHMARK(DeleteInBox)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity();

// The chain command at the middle of a zigzag chain of n lines.
static void ChainAtPick(benchmark::State& state) {
  const int n = int(state.range(0));
  cg_resize(1000, 600);
  cg_set_window(0, 0, 100, 60);  // a pick distance of 1.2
  for (auto _ : state) {
    state.PauseTiming();
    zigzag(n);
    free_undo();
    state.ResumeTiming();
    benchmark::DoNotOptimize(chain_ent(float(n / 2) + 0.5f, 0.5f));
  }
  state.SetComplexityN(n);
  n_geomet_free();
}
BENCHMARK(ChainAtPick)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity();

// A line crossed by n others, trimmed between two of the crossings.
static void TrimAmongCrossings(benchmark::State& state) {
  const int n = int(state.range(0));
  cg_resize(1000, 600);
  cg_set_window(0, 0, 100, 60);
  for (auto _ : state) {
    state.PauseTiming();
    n_geomet_free();
    free_undo();
    const int long_line = n_dataln1(-1, 0.5f, float(n), 0.5f, -1);
    for (int k = 0; k < n; ++k) n_dataln1(float(k), 0, float(k), 1, -1);
    state.ResumeTiming();
    benchmark::DoNotOptimize(triment(float(n / 2) + 0.5f, 0.5f, long_line, GK_LINE, 0, 1, 1, 1));
  }
  state.SetComplexityN(n);
  n_geomet_free();
}
BENCHMARK(TrimAmongCrossings)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity();

// The growth report, and how much slower the chain is after the other cases
// than when it ran first.
class DriftReporter : public RatioReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    RatioReporter::ReportRuns(runs);
    for (const Run& r : runs) {
      if (r.error_occurred || r.iterations <= 0 || r.run_type != Run::RT_Iteration) continue;
      const std::string name = r.run_name.function_name;
      if (name != "ChainThroughItem" && name != "ChainThroughItemFirst") continue;
      (name == "ChainThroughItem" ? after_ : first_)[r.run_name.args] = r.cpu_accumulated_time / double(r.iterations);
    }
  }
  void Finalize() override {
    RatioReporter::Finalize();
    std::string line = "ChainThroughItem after the other cases, against its first run:";
    bool any = false;
    for (const auto& [size, t] : after_) {
      auto f = first_.find(size);
      if (f == first_.end() || f->second <= 0) continue;
      char part[96];
      std::snprintf(part, sizeof part, "  %s: %.2fx the CPU time;", size.c_str(), t / f->second);
      line += part;
      any = true;
    }
    if (!any) return;
    line.pop_back();
    GetOutputStream() << line << std::endl;
  }

 private:
  std::map<std::string, double> first_, after_;
};

int main(int argc, char** argv) {
  BenchHome home;
  if (!home.ok()) return 2;
  ::benchmark::Initialize(&argc, argv);
  DriftReporter reporter;
  ::benchmark::RunSpecifiedBenchmarks(&reporter);
  ::benchmark::Shutdown();
  return 0;
}
