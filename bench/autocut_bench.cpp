// The automatic cutting order over grids of n parts (a rectangle 100 x 50
// with a 20 x 20 hole, 20 apart): time, contours cut, failed contours,
// pierces, and the rapid-move length next to a reference order made here:
// nearest neighbour over the contours' start points (holes before their
// part) improved by 2-opt over the parts. Run with --benchmark_counters_tabular=true.
#include <algorithm>
#include <cmath>
#include <vector>

#include "autocut.h"
#include "autocut_run.h"
#include "basekit.h"
#include "bench_home.h"
#include "cutlist.h"
#include "order.h"
#include "ordflat.h"
#include "outlines.h"
#include "prefkit.h"
#include "rapidavoid.h"
#include "shapestore.h"

namespace {

PartInternal* rect(float x0, float y0, float x1, float y1) {
  auto* c = new PartInternal;
  for (RealPoint p : {RealPoint{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}, {x0, y0}}) c->AddXY(p.x, p.y);
  return c;
}

void fill(int n) {
  order_free();
  user_defaults();
  utl_clear_ai();
  std::u16string name = u"BENCH";
  order_init(name.data());
  VexoOrder* o = getCurOrder();
  const int cols = std::max(1, int(std::ceil(std::sqrt(n * 70.0 / 120.0))));
  const int rows = (n + cols - 1) / cols;
  const float w = cols * 120.f + 20, h = rows * 70.f + 20;
  const RealPoint plate[5] = {{0, 0}, {w, 0}, {w, h}, {0, h}, {0, 0}};
  o->setFrameP(5, plate);
  auto* p = new UPart;
  p->setUPartName(std::u16string(u"BENCH-PART"));
  p->addInternal(rect(0, 0, 100, 50), rect(0, 0, 100, 50));
  p->addInternal(rect(10, 10, 30, 30), rect(10, 10, 30, 30));
  o->addUPart(p);
  for (int j = 0; j < n; ++j) {
    auto* np = new NPart;
    np->setLocin(1);
    np->setIn(20 + float(j % cols) * 120, 20 + float(j / cols) * 70);
    o->addNPart(np);
  }
  CUTSETDSC d{};
  d.kin = 2;
  d.pin[0] = 5;
  d.kout = 2;
  d.pout[0] = 5;
  d.kkw = 1;
  ord_setExtern(&d);
  ord_setIntern(&d);
  ini_cutlst(0, 0, 0);
}

double dist(RealPoint a, RealPoint b) { return std::hypot(double(a.x) - b.x, double(a.y) - b.y); }

// Reference rapid length: each part a cluster (its holes, then its outer
// contour, from their first points); nearest neighbour over the contours'
// start points among those ready, then 2-opt over the clusters with segment
// reversal costed on the clusters' entry and exit points.
double reference_rapid(RealPoint start) {
  const int np = ord_inq_nparts();
  struct Cluster {
    RealPoint entry, exit;
    double inside = 0;
  };
  std::vector<Cluster> cl;
  cl.resize(size_t(np));
  for (int i = 0; i < np; ++i) {
    int total = 0, inner = 0;
    n_get_maxns(i, &total, &inner);
    std::vector<RealPoint> starts;
    for (int k = 1; k <= inner + 1; ++k) {
      RealPoint* pts = nullptr;
      const int n = ord_getpin(i, k % (inner + 1), &pts);
      if (n > 0) starts.push_back(pts[0]);
      if (pts) utl_free(pts);
    }
    cl[size_t(i)].entry = starts.front();
    cl[size_t(i)].exit = starts.back();
    for (size_t k = 1; k < starts.size(); ++k) cl[size_t(i)].inside += dist(starts[k - 1], starts[k]);
  }
  // Nearest neighbour on entry points (a grid keeps it near linear).
  const double cell = 150;
  std::vector<std::vector<int>> grid;
  int gx = 1, gy = 1;
  float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
  for (const Cluster& c : cl) x0 = std::min(x0, c.entry.x), y0 = std::min(y0, c.entry.y), x1 = std::max(x1, c.entry.x), y1 = std::max(y1, c.entry.y);
  gx = int((x1 - x0) / cell) + 1, gy = int((y1 - y0) / cell) + 1;
  grid.assign(size_t(gx) * gy, {});
  auto cix = [&](float x) { return std::clamp(int((x - x0) / cell), 0, gx - 1); };
  auto ciy = [&](float y) { return std::clamp(int((y - y0) / cell), 0, gy - 1); };
  for (int i = 0; i < np; ++i) grid[size_t(ciy(cl[size_t(i)].entry.y)) * gx + cix(cl[size_t(i)].entry.x)].push_back(i);
  std::vector<int> tour;
  std::vector<char> used(size_t(np), 0);
  RealPoint at = start;
  for (int step = 0; step < np; ++step) {
    int best = -1;
    double bd = 1e300;
    const int ix = cix(at.x), iy = ciy(at.y);
    for (int r = 0; r <= std::max(gx, gy); ++r) {
      if (best >= 0 && (r - 1) * cell > bd) break;
      for (int j = iy - r; j <= iy + r; ++j)
        for (int i = ix - r; i <= ix + r; ++i) {
          if (i < 0 || j < 0 || i >= gx || j >= gy) continue;
          if (std::max(std::abs(i - ix), std::abs(j - iy)) != r) continue;
          for (int c : grid[size_t(j) * gx + i])
            if (!used[size_t(c)] && dist(at, cl[size_t(c)].entry) < bd) bd = dist(at, cl[size_t(c)].entry), best = c;
        }
    }
    used[size_t(best)] = 1;
    tour.push_back(best);
    at = cl[size_t(best)].exit;
  }
  auto edge = [&](int a, int b) { return dist(a < 0 ? start : cl[size_t(a)].exit, cl[size_t(b)].entry); };
  // 2-opt: reverse tour[i+1..j] (segments up to 60 clusters).
  for (int pass = 0; pass < 4; ++pass) {
    bool better = false;
    for (int i = -1; i + 2 < np; ++i) {
      const int a = i < 0 ? -1 : tour[size_t(i)];
      double inner_old = 0, inner_new = 0;
      for (int j = i + 2; j < np && j <= i + 60; ++j) {
        inner_old += edge(tour[size_t(j - 1)], tour[size_t(j)]);
        inner_new += edge(tour[size_t(j)], tour[size_t(j - 1)]);
        const double next_old = j + 1 < np ? edge(tour[size_t(j)], tour[size_t(j + 1)]) : 0;
        const double next_new = j + 1 < np ? edge(tour[size_t(i + 1)], tour[size_t(j + 1)]) : 0;
        const double old_cost = edge(a, tour[size_t(i + 1)]) + inner_old + next_old;
        const double new_cost = edge(a, tour[size_t(j)]) + inner_new + next_new;
        if (new_cost < old_cost - 1e-6) {
          std::reverse(tour.begin() + i + 1, tour.begin() + j + 1);
          better = true;
          break;
        }
      }
    }
    if (!better) break;
  }
  double total = 0;
  int prev = -1;
  for (int c : tour) total += edge(prev, c) + cl[size_t(c)].inside, prev = c;
  return total;
}

void BM_AutomaticCutting(benchmark::State& state) {
  const int n = int(state.range(0));
  // Variant: 0 the cell sweep, serpentine columns; 1 the cell sweep, every
  // column upward; 2 the nearest ready contour.
  pathmod::AutoCutOptions o;
  o.order = state.range(1) == 2 ? pathmod::AutoCutOptions::nearest_ready : pathmod::AutoCutOptions::cell_sweep;
  o.direction = state.range(1) == 0 ? 1 : 0;
  o.corner = int(state.range(2));
  pathmod::AutoCutStats s;
  for (auto _ : state) {
    state.PauseTiming();
    fill(n);
    state.ResumeTiming();
    s = pathmod::run_automatic_cutting(o);
  }
  const double ref = reference_rapid(RealPoint{0, 0});
  state.counters["parts"] = n;
  state.counters["contours"] = s.contours;
  state.counters["failed"] = s.failed;
  state.counters["pierces"] = s.pierces;
  state.counters["rapid"] = s.rapid;
  state.counters["ref_rapid"] = ref;
  state.counters["rapid/ref"] = ref > 0 ? s.rapid / ref : 0;
  order_free();
}
BENCHMARK(BM_AutomaticCutting)
    ->ArgsProduct({{100, 1000, 5000}, {0, 1, 2}, {-1, 0}})
    ->ArgNames({"parts", "variant", "corner"})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

// Rapid-move avoidance: the same nests in the cell sweep (serpentine, corner
// 0), cut plainly (avoid 0) or planned and replayed with every rapid move
// routed round the cut contours at 5 mm (avoid 1). Rapid length read back
// from the list (via points included), rapid moves that cross a contour cut
// before them (an independent segment/outline check), detours written.
void BM_RapidAvoid(benchmark::State& state) {
  const int n = int(state.range(0));
  pathmod::AutoCutOptions o;
  o.direction = 1;
  o.corner = 0;
  o.mode = state.range(1) ? 2 : 0;
  o.auto_avoid_off = 5;
  pathmod::AutoCutStats s;
  int from = 0;
  for (auto _ : state) {
    state.PauseTiming();
    fill(n);
    from = cut_inq_npct();
    state.ResumeTiming();
    s = pathmod::run_automatic_cutting(o);
  }
  state.counters["parts"] = n;
  state.counters["contours"] = s.contours;
  state.counters["failed"] = s.failed;
  state.counters["rapid"] = pathmod::rapid_length(pathmod::list_rapid_moves(from));
  state.counters["crossings"] = pathmod::count_rapid_crossings(from);
  state.counters["detours"] = s.detours;
  state.counters["marked"] = s.straight_marked;
  order_free();
}
BENCHMARK(BM_RapidAvoid)
    ->ArgsProduct({{100, 1000, 5000}, {0, 1}})
    ->ArgNames({"parts", "avoid"})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

}  // namespace

VEXO_BENCH_MAIN()
