// One re-nest run over a square nest of 1,000 and 10,000 placed parts, none
// of which is returned. The placement index is scanned once per run, so the
// run stays near linear: exits non-zero when the time ratio for tenfold
// parts exceeds 12 (a change scan per set-down check showed about 50).
#include <cmath>
#include <cstdio>
#include <map>
#include <string>

#include "bench_home.h"
#include "nest_bench_order.h"
#include "nest_drive.h"
#include "nest_groups.h"
#include "order.h"
#include "ordflat.h"
#include "outlines.h"
#include "prefkit.h"

namespace {

void RenestRun(benchmark::State& state) { bench_renest(state); }
BENCHMARK(RenestRun)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  BenchHome home;
  if (!home.ok()) return 2;
  user_defaults();
  std::map<std::string, double> times = run_benchmarks_keeping_times(&argc, argv);  // real time per run, in its unit
  const double a = times["RenestRun/1000"], c = times["RenestRun/10000"];
  if (a <= 0 || c <= 0) return 0;
  const bool slow = c / a > 12;
  std::printf("RenestRun: time ratio 10,000 / 1,000 parts = %.1f%s\n", c / a, slow ? "  TOO SLOW" : "");
  return slow ? 1 : 0;
}
