// Appending items to the current geometry: the cost per item stays the same
// from 10^4 to 10^6 items (compare items_per_second, and the growth from one
// size to the next printed last).
#include "ratio_report.h"
#include "shapestore.h"

static void AppendPoints(benchmark::State& state) {
  const int n = int(state.range(0));
  for (auto _ : state) {
    n_geomet_free();
    for (int k = 0; k < n; ++k) n_datapt1(float(k), float(k % 1000), 0);
    benchmark::DoNotOptimize(npgeo());
  }
  state.SetItemsProcessed(state.iterations() * n);
  state.SetComplexityN(n);
  n_geomet_free();
}
BENCHMARK(AppendPoints)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

static void AppendLines(benchmark::State& state) {
  const int n = int(state.range(0));
  for (auto _ : state) {
    n_geomet_free();
    for (int k = 0; k < n; ++k) n_dataln1(float(k), 0, float(k), 10, k == 0 ? 1 : 0);
    benchmark::DoNotOptimize(npgeo());
  }
  state.SetItemsProcessed(state.iterations() * n);
  state.SetComplexityN(n);
  n_geomet_free();
}
BENCHMARK(AppendLines)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

VEXO_BENCH_MAIN_WITH_RATIOS()
