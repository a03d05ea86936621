// The nesting kernel's two questions at growing sizes: the contact distance
// between outlines of 10, 100 and 1,000 elements, and the placement check
// among 10, 100 and 1,000 placed parts. Prints calls per second and, at the
// end, how the time per call grows with each tenfold size (at most 12x).
#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "bench_home.h"
#include "nest_bench_order.h"
#include "nest_kernel.h"
#include "ordflat.h"
#include "outlines.h"
#include "prefkit.h"

namespace {

constexpr double kTwoPi = 6.283185307179586;

// A regular polygon of n sides, closed, turned by a0.
void ngon(int n, float cx, float cy, float r, float a0, std::vector<float>* x, std::vector<float>* y) {
  x->clear();
  y->clear();
  for (int k = 0; k <= n; ++k) {
    const double a = a0 + kTwoPi * (k % n) / n;
    x->push_back(cx + r * float(std::cos(a)));
    y->push_back(cy + r * float(std::sin(a)));
  }
}

void Colide(benchmark::State& state) {
  const int n = int(state.range(0));
  std::vector<float> xa, ya, xb, yb;
  ngon(n, 0, 0, 50, 0.1f, &xa, &ya);
  ngon(n, 150, 10, 50, 0.37f, &xb, &yb);
  std::vector<float> fa(xa.size()), fb(xb.size());
  packmod::contact_flags(xa.data(), ya.data(), int(xa.size()), fa.data());
  packmod::contact_flags(xb.data(), yb.data(), int(xb.size()), fb.data());
  int mode = 0, na = int(xa.size()), nb = int(xb.size()), ea, eb, found = 0;
  float pa, pb, d = 0;
  for (auto _ : state) {
    COLIDE(&mode, xa.data(), ya.data(), &na, xb.data(), yb.data(), &nb, fa.data(), fb.data(), &ea, &pa, &eb, &pb, &d,
           &found);
    benchmark::DoNotOptimize(d);
  }
  if (!found) state.SkipWithError("no contact");
  state.counters["calls_per_s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(Colide)->Arg(10)->Arg(100)->Arg(1000);

// n placed 24-gons of radius 10 on a grid of pitch 30, and one more driven
// into a free cell in the middle, 0.4 over its left neighbour's reach.
void PlaceCheck(benchmark::State& state) {
  const int n = int(state.range(0));
  const int cols = bench_grid_order(n + 1);
  std::vector<float> x, y;
  ngon(24, 0, 0, 10, 0, &x, &y);
  auto* part = new UPart;
  part->setUPartName(u"ROUND");
  auto contour = [&] {
    auto* c = new PartInternal;
    for (size_t k = 0; k < x.size(); ++k) c->AddXY(x[k], y[k]);
    return c;
  };
  part->addInternal(contour(), contour());
  ord_AddPart(part);
  const int mid = (cols / 2) * cols + cols / 2;
  bench_place_grid(n, cols, mid);
  auto* d = new NPart;
  d->setLocin(1);
  const float dx0 = 30 + 30 * float(mid % cols) - 9.4f, dy0 = 30 + 30 * float(mid / cols);
  d->setIn(dx0, dy0);
  ord_AddNestPart(d);
  ord_set_ndrive(ord_inq_nparts());
  ngon(24, 0, 0, 11, 0, &x, &y);  // grown by the part distance of 1
  ord_set_drv(x.data(), y.data(), int(x.size()));
  packmod::placement_index().clear();
  int out1 = 0, out2 = 0;
  for (auto _ : state) {
    ord_set_xin(ord_inq_nparts() - 1, dx0, dy0);
    n_place_check(0, 2, 0, 0, 0, 0, &out1, &out2);
    benchmark::DoNotOptimize(out2);
  }
  if (out1 != 1 || out2 != 0) state.SkipWithError("the drop was not freed");
  state.counters["calls_per_s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
  order_free();
  packmod::placement_index().clear();
}
BENCHMARK(PlaceCheck)->Arg(10)->Arg(100)->Arg(1000);

}  // namespace

int main(int argc, char** argv) {
  BenchHome home;
  if (!home.ok()) return 2;
  user_defaults();
  const std::map<std::string, double> times = run_benchmarks_keeping_times(&argc, argv);  // ns per call
  int worst = 0;
  for (const char* what : {"Colide", "PlaceCheck"}) {
    for (int n = 10; n < 1000; n *= 10) {
      const auto a = times.find(std::string(what) + "/" + std::to_string(n));
      const auto b = times.find(std::string(what) + "/" + std::to_string(n * 10));
      if (a == times.end() || b == times.end() || a->second <= 0) continue;
      const double ratio = b->second / a->second;
      std::printf("%s: %d -> %d: %.1fx the time per call (at most 12x)%s\n", what, n, n * 10, ratio,
                  ratio > 12 ? "  TOO SLOW" : "");
      if (ratio > 12) worst = 1;
    }
  }
  return worst;
}
