// Curve operations of the geometry store on drawings of the size a cutting
// drawing reaches: splitting a grid of crossing lines at every crossing,
// picking among many items, and making one path from a long chain.
#include "bench_home.h"
#include "shapestore.h"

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

// One cut path from a zigzag chain of n lines.
static void PathFromChain(benchmark::State& state) {
  const int n = int(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    n_geomet_free();
    for (int k = 0; k < n; ++k) n_dataln1(float(k), float(k % 2), float(k + 1), float((k + 1) % 2), -1);
    state.ResumeTiming();
    n_addcus(5, 0, 0, 0.1f, 0);
    benchmark::DoNotOptimize(npgeo());
  }
  state.SetComplexityN(n);
  n_geomet_free();
}
BENCHMARK(PathFromChain)->Arg(250)->Arg(1000)->Unit(benchmark::kMillisecond)->Complexity();

VEXO_BENCH_MAIN()
