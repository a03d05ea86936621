// One re-nest run over a square nest of 1,000 and 10,000 placed parts, none
// of which is returned. The placement index is scanned once per run, so the
// run stays near linear: exits non-zero when the time ratio for tenfold
// parts exceeds 12 (a change scan per set-down check showed about 50).
#include <cmath>
#include <cstdio>
#include <map>
#include <string>

#include "bench_home.h"
#include "nest_drive.h"
#include "nest_groups.h"
#include "order.h"
#include "ordflat.h"
#include "outlines.h"
#include "prefkit.h"

namespace {

std::map<std::string, double> seconds;

void square_nest(int n) {
  std::u16string name = u"BENCH";
  order_init(name.data());
  const int cols = int(std::ceil(std::sqrt(double(n))));
  const float side = float(cols + 2) * 30;
  const float px[5] = {0, 0, side, side, 0}, py[5] = {0, side, side, 0, 0};
  ord_build_plate(px, py, 5);
  ord_set_offdrv(1);
  auto* part = new UPart;
  part->setUPartName(u"SQ");
  auto contour = [] {
    auto* c = new PartInternal;
    const float x[5] = {0, 20, 20, 0, 0}, y[5] = {0, 0, 20, 20, 0};
    for (int k = 0; k < 5; ++k) c->AddXY(x[k], y[k]);
    return c;
  };
  part->addInternal(contour(), contour());
  ord_AddPart(part);
  ord_set_radpa(0, 28.3f);
  for (int k = 0; k < n; ++k) {
    auto* p = new NPart;
    p->setLocin(1);
    p->setIn(30 + 30 * float(k % cols), 30 + 30 * float(k / cols));
    ord_AddNestPart(p);
  }
  packmod::placement_index().clear();
  packmod::nest_state_reset();
  packmod::nest_service_hooks_reset();
}

void RenestRun(benchmark::State& state) {
  const int n = int(state.range(0));
  square_nest(n);
  for (auto _ : state) {
    if (n_renest(u"BENCH") != 1 || ord_inq_nparts() != n) {
      state.SkipWithError("re-nest changed the nest");
      break;
    }
  }
  order_free();
  packmod::placement_index().clear();
}
BENCHMARK(RenestRun)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& r : runs)
      if (!r.error_occurred && r.iterations > 0)
        seconds[r.benchmark_name()] = r.real_accumulated_time / double(r.iterations);
  }
};

}  // namespace

int main(int argc, char** argv) {
  BenchHome home;
  if (!home.ok()) return 2;
  user_defaults();
  ::benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  ::benchmark::RunSpecifiedBenchmarks(&reporter);
  ::benchmark::Shutdown();
  const double a = seconds["RenestRun/1000"], c = seconds["RenestRun/10000"];
  if (a <= 0 || c <= 0) return 0;
  const bool slow = c / a > 12;
  std::printf("RenestRun: time ratio 10,000 / 1,000 parts = %.1f%s\n", c / a, slow ? "  TOO SLOW" : "");
  return slow ? 1 : 0;
}
