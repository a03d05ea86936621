// Orders the nesting benchmarks build: placed parts on a square grid of
// pitch 30 on a plate just large enough for them.
#pragma once
#include <cmath>
#include <string>

#include <benchmark/benchmark.h>

#include "nest_drive.h"
#include "nest_groups.h"
#include "ordflat.h"
#include "outlines.h"

// n copies of unique part 1 placed on a grid of cols columns from (30, 30),
// the grid cell skip left free (-1: none).
inline void bench_place_grid(int n, int cols, int skip) {
  for (int k = 0, placed = 0; placed < n; ++k) {
    if (k == skip) continue;
    auto* p = new NPart;
    p->setLocin(1);
    p->setIn(30 + 30 * float(k % cols), 30 + 30 * float(k / cols));
    ord_AddNestPart(p);
    ++placed;
  }
}

// A new order whose plate holds a square grid of at least cells cells of
// pitch 30 with one free around it. Answers the grid's columns.
inline int bench_grid_order(int cells) {
  std::u16string name = u"BENCH";
  order_init(name.data());
  const int cols = int(std::ceil(std::sqrt(double(cells))));
  const float side = float(cols + 2) * 30;
  const float px[5] = {0, side, side, 0, 0}, py[5] = {0, 0, side, side, 0};
  ord_build_plate(px, py, 5);
  return cols;
}

// n placed 20 x 20 squares on a square grid, drive distance 1, and the
// placement index and nest state fresh.
inline void bench_square_nest(int n) {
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
  bench_place_grid(n, cols, -1);
  packmod::placement_index().clear();
  packmod::nest_state_reset();
  packmod::nest_service_hooks_reset();
}

// One re-nest run over a square nest of state.range(0) parts, none of which
// is returned: the nest must come back as it was.
inline void bench_renest(benchmark::State& state) {
  const int n = int(state.range(0));
  bench_square_nest(n);
  for (auto _ : state) {
    if (n_renest(u"BENCH") != 1 || ord_inq_nparts() != n) {
      state.SkipWithError("re-nest changed the nest");
      break;
    }
  }
  order_free();
  packmod::placement_index().clear();
}
