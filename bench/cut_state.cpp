// The services of the automatic cutting over an order of n placements (one
// part of 24 points with a little hole each) and a cutting list of one
// lead-in, contour section and lead-out per placement: the little-hole table,
// the pseudo parts of every lead and the whole list drawn as geometry. Each
// should grow about linearly with n: the complexity is printed, and at the end
// how many times the time grows from one size to the next (ten times larger).
#include <cmath>

#include "autocut.h"
#include "bench_home.h"
#include "ratio_report.h"
#include "cutlist.h"
#include "order.h"
#include "ordflat.h"
#include "shapestore.h"

namespace {

PartInternal* polygon(float r, int n) {
  auto* c = new PartInternal;
  for (int k = 0; k <= n; ++k) {
    const double a = 2 * M_PI * (k % n) / n;
    c->AddXY(float(r * std::cos(a)), float(r * std::sin(a)));
  }
  return c;
}

void fill(int placements) {
  order_free();
  std::u16string name = u"BENCH";
  order_init(name.data());
  VexoOrder* o = getCurOrder();
  auto* p = new UPart;
  p->setUPartName(std::u16string(u"BENCH-PART"));
  p->addInternal(polygon(20, 24), polygon(20, 24));
  auto* hole = static_cast<GEOITEM*>(utl_calloc(1, sizeof(GEOITEM)));
  hole->intgm = GK_LITTLEHOLE;
  hole->kodgm = 1;
  hole->p1x = 1.5f;
  hole->p2x = 5;
  hole->p2y = 5;
  p->addGeo(hole);
  o->addUPart(p);
  ini_cutlst(0, 0, 0);
  for (int j = 0; j < placements; ++j) {
    auto* np = new NPart;
    np->setLocin(1);
    const float x = float(j % 200) * 55 + 30, y = float(j / 200) * 55 + 30;
    np->setIn(x, y);
    o->addNPart(np);
    cut_listxy(CUT23, CC_LEAD_IN);
    cut_listxy(2, 1);
    cut_listxy(5, 0);
    cut_listxy(0, 1);
    cut_listxy(x + 15, y);
    cut_listxy(x + 20, y);
    cut_listxy(CUT23, CC_CONTOUR);
    cut_listxy(float(j + 1), 0);
    cut_listxy(1, 1);
    for (int k = 0; k <= 24; ++k) {
      const double a = 2 * M_PI * (k % 24) / 24;
      cut_listxy(float(x + 20 * std::cos(a)), float(y + 20 * std::sin(a)));
    }
    cut_listxy(CUT23, CC_LEAD_OUT);
    cut_listxy(2, 2);
    cut_listxy(3, 0);
    cut_listxy(0, 1);
    cut_listxy(x + 20, y);
    cut_listxy(x + 15, y + 3);
    cut_listxy(CUT23, CC_LEAD_OUT_END);
  }
}

void BM_LittleHoleTable(benchmark::State& state) {
  fill(int(state.range(0)));
  for (auto _ : state) {
    cut_build_little_holes();
    int n = 0;
    benchmark::DoNotOptimize(get_Holes(&n));
  }
  cut_free_little_holes();
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_LittleHoleTable)->Arg(100)->Arg(1000)->Arg(10000)->Complexity(benchmark::oN)->Unit(benchmark::kMillisecond);

void BM_PseudoParts(benchmark::State& state) {
  fill(int(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(build_pseudo_db(2));
  free_pseudo_db(-1);
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_PseudoParts)->Arg(1000)->Arg(10000)->Complexity(benchmark::oN)->Unit(benchmark::kMillisecond);

void BM_ListToGeometry(benchmark::State& state) {
  fill(int(state.range(0)));
  for (auto _ : state) {
    state.PauseTiming();
    n_geomet_free();
    free_undo();
    state.ResumeTiming();
    save_cut_list_to_geo(1, cut_inq_npct(), 7, 0, 0, 1);
  }
  n_geomet_free();
  free_undo();
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ListToGeometry)->Arg(100)->Arg(1000)->Arg(10000)->Complexity(benchmark::oN)->Unit(benchmark::kMillisecond);

}  // namespace

VEXO_BENCH_MAIN_WITH_RATIOS()
