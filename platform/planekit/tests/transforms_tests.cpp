/*
 * Checks the point transforms on lists of x, y float pairs, in which marker pairs and an arc's
 * (radius, direction) pair sit among real coordinates. Each table row applies one transform in
 * place to a fresh copy and compares the whole result, so a marker or direction changed by mistake
 * fails as surely as a wrong point. Reversal runs on interleaved pairs and again on split x and y
 * arrays, with one expected result for both. Calls take the number of pairs, which is half the
 * vector's size.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "pk_test_util.h"

using pkt::arc_to;
using pkt::kPi;

namespace {

// A marker list with a bevel marker, a counter-clockwise half circle and a line:
// (0,0) BEVSTART (10,0) arc r5 about (15,0) to (20,0), then (30,0).
std::vector<float> mixed_list() {
  std::vector<float> v = {0, 0, BEVSTART, 45.f, 10, 0};
  arc_to(v, 5, 1, 15, 0, 20, 0);
  v.insert(v.end(), {30, 0});
  return v;
}

}  // namespace

TEST(Transforms, ScaleShiftRotateLeaveMarkersAndDirections) {
  struct Case {
    const char* name;
    void (*apply)(std::vector<float>&);
    std::vector<float> want;
  };
  // Scaling by -2 takes the radius 5 to 5 * |-2| = 10 but keeps direction 1, since negating both
  // axes is a half turn and not a mirror image.
  const Case cases[] = {
      {"scale by -2 (radius stays positive)", [](std::vector<float>& v) { geo_scale_string(v.data(), int(v.size() / 2), -2); },
       {0, 0, BEVSTART, 45, -20, 0, FLARC, 0, 10, 1, -30, 0, -40, 0, -60, 0}},
      {"shift subtracts", [](std::vector<float>& v) { geo_shift_string(v.data(), int(v.size() / 2), 1, -2); },
       {-1, 2, BEVSTART, 45, 9, 2, FLARC, 0, 5, 1, 14, 2, 19, 2, 29, 2}},
      {"rotate about (10,0) with sin(-90°)", [](std::vector<float>& v) {
         // With sine -1 and cosine near 0, the origin has dx = -10, so y = 0 - (-10)(-1) = -10 and
         // x stays 10.
         geo_rotat_string(v.data(), int(v.size() / 2), 10, 0, float(std::sin(-kPi / 2)), float(std::cos(-kPi / 2)));
       },
       {10, -10, BEVSTART, 45, 10, 0, FLARC, 0, 5, 1, 10, 5, 10, 10, 10, 20}},
  };
  for (const Case& c : cases) {
    std::vector<float> v = mixed_list();
    c.apply(v);
    ASSERT_EQ(v.size(), c.want.size()) << c.name;
    for (size_t i = 0; i < v.size(); ++i) EXPECT_NEAR(v[i], c.want[i], 1e-4) << c.name << " value " << i;
  }
}

TEST(Transforms, RotaptTurnsClockwiseForPositiveSine) {
  // Handing sin(-a), cos(-a) turns counter-clockwise by a, the drawing's sense.
  struct Case { double a; float x, y, wx, wy; };
  // The last row turns the pivot itself, which must not move.
  const Case cases[] = {
      {kPi / 2, 11, 5, 10, 6}, {kPi, 11, 5, 9, 5}, {-kPi / 2, 11, 5, 10, 4}, {kPi / 4, 10, 5, 10, 5}};
  for (const Case& c : cases) {
    float x = c.x, y = c.y;
    geo_rotapt(10, 5, float(std::sin(-c.a)), float(std::cos(-c.a)), &x, &y);
    EXPECT_NEAR(x, c.wx, 1e-5) << c.a;
    EXPECT_NEAR(y, c.wy, 1e-5) << c.a;
  }
}

TEST(Transforms, FlipReversesAndKeepsArcsValid) {
  struct Case {
    const char* name;
    std::vector<float> in, want;
  };
  std::vector<float> arcs = {0, 0};
  arc_to(arcs, 5, 1, 5, 0, 10, 0);
  arcs.insert(arcs.end(), {10, 10});
  arc_to(arcs, 2, -1, 10, 12, 10, 14);
  std::vector<float> arcs_rev = {10, 14};
  arc_to(arcs_rev, 2, 1, 10, 12, 10, 10);
  arcs_rev.insert(arcs_rev.end(), {10, 0});
  arc_to(arcs_rev, 5, -1, 5, 0, 0, 0);
  std::vector<float> circle = {7, 0};
  // Reversal negates an arc's direction; 0 becomes -0, which still compares equal to 0.
  arc_to(circle, 2, 0, 5, 0, 7, 0);
  // The marker and the arc's three pairs move as one block, so BEVEND still comes right before the
  // arc after reversal.
  std::vector<float> bevel = {0, 0, BEVEND, 0};
  arc_to(bevel, 1, 1, 1, 0, 2, 0);
  std::vector<float> bevel_rev = {2, 0, BEVEND, 0};
  arc_to(bevel_rev, 1, -1, 1, 0, 0, 0);
  const Case cases[] = {
      {"plain points", {1, 2, 3, 4, 5, 6}, {5, 6, 3, 4, 1, 2}},
      {"one point", {1, 2}, {1, 2}},
      {"two arcs and a line", arcs, arcs_rev},
      {"full circle keeps direction 0", circle, circle},
      {"bevel marker before an arc stays before it", bevel, bevel_rev},
      {"bevel marker among points", {0, 0, BEVPOS, 0, 1, 1}, {1, 1, BEVPOS, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    const int n = int(c.in.size() / 2);
    std::vector<float> v = c.in;
    geo_flipo(v.data(), n);
    EXPECT_EQ(v, c.want) << c.name;
    geo_flipo(v.data(), n);
    EXPECT_EQ(v, c.in) << c.name << ": flipping twice restores";
    std::vector<float> x, y;
    for (int i = 0; i < n; ++i) {
      x.push_back(c.in[2 * i]);
      y.push_back(c.in[2 * i + 1]);
    }
    geo_flipo_2(x.data(), y.data(), n);
    for (int i = 0; i < n; ++i) {
      EXPECT_EQ(x[i], c.want[2 * i]) << c.name;
      EXPECT_EQ(y[i], c.want[2 * i + 1]) << c.name;
    }
  }
}

TEST(Transforms, MirrorAndTurnIntoAFrame) {
  float x = 3, y = 1;
  // The foot of (3, 1) on the line y = x is (2, 2), so the image is (2*2 - 3, 2*2 - 1) = (1, 3).
  geo_mirrpt(0, 0, 10, 10, &x, &y);
  EXPECT_NEAR(x, 1, 1e-6);
  EXPECT_NEAR(y, 3, 1e-6);
  // The direction (0, 2) becomes +x; the pivot (1, 1) the origin.
  std::vector<float> xs = {1, 1, FLARC, 2, 3}, ys = {1, 4, 0, -1, 1};
  std::vector<float> ox(5), oy(5);
  // The direction is passed y first: 2, 0 means (0, 2). Point (1, 4) is 3 along it from the pivot
  // and lands on (3, 0).
  geo_rotate(1, 1, 2, 0, xs.data(), ys.data(), 5, ox.data(), oy.data());
  EXPECT_NEAR(ox[0], 0, 1e-6);
  EXPECT_NEAR(ox[1], 3, 1e-6);
  EXPECT_NEAR(oy[1], 0, 1e-6);
  EXPECT_EQ(ox[2], FLARC);
  EXPECT_EQ(ox[3], 2) << "a radius is no point";
  EXPECT_EQ(oy[3], -1);
  EXPECT_NEAR(ox[4], 0, 1e-6);
  EXPECT_NEAR(oy[4], -2, 1e-6);
}
