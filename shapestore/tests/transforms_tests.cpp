// Transforms of the current geometry on every payload kind.
#include <cmath>
#include <functional>

#include "fixture.h"

namespace {

constexpr float kQuarter = 1.5707963267948966f;

// One item of each kind that the transforms treat apart.
void fill() {
  n_datapt1(1, 2, -1);                                                        // 0
  n_dataln1(1, 2, 3, 4, -1);                                                  // 1
  n_dataar1(5, 1, 1, 1, 6, 1, 1, 6, -1);                                      // 2
  const float pl[] = {1, 1, 2, 2, 3, 1};
  n_datast_spline1(std::vector<float>{1, 2, 3}.data(), std::vector<float>{1, 2, 1}.data(), 3, -1); // 3
  const float cut[] = {1, 0, 2, 0, 3, 0, FLARC, 0, 1, 1, 3, 1, 3, 2};
  n_data_geocut1(0, cut, 7, -1);                                              // 4
  n_data_part_text1(0, 1, 2, 0.25f, 3, 0, 0, u"T", -1);                       // 5
  n_data_part_text1(0, 1, 2, 0.25f, 3, 0, 19, u"T19", -1);                    // 6
  n_data_symbol(4, 0, 1, 2, 0.5f, 3, -1);                                     // 7
  stored_little_hole(4, 0.5f, 1, 2);                                          // 8
  int sp = n_data_part_text1(0, 1, 2, 0.25f, 3, 0, 0, u"S", -1);               // 9
  n_get_geoitem(sp)->intgm = GK_SPECTEXT;
  n_data_bmark1(pl, -1);                                                      // 10
  n_data_geomark1(0, pl, 3, -1);                                              // 11
  (void)pl;
}

std::vector<float> values(int i) {
  GEOITEM* it = n_get_geoitem(i);
  if (geo_is_pair_kind(it->intgm)) return std::vector<float>(it->pts, it->pts + 2 * it->npts);
  if (geo_is_text_kind(it->intgm)) return std::vector<float>(it->reals, it->reals + 4);
  return {it->p1x, it->p1y, it->p2x, it->p2y};
}

void expect_near(const std::vector<float>& a, const std::vector<float>& b) {
  ASSERT_EQ(a.size(), b.size());
  for (size_t k = 0; k < a.size(); ++k) EXPECT_NEAR(a[k], b[k], 1e-5) << "value " << k;
}

// The values of items 0, 1, ... against the expected ones; item 0 is a
// point, whose second pair means nothing.
void expect_items(const std::vector<std::vector<float>>& expect) {
  for (size_t i = 0; i < expect.size(); ++i) {
    SCOPED_TRACE(i);
    auto v = values(int(i));
    if (i == 0) v[2] = v[3] = 0;
    expect_near(v, expect[i]);
  }
}

}  // namespace

using Transforms = StoreTest;

TEST_F(Transforms, ScaleByTwo) {
  fill();
  n_delent1(0, -1);
  n_geoscl(2);
  const std::vector<std::vector<float>> expect = {
      {2, 4, 0, 0},                                  // a deleted point is scaled too
      {2, 4, 6, 8},
      {10, 1, 2, 2, 12, 2, 2, 12},                   // radius, direction kept
      {2, 2, 4, 4, 6, 2},
      {0, 0, 0, 0, 2, 0, 4, 0, 6, 0, FLARC, 0, 2, 1, 6, 2, 6, 4}, // header kept, arc radius scaled
      {2, 4, 0.25f, 6},
      {2, 4, 0.25f, 3},                              // pen 19 keeps its height
      {4, 0, 2, 4, 0.5f, 6},                          // insertion point and size
      {4, 0.5f, 1, 2},                               // little-hole mark unchanged
      {1, 2, 0.25f, 3},                              // special text unchanged
      {2, 2},
      {2, 2, 4, 4, 6, 2},
  };
  expect_items(expect);
}

TEST_F(Transforms, MoveByTheNegatedOffset) {
  fill();
  n_geosft(1, 2);
  const std::vector<std::vector<float>> expect = {
      {0, 0, 0, 0},
      {0, 0, 2, 2},
      {5, 1, 0, -1, 5, -1, 0, 4},
      {0, -1, 1, 0, 2, -1},
      {0, 0, 0, 0, 0, -2, 1, -2, 2, -2, FLARC, 0, 1, 1, 2, -1, 2, 0},
      {0, 0, 0.25f, 3},
      {0, 0, 0.25f, 3},
      {4, 0, 0, 0, 0.5f, 3},
      {4, 0.5f, 0, 0},                               // only the position moves
      {1, 2, 0.25f, 3},
      {0, -1},
      {0, -1, 1, 0, 2, -1},
  };
  expect_items(expect);
}

TEST_F(Transforms, QuarterTurnCounterClockwise) {
  fill();
  n_delent1(1, -1);
  n_rotgeo(kQuarter, 0, 0);
  const std::vector<std::vector<float>> expect = {
      {-2, 1, 0, 0},
      {-2, 1, -4, 3},                                // deleted items turn with the rest
      {5, 1, -1, 1, -1, 6, -6, 1},
      {-1, 1, -2, 2, -1, 3},
      {0, 0, 0, 0, 0, 1, 0, 2, 0, 3, FLARC, 0, 1, 1, -1, 3, -2, 3},
      {-2, 1, 0.25f + kQuarter, 3},
      {-2, 1, 0.25f + kQuarter, 3},
      {4, 0, -2, 1, 0.5f, 3},
      {4, 0.5f, -2, 1},
      {1, 2, 0.25f, 3},
      {-1, 1},
      {-1, 1, -2, 2, -1, 3},
  };
  expect_items(expect);
}

TEST_F(Transforms, ChangeDirection) {
  fill();
  auto before = std::vector<std::vector<float>>();
  for (int i = 0; i < npgeo(); ++i) before.push_back(values(i));
  for (int i = 0; i < npgeo(); ++i) change_direction(i);
  change_direction(99);
  expect_near(values(1), {3, 4, 1, 2});
  expect_near(values(2), {5, -1, 1, 1, 1, 6, 6, 1});
  expect_near(values(3), {3, 1, 2, 2, 1, 1});
  for (int i : {0, 4, 5, 7, 8, 10, 11}) {
    SCOPED_TRACE(i);
    EXPECT_EQ(values(i), before[size_t(i)]) << "only lines, arcs and polylines turn round";
  }
}
