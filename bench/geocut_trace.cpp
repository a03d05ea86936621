// One trace of the geocut module through a long chain of lines and arcs,
// each element crossed by a short line: the pick starts the contour with its
// lead-in, every crossing splits the element and the crosser and stops the
// trace at a branch, where the operator steps to the chain's continuation
// with Change Direction and accepts it; the chain's end brings the lead-out.
// Items a second should stay about the same from 10^3 to 10^5 elements: the
// candidate search and the crossing splits look only at the items near a
// point (10x the items at most 12x the time; the growth is printed last).
#include <set>
#include <utility>

#include "cutlist.h"
#include "gecstate.h"
#include "prefkit.h"
#include "ratio_report.h"
#include "shapestore.h"
#include "tracemod.h"
#include "viewkit.h"

namespace {

constexpr int kPerRow = 500;
constexpr float kStep = 4, kRowGap = 20, kCross = 5;

std::set<std::pair<float, float>> g_crosser_ends;

void crosser(float x, float y, bool vertical) {
  const float ax = vertical ? x : x - kCross, ay = vertical ? y - kCross : y;
  const float bx = vertical ? x : x + kCross, by = vertical ? y + kCross : y;
  n_dataln1(ax, ay, bx, by, -1);
  g_crosser_ends.insert({ax, ay});
  g_crosser_ends.insert({bx, by});
}

// n elements in rows of kPerRow along x, rows joined at their ends by a
// vertical line; lines and arc bumps alternate; each element is crossed at
// its middle. Answers the chain's start.
void build(int n) {
  g_crosser_ends.clear();
  set_koges(17);
  int made = 0;
  for (int row = 0; made < n; ++row) {
    const float y = kRowGap * float(row);
    const bool right = row % 2 == 0;
    for (int k = 0; k < kPerRow && made < n; ++k, ++made) {
      const float x0 = right ? kStep * float(k) : kStep * float(kPerRow - k);
      const float x1 = right ? x0 + kStep : x0 - kStep, xm = (x0 + x1) / 2;
      if (k % 2 == 0) {
        n_dataln1(x0, y, x1, y, -1);
        crosser(xm, y, true);
      } else {
        // A bump of height 1 above the row: radius 2.5 about a centre 1.5 below.
        n_dataar1(2.5f, right ? 1 : -1, xm, y - 1.5f, x0, y, x1, y, -1);
        crosser(xm, y + 1, true);
      }
    }
    if (made >= n) break;
    // The row's end goes up to the next row.
    const float xe = right ? kStep * float(kPerRow) : 0;
    n_dataln1(xe, y, xe, y + kRowGap, -1);
    crosser(xe, y + kRowGap / 2, false);
    ++made;
  }
}

// The trace: a pick at the start, then at every branch the continuation.
int trace() {
  geocut_pick(0.05f, -0.3f);
  int stops = 0;
  while (get_mode_sel() == 2) {
    ++stops;
    gec::GeocutState& s = gec::st();
    for (size_t k = 0; k < s.cand.size(); ++k) {
      const gec::ChainCandidate& c = s.cand[size_t(s.current)];
      if (!g_crosser_ends.count({c.fx, c.fy})) break;
      next_candidate();
    }
    const gec::ChainCandidate& c = s.cand[size_t(s.current)];
    geocut_pick(c.cx, c.cy);
  }
  return stops;
}

void GeocutTrace(benchmark::State& state) {
  const int n = int(state.range(0));
  user_defaults();
  cg_resize(800, 600);
  cg_set_window(-10, -10, 100, 75);
  for (auto _ : state) {
    state.PauseTiming();
    n_geomet_free();
    free_undo();
    cut_freect();
    gec::reset_state();
    build(n);
    gec::saved_renew();
    gec::index_attach();
    Set_Cec_Pre_Attr(1, 2, 1, 2);
    state.ResumeTiming();
    const int stops = trace();
    state.PauseTiming();
    gec::index_detach();
    if (stops < n / 2 || cut_inq_npct() < 4 * n) state.SkipWithError("the trace did not follow the chain");
    gec::saved_drop();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * 2 * int64_t(n));
  state.SetComplexityN(n);
  n_geomet_free();
  cut_freect();
}
BENCHMARK(GeocutTrace)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

VEXO_BENCH_MAIN_WITH_RATIOS()
