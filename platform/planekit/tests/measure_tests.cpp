/*
 * Checks length, perimeter, signed area, centre and point-at-a-fraction measures against
 * closed-form values. Chains are flat x,y lists to which arc_to appends arcs, and pkt::XY splits a
 * list into separate x and y arrays. Where a measure exists for both layouts, the two are held to
 * the same expected number.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "pk_test_util.h"

using pkt::arc_to;
using pkt::kPi;

namespace {

std::vector<float> reversed(std::vector<float> v) {
  // The count is in x,y pairs, half the floats; v is a copy, so the caller's list keeps its order.
  geo_flipo(v.data(), int(v.size() / 2));
  return v;
}

}  // namespace

TEST(Measures, LengthAreaSenseAndCentreOfMixedChains) {
  // D: the diameter from (-5,0) to (5,0), then the upper half circle back.
  std::vector<float> d = {-5, 0, 5, 0};
  arc_to(d, 5, 1, 0, 0, -5, 0);
  // A 10×10 square whose top edge is a clockwise half circle dipping into it.
  std::vector<float> notch = {0, 0, 10, 0, 10, 10};
  arc_to(notch, 5, -1, 5, 10, 0, 10);
  // The arc ends at (0,10), so the start point is repeated to close the left side.
  notch.insert(notch.end(), {0, 0});
  // A full circle of radius 3 about (1,2).
  std::vector<float> circle = {4, 2};
  arc_to(circle, 3, 0, 1, 2, 4, 2);
  // An open L (not closed: the closing segment is implied for area and perimeter).
  std::vector<float> open_square = {0, 0, 10, 0, 10, 10, 0, 10};
  struct Case {
    const char* name;
    std::vector<float> pts;
    double len, perim, area, cx, cy;
  };
  const double half = 12.5 * kPi;
  // The notch's cy is a weighted difference: the half disc's centre lies 20/(3π) ≈ 2.12 below y =
  // 10, so cy = (500 - 39.27 · 7.88) / 60.73 ≈ 3.14.
  const Case cases[] = {
      {"square", pkt::square(0, 0, 10), 40, 40, 100, 5, 5},
      {"square clockwise", reversed(pkt::square(0, 0, 10)), 40, 40, -100, 5, 5},
      {"open square", open_square, 30, 40, 100, 5, 5},
      {"slot", pkt::slot(20, 5), 40 + 10 * kPi, 40 + 10 * kPi, 200 + 25 * kPi, 10, 0},
      {"half disc", d, 10 + 5 * kPi, 10 + 5 * kPi, half, 0, 20 / (3 * kPi)},
      {"square with a notch", notch, 30 + 5 * kPi, 30 + 5 * kPi, 100 - half,
       5, (100 * 5 - half * (10 - 20 / (3 * kPi))) / (100 - half)},
      {"full circle", circle, 6 * kPi, 6 * kPi, 9 * kPi, 1, 2},
  };
  for (const Case& c : cases) {
    const int n = int(c.pts.size() / 2);
    pkt::XY a(c.pts);
    EXPECT_NEAR(geo_lenst_p(c.pts.data(), n), c.len, 1e-4) << c.name;
    EXPECT_NEAR(geo_lenst(a.x.data(), a.y.data(), n), c.len, 1e-4) << c.name;
    EXPECT_NEAR(geo_perim(pkt::rp(c.pts), n), c.perim, 1e-4) << c.name;
    EXPECT_NEAR(geo_perim_2(a.x.data(), a.y.data(), n), c.perim, 1e-4) << c.name;
    EXPECT_NEAR(geo_clock(pkt::rp(c.pts), n), c.area, 1e-3) << c.name;
    // No expected magnitude is -1, so an area left unwritten fails below.
    float area = -1;
    EXPECT_EQ(geo_clock_2(a.x.data(), a.y.data(), n, &area), c.area > 0 ? 1 : -1) << c.name;
    EXPECT_NEAR(area, std::fabs(c.area), 1e-3) << c.name;
    float cx, cy, ca;
    // A failure must stop the test, since cx, cy and ca start uninitialised.
    ASSERT_EQ(geo_cegrav(a.x.data(), a.y.data(), n, &cx, &cy, &ca), 0) << c.name;
    EXPECT_NEAR(cx, c.cx, 1e-4) << c.name;
    EXPECT_NEAR(cy, c.cy, 1e-4) << c.name;
    EXPECT_NEAR(ca, std::fabs(c.area), 1e-3) << c.name;
  }
  // Degenerate: no area.
  const std::vector<float> line = {0, 0, 5, 0};
  pkt::XY l(line);
  // The 7s are markers: a refused chain must leave cx untouched.
  float cx = 7, cy = 7, ca = 7;
  EXPECT_EQ(geo_cegrav(l.x.data(), l.y.data(), 2, &cx, &cy, &ca), -1);
  EXPECT_EQ(cx, 7);
}

TEST(Measures, PointAtAFractionOfTheLength) {
  std::vector<float> v = {0, 0, 10, 0};
  arc_to(v, 5, 1, 10, 5, 10, 10);  // half circle of length 5π
  struct Case {
    float f;
    float x, y;
    int seg;
  };
  const double total = 10 + 5 * kPi;
  // The total is about 25.71, so the third fraction, about 0.69, ends a quarter turn into the arc
  // at (15,5). The whole arc is one segment, and fraction 1 still answers segment 1, not one past
  // it.
  const Case cases[] = {{0, 0, 0, 0}, {float(5 / total), 5, 0, 0}, {float((10 + 2.5 * kPi) / total), 15, 5, 1}, {1, 10, 10, 1}};
  for (const Case& c : cases) {
    float x, y;
    EXPECT_EQ(geo_divst(v.data(), int(v.size() / 2), c.f, &x, &y), c.seg) << c.f;
    EXPECT_NEAR(x, c.x, 1e-4) << c.f;
    EXPECT_NEAR(y, c.y, 1e-4) << c.f;
  }
}
