// Growth of one automatic nesting with the number of parts: N flanges
// (120 mm, 50 mm bore, any quarter turn) and N mixed parts (triangles, L
// angles and plates, 20 : 5 : 1) on a plate 1500 mm high and twice as long
// as the parts need, with and without paves. The report ends with the growth
// of the CPU time from each size to the next (about 10x the size each:
// near linear shows about 10x the time).
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "leads.h"
#include "ordflat.h"
#include "oto_nest.h"
#include "outlines.h"
#include "pave_order.h"
#include "prefkit.h"
#include "ratio_report.h"

namespace {

using Contour = std::vector<std::pair<float, float>>;

struct Item {
  std::vector<Contour> contours;  // outer first
  double share;                   // part of the copies
};

double area(const Contour& c) {
  double a = 0;
  for (size_t i = 0; i < c.size(); ++i) {
    const auto& p = c[i];
    const auto& q = c[(i + 1) % c.size()];
    a += double(p.first) * q.second - double(q.first) * p.second;
  }
  return std::fabs(a) / 2;
}

std::vector<Item> flanges() {
  Contour outer, bore;
  for (int k = 0; k < 48; ++k) {
    const double a = k * 2 * M_PI / 48;
    outer.push_back({float(60 + 60 * std::cos(a)), float(60 + 60 * std::sin(a))});
    bore.push_back({float(60 + 25 * std::cos(-a)), float(60 + 25 * std::sin(-a))});
  }
  return {Item{{outer, bore}, 1.0}};
}

std::vector<Item> mixed() {
  return {Item{{{{0, 0}, {75, 0}, {0, 75}}}, 20.0 / 26},
          Item{{{{0, 0}, {300, 0}, {300, 40}, {40, 40}, {40, 200}, {0, 200}}}, 5.0 / 26},
          Item{{{{0, 0}, {400, 0}, {400, 300}, {0, 300}}}, 1.0 / 26}};
}

// A new order with n copies of the items on a plate 1500 high and twice as
// long as their area needs.
void make_order(const std::vector<Item>& items, int n) {
  std::u16string name = u"GROWTH";
  order_init(name.data());
  std::vector<int> counts;
  double total = 0;
  int given = 0;
  for (size_t i = 0; i < items.size(); ++i) {
    const int c = i + 1 < items.size() ? int(std::lround(n * items[i].share)) : n - given;
    counts.push_back(c);
    given += c;
    double a = area(items[i].contours[0]);
    for (size_t k = 1; k < items[i].contours.size(); ++k) a -= area(items[i].contours[k]);
    total += a * c;
  }
  const float H = 1500, W = float(total / H * 2);
  const float px[5] = {0, W, W, 0, 0}, py[5] = {0, 0, H, H, 0};
  ord_setopl(px, py, 5);
  ord_set_offplt(0);
  ord_set_offdrv(0);
  ord_set_nesheds(1);
  ord_set_nesplt(1);
  ord_addplt(0, 2107);
  for (size_t i = 0; i < items.size(); ++i) {
    auto* part = new UPart;
    part->setUPartName(u"P" + std::u16string(1, char16_t(u'0' + int(i))));
    for (const Contour& c : items[i].contours) {
      auto mk = [&] {
        auto* pi = new PartInternal;
        for (const auto& p : c) pi->AddXY(p.first, p.second);
        pi->AddXY(c[0].first, c[0].second);
        return pi;
      };
      part->addInternal(mk(), mk());
    }
    part->setUPartGrain(5);  // quarter turns, never mirrored
    ord_AddPart(part);
    const int u = ord_inq_npart() - 1;
    ord_set_numpa(u, counts[i]);
    ord_set_numups(u, counts[i]);
  }
  cut_set_cutinout_type(1, 0, 9, 2108);
}

void nest(benchmark::State& state, const std::vector<Item>& items, bool pave) {
  const int n = int(state.range(0));
  user_defaults();
  packmod::pave::pave_enabled() = pave;
  packmod::oto_callbacks().save = [] {};
  packmod::oto_callbacks().draw = false;
  long placed = 0;
  for (auto _ : state) {
    state.PauseTiming();
    make_order(items, n);
    state.ResumeTiming();
    int count = 0;
    int ints[32] = {};
    float floats[32] = {};
    otomat(1, 0, &count, ints, floats);
    state.PauseTiming();
    placed = ord_inq_nparts();
    order_free();
    state.ResumeTiming();
  }
  state.counters["placed"] = double(placed);
  // Work per copy of the last run: grid positions tested and exact trials.
  state.counters["positions/copy"] = double(packmod::oto_counters().positions) / std::max(1L, placed);
  state.counters["trials/copy"] = double(packmod::oto_counters().trials) / std::max(1L, placed);
  state.SetComplexityN(n);
  packmod::pave::pave_enabled() = true;
}

void FlangesPaved(benchmark::State& state) { nest(state, flanges(), true); }
void FlangesUnpaved(benchmark::State& state) { nest(state, flanges(), false); }
void MixedPaved(benchmark::State& state) { nest(state, mixed(), true); }
void MixedUnpaved(benchmark::State& state) { nest(state, mixed(), false); }

}  // namespace

#define GROWTH(f) \
  BENCHMARK(f)->Arg(100)->Arg(1000)->Arg(10000)->Iterations(1)->Repetitions(3)->Unit(benchmark::kMillisecond)
GROWTH(FlangesPaved);
GROWTH(FlangesUnpaved);
GROWTH(MixedPaved);
GROWTH(MixedUnpaved);

VEXO_BENCH_MAIN_WITH_RATIOS()
