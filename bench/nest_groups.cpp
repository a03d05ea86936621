// Groups and re-nesting among 1,000 and 10,000 placed parts: a box selection
// of four parts grouped and broken again, an envelope group of four parts
// broken again, and one re-nest run over the whole nest. Prints the time
// ratio per tenfold size; exits non-zero when a group step's ratio exceeds
// 30. A group step walks the placement list a few times (grid change scan,
// removal renumbering), so about 10 is expected; a step that compared every
// placement with every other would show about 100. The re-nest run's ratio
// is printed only: each of its set-down checks rescans the placement grid
// for changes, so the run grows with the square of the placement count.
#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "bench_home.h"
#include "nest_bench_order.h"
#include "nest_drive.h"
#include "nest_groups.h"
#include "order.h"
#include "ordflat.h"
#include "outlines.h"
#include "prefkit.h"

namespace {

void SelectGroupBreak(benchmark::State& state) {
  const int n = int(state.range(0));
  bench_square_nest(n);
  const int cols = int(std::ceil(std::sqrt(double(n))));
  const float cx = 30 + 30 * float(cols / 2), cy = 30 + 30 * float(cols / 2);
  float x[5] = {cx - 2, cx + 52, cx + 52, cx - 2, cx - 2}, y[5] = {cy - 2, cy - 2, cy + 52, cy + 52, cy - 2};
  std::vector<int> list(size_t(std::max(n, packmod::kGroupSelectLimit)));
  for (auto _ : state) {
    int mode = 0, count = 0, np = 5, st = 0, error = 0, created = 0;
    GRLBOX(&mode, &count, x, y, &np, &st, list.data(), &error);
    if (error || count != 4) {
      state.SkipWithError("selection failed");
      break;
    }
    GRPBOX(&mode, &count, list.data(), &created);
    float bx = cx + 10, by = cy + 10;
    BRKSAM(&bx, &by);
    if (created == 0 || ord_inq_nparts() != n) {
      state.SkipWithError("group failed");
      break;
    }
  }
  order_free();
  packmod::placement_index().clear();
}
BENCHMARK(SelectGroupBreak)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

void EnvelopeGroupBreak(benchmark::State& state) {
  const int n = int(state.range(0));
  bench_square_nest(n);
  const int cols = int(std::ceil(std::sqrt(double(n))));
  const int mid = (cols / 2) * cols + cols / 2;
  for (auto _ : state) {
    std::vector<int> list = {mid, mid + 1, mid + cols, mid + cols + 1};
    int group = 0, on = 0;
    n_group_selection(-1, 4, &group, nullptr, nullptr, &on, list.data(), 0);
    if (group == 0) {
      state.SkipWithError("no envelope");
      break;
    }
    float bx = 0, by = 0;
    int one = 1;
    BRKGUP(&group, &bx, &by, &one);
    if (ord_inq_nparts() != n) {
      state.SkipWithError("break failed");
      break;
    }
    state.PauseTiming();
    bench_square_nest(n);  // the parts back in grid order
    state.ResumeTiming();
  }
  order_free();
  packmod::placement_index().clear();
}
BENCHMARK(EnvelopeGroupBreak)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

void RenestAll(benchmark::State& state) { bench_renest(state); }
BENCHMARK(RenestAll)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  BenchHome home;
  if (!home.ok()) return 2;
  user_defaults();
  std::map<std::string, double> times = run_benchmarks_keeping_times(&argc, argv);  // real time per run, in its unit
  int rc = 0;
  for (const char* b : {"SelectGroupBreak", "EnvelopeGroupBreak", "RenestAll"}) {
    const double a = times[std::string(b) + "/1000"], c = times[std::string(b) + "/10000"];
    if (a <= 0 || c <= 0) continue;
    const bool checked = std::string(b) != "RenestAll";
    std::printf("%s: time ratio 10,000 / 1,000 parts = %.1f%s\n", b, c / a,
                checked && c / a > 30 ? "  TOO SLOW" : "");
    if (checked && c / a > 30) rc = 1;
  }
  return rc;
}
