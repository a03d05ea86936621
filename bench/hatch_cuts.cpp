// Hatching of the plate skeleton, second use of 385: the section lines of a
// 20 x 20 grid cut against the skeleton of 1,000 and 10,000 placed parts and
// the pieces appended to a cutting list that already holds one mark path per
// part. Ten times the parts should take at most fifteen times as long (the
// growth is printed at the end).
#include <cmath>
#include <string>
#include <vector>

#include "basekit.h"
#include "corekit.h"
#include "cutlist.h"
#include "geoedit.h"
#include "hatch.h"
#include "order.h"
#include "ordflat.h"
#include "outlines.h"
#include "prefkit.h"
#include "ratio_report.h"
#include "shapestore.h"
#include "viewkit.h"

namespace {

PartInternal* contour(const std::vector<RealPoint>& pts) {
  auto* c = new PartInternal;
  for (const RealPoint& p : pts) c->AddXY(p.x, p.y);
  return c;
}

bk::ScriptedUiHost g_host;

// An order of `parts` 40 x 30 placements on a pitch of 60 x 50, about twice
// as many columns as rows, its list holding one mark path in each part, and
// the drawing as the first use leaves it: skeleton and a 20 x 20 grid.
void hatched_order(int parts) {
  order_free();
  std::u16string name = u"HATCHB";
  order_init(name.data());
  const int cols = int(std::ceil(std::sqrt(2.0 * parts))), rows = (parts + cols - 1) / cols;
  const float W = float(cols) * 60 + 40, H = float(rows) * 50 + 40;
  const RealPoint plate[5] = {{0, 0}, {W, 0}, {W, H}, {0, H}, {0, 0}};
  ord_setopl_p(plate, 5);
  auto* u = new UPart;
  u->setUPartName(u"R");
  const std::vector<RealPoint> r = {{0, 0}, {40, 0}, {40, 30}, {0, 30}, {0, 0}};
  u->addInternal(contour(r), contour(r));
  ord_AddPart(u);
  for (int j = 0; j < parts; ++j) {
    auto* np = new NPart;
    np->setLocin(1);
    np->setIn(float(j % cols) * 60 + 30, float(j / cols) * 50 + 30);
    ord_AddNestPart(np);
  }
  cut_freect();
  ini_cutlst(0, 0, 0);
  // A mark path across the middle of each part, as a list of marked parts
  // holds them.
  for (int j = 0; j < parts; ++j) {
    const float cx = float(j % cols) * 60 + 50, cy = float(j / cols) * 50 + 45;
    cut_listxy(CUT23, float(CC_PATH));
    cut_listxy(cx - 10, cy);
    cut_listxy(cx + 10, cy);
    cut_listxy(CUT23, float(CC_PATH_END));
  }
  // The view at 2 pixels a millimetre: the list look-up's tolerance of ten
  // pixels is 5 mm for both sizes.
  cg_resize(1600, 1000);
  cg_set_window(0, 0, 800, 500);
  n_geomet_free();
  plate_skeleton(0);
  part_skeletons(0);
  for (int i = 1; i < 20; ++i) {
    const float x = W * float(i) / 20, y = H * float(i) / 20;
    n_dataln(1, x, -10, x, H + 10, 1);
    n_dataln(1, -10, y, W + 10, y, 1);
  }
  set_sw_mode(1);
}

void HatchSecondUse(benchmark::State& state) {
  const int parts = int(state.range(0));
  int pieces = 0;
  for (auto _ : state) {
    state.PauseTiming();
    hatched_order(parts);
    const int before = cut_inq_npct();
    g_host.answers = {1};
    state.ResumeTiming();
    hatching_commands(385);
    state.PauseTiming();
    pieces = 0;
    for (int i = before; i < cut_inq_npct(); ++i) pieces += cut_xct(i) == CUT23 && int(cut_yct(i)) == CC_PATH;
    state.ResumeTiming();
  }
  state.counters["pieces"] = pieces;
  state.SetComplexityN(parts);
  if (pieces == 0) state.SkipWithError("no pieces written");
}
BENCHMARK(HatchSecondUse)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
  BenchHome home;
  if (!home.ok()) return 2;
  user_defaults();
  set_UserMilim(1);
  bk::set_ui_host(&g_host);
  ::benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  ::benchmark::RunSpecifiedBenchmarks(&reporter);
  ::benchmark::Shutdown();
  bk::set_ui_host(nullptr);
  set_sw_mode(0);
  n_geomet_free();
  cut_freect();
  order_free();
  return 0;
}
