// One hand-drive step: the driven part (a 200-sided outline) runs left onto
// its neighbour and slides up along it, among 100 and 1,000 placed parts.
// Prints steps per second (the cursor must follow at screen rate: at least
// 100 a second on one core) and exits non-zero below that at 1,000 parts.
#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "bench_home.h"
#include "nest_bench_order.h"
#include "nest_drive.h"
#include "ordflat.h"
#include "outlines.h"
#include "prefkit.h"

namespace {

constexpr double kTwoPi = 6.283185307179586;

UPart* ngon_part(const char16_t* name, int n, float r) {
  auto* part = new UPart;
  part->setUPartName(name);
  auto contour = [&] {
    auto* c = new PartInternal;
    for (int k = 0; k <= n; ++k) {
      const double a = 0.05 + kTwoPi * (k % n) / n;
      c->AddXY(r * float(std::cos(a)), r * float(std::sin(a)));
    }
    return c;
  };
  part->addInternal(contour(), contour());
  return part;
}

// n placed 24-gons of radius 10 on a grid of pitch 30; the driven part sits
// in a free cell in the middle, 4 right of where it would touch its left
// neighbour.
void RunAndSlide(benchmark::State& state) {
  const int n = int(state.range(0));
  const int cols = bench_grid_order(n + 1);
  ord_set_offdrv(1);
  ord_AddPart(ngon_part(u"ROUND", 24, 10));
  ord_AddPart(ngon_part(u"DRIVEN", 200, 10));
  ord_set_radpa(0, 10);
  ord_set_radpa(1, 10);
  const int mid = (cols / 2) * cols + cols / 2;
  bench_place_grid(n, cols, mid);
  auto* d = new NPart;
  d->setLocin(2);
  const float x0 = 30 + 30 * float(mid % cols) - 5, y0 = 30 + 30 * float(mid / cols);
  d->setIn(x0, y0);
  ord_AddNestPart(d);
  const int drv = ord_inq_nparts();
  ord_set_ndrive(drv);
  int m = drv;
  PAROFS(&m);
  packmod::placement_index().clear();
  float moved_to = 0;
  for (auto _ : state) {
    ord_set_ndrive(drv);
    ord_set_xin(drv - 1, x0, y0);
    ord_set_angin(drv - 1, 0);
    ord_set_kont(0);
    float x = x0 - 20, y = y0, L = 0, G = 0;
    int mode = 0, moved = 0;
    RUN(&x, &y, &mode, &L, &G, &moved);
    float tx = x0 - 12, ty = y0 + 12;
    SLIDER(&tx, &ty);
    moved_to = ord_yin(drv - 1);
    benchmark::DoNotOptimize(moved_to);
  }
  if (!(moved_to > y0)) state.SkipWithError("the driven part did not slide");
  state.counters["steps_per_s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
  order_free();
  packmod::placement_index().clear();
}
BENCHMARK(RunAndSlide)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  BenchHome home;
  if (!home.ok()) return 2;
  user_defaults();
  const std::map<std::string, double> times = run_benchmarks_keeping_times(&argc, argv);
  const auto it = times.find("RunAndSlide/1000");  // milliseconds per step
  const double steps_per_s_1000 = it != times.end() && it->second > 0 ? 1000 / it->second : 0;
  if (steps_per_s_1000 <= 0) return 0;  // filtered out
  std::printf("run and slide among 1,000 parts: %.0f steps per second (at least 100)%s\n", steps_per_s_1000,
              steps_per_s_1000 < 100 ? "  TOO SLOW" : "");
  return steps_per_s_1000 < 100 ? 1 : 0;
}
