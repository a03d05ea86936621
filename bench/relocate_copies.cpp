// Relocate's engine: n items in a box copied 1,000 times (n x 1,000 items
// made). The cost per item made stays the same from 1,000 to 10,000 items
// (the ratio printed last: 10 times the items, about 10 times the time).
#include "ratio_report.h"
#include "relocate.h"
#include "shapestore.h"

static void RelocateCopies(benchmark::State& state) {
  const int n = int(state.range(0));
  const float bx[5] = {-1, 1001, 1001, -1, -1}, by[5] = {-1, -1, 101, 101, -1};
  for (auto _ : state) {
    state.PauseTiming();
    n_geomet_free();
    free_undo();
    for (int k = 0; k < n; ++k) n_dataln1(float(k % 1000), float(k / 1000), float(k % 1000) + 0.5f, float(k / 1000) + 0.5f, -1);
    state.ResumeTiming();
    benchmark::DoNotOptimize(n_reloca(1, 1000, 1, 0, 0, 0, 2000, 0, bx, by, 5));
  }
  state.SetItemsProcessed(state.iterations() * int64_t(n) * 1000);
  state.SetComplexityN(n);
  n_geomet_free();
  free_undo();
}
BENCHMARK(RelocateCopies)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(1);

VEXO_BENCH_MAIN_WITH_RATIOS()
