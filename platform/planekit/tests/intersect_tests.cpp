#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "basekit.h"
#include "pk_test_util.h"

using pkt::arc_to;
using pkt::kPi;

namespace {

// An element for the table: a line (4 values) or an arc (8 values in the arc
// item's order: radius, direction, centre, start, end).
struct El {
  std::vector<float> v;
  bool arc() const { return v.size() == 8; }
};

int cross(const El& a, const El& b, float tol, float* x, float* y, float* t1, float* t2) {
  const auto& p = a.v;
  const auto& q = b.v;
  if (!a.arc() && !b.arc()) return geo_lineline(tol, p[0], p[1], p[2], p[3], q[0], q[1], q[2], q[3], x, y, t1, t2);
  if (!a.arc() && b.arc())
    return geo_linearc(tol, p[0], p[1], p[2], p[3], q[0], int(q[1]), q[2], q[3], q[4], q[5], q[6], q[7], x, y, t1, t2);
  return geo_arcarc(tol, p[0], int(p[1]), p[2], p[3], p[4], p[5], p[6], p[7], q[0], int(q[1]), q[2], q[3], q[4], q[5],
                    q[6], q[7], x, y, t1, t2);
}

}  // namespace

TEST(Intersections, EveryPairOfKindsWithTangencyAndCoincidence) {
  const float s = float(std::sqrt(75.0));  // 8.660254
  struct Case {
    const char* name;
    El a, b;
    int n;
    std::vector<float> pts;  // expected x, y (then t1, t2) per point, in order of the result
  };
  const Case cases[] = {
      {"lines crossing", {{0, 0, 10, 10}}, {{0, 10, 10, 0}}, 1, {5, 5, 0.5f, 0.5f}},
      {"lines meeting at an end", {{0, 0, 10, 0}}, {{10, 0, 10, 5}}, 1, {10, 0, 1, 0}},
      {"lines apart", {{0, 0, 10, 0}}, {{11, -1, 11, 1}}, 0, {}},
      {"parallel lines", {{0, 0, 10, 0}}, {{0, 1, 10, 1}}, 0, {}},
      {"collinear overlap", {{0, 0, 10, 0}}, {{5, 0, 15, 0}}, 2, {5, 0, 0.5f, 0, 10, 0, 1, 0.5f}},
      {"collinear end to end", {{0, 0, 10, 0}}, {{10, 0, 20, 0}}, 1, {10, 0, 1, 0}},
      {"line through a circle", {{-20, 5, 20, 5}}, {{10, 0, 0, 0, 10, 0, 10, 0}}, 2,
       {-s, 5, float((20 - s) / 40), float((kPi - std::asin(0.5)) / (2 * kPi)), s, 5, float((20 + s) / 40),
        float(std::asin(0.5) / (2 * kPi))}},
      {"line tangent to an arc", {{-20, 10, 20, 10}}, {{10, 1, 0, 0, 10, 0, -10, 0}}, 1, {0, 10, 0.5f, 0.5f}},
      {"line misses the sweep", {{-20, -5, 20, -5}}, {{10, 1, 0, 0, 10, 0, -10, 0}}, 0, {}},
      {"line ends on an arc", {{0, 0, 10, 0}}, {{10, 1, 0, 0, 10, 0, 0, 10}}, 1, {10, 0, 1, 0}},
      {"arcs crossing", {{10, 0, 0, 0, 10, 0, 10, 0}}, {{10, 0, 10, 0, 20, 0, 20, 0}}, 2, {5, s, 5, -s}},
      {"arcs touching outside", {{5, 0, 0, 0, 5, 0, 5, 0}}, {{5, 0, 10, 0, 15, 0, 15, 0}}, 1, {5, 0}},
      {"arcs touching inside", {{10, 0, 0, 0, 10, 0, 10, 0}}, {{5, 0, 5, 0, 10, 0, 10, 0}}, 1, {10, 0}},
      {"arcs of one circle overlapping", {{10, 1, 0, 0, 10, 0, -10, 0}}, {{10, 1, 0, 0, 0, 10, 0, -10}}, 2,
       {0, 10, 0.5f, 0, -10, 0, 1, 0.5f}},
      {"concentric apart", {{10, 0, 0, 0, 10, 0, 10, 0}}, {{5, 0, 0, 0, 5, 0, 5, 0}}, 0, {}},
  };
  for (const Case& c : cases) {
    float x[2], y[2], t1[2], t2[2];
    const int n = cross(c.a, c.b, 1e-5f, x, y, t1, t2);
    ASSERT_EQ(n, c.n) << c.name;
    const size_t per = c.pts.size() / std::max(1, n);
    for (int i = 0; i < n; ++i) {
      EXPECT_NEAR(x[i], c.pts[per * i], 1e-4) << c.name << " point " << i;
      EXPECT_NEAR(y[i], c.pts[per * i + 1], 1e-4) << c.name << " point " << i;
      if (per == 4) {
        EXPECT_NEAR(t1[i], c.pts[per * i + 2], 1e-4) << c.name << " point " << i;
        EXPECT_NEAR(t2[i], c.pts[per * i + 3], 1e-4) << c.name << " point " << i;
      }
    }
  }
  // A line stopping just short of another counts only with a tolerance.
  float x[2], y[2];
  EXPECT_EQ(geo_lineline(0, 0, 0, 9.9995f, 0, 10, -5, 10, 5, x, y, nullptr, nullptr), 0);
  EXPECT_EQ(geo_lineline(0.001f, 0, 0, 9.9995f, 0, 10, -5, 10, 5, x, y, nullptr, nullptr), 1);
}

TEST(Intersections, LinexTellsCrossingFromMeetingOutside) {
  float x = 0, y = 0;
  EXPECT_EQ(geo_linex(0, 0, 0, 10, 10, 0, 10, 10, 0, &x, &y), 1);
  EXPECT_FLOAT_EQ(x, 5);
  EXPECT_EQ(geo_linex(0, 0, 0, 1, 1, 0, 10, 10, 0, &x, &y), 0);
  EXPECT_FLOAT_EQ(x, 5) << "the lines' meeting point is still given";
  x = 99;
  EXPECT_EQ(geo_linex(0, 0, 0, 10, 0, 0, 1, 10, 1, &x, &y), -1);
  EXPECT_EQ(x, 99);
}

TEST(Intersections, ListsCrossingsAreOrderedAndCountedOnce) {
  // A zigzag (0,0) (10,10) (20,0) (30,10) crossed by y = 5 and by y = 10.
  pkt::XY zig({0, 0, 10, 10, 20, 0, 30, 10});
  float *x, *y, *t1, *t2;
  int n = geo_xlnst(1e-5f, 30, 5, 0, 5, zig.x.data(), zig.y.data(), zig.n(), &x, &y, &t1, &t2);
  ASSERT_EQ(n, 3);
  EXPECT_NEAR(x[0], 25, 1e-5) << "ordered along the line, which runs right to left";
  EXPECT_NEAR(x[2], 5, 1e-5);
  EXPECT_NEAR(t2[2], 0.5 / 3, 1e-5);
  for (float* p : {x, y, t1, t2}) utl_free(p);
  n = geo_xlnst(1e-5f, 0, 10, 30, 10, zig.x.data(), zig.y.data(), zig.n(), &x, &y, &t1, &t2);
  EXPECT_EQ(n, 2) << "touching the vertex (10,10) and the end (30,10)";
  for (float* p : {x, y, t1, t2}) utl_free(p);
  n = geo_xlnst(1e-5f, 0, 20, 30, 20, zig.x.data(), zig.y.data(), zig.n(), &x, &y, &t1, &t2);
  EXPECT_EQ(n, 0);
  EXPECT_EQ(x, nullptr);

  // An arc through a list; a list against a list.
  n = geo_xarst(1e-5f, 5, 1, 10, 5, 5, 5, 15, 5, zig.x.data(), zig.y.data(), zig.n(), &x, &y, &t1, &t2);
  EXPECT_EQ(n, 2) << "the lower half circle meets the zigzag at its two ends";
  for (float* p : {x, y, t1, t2}) utl_free(p);
  pkt::XY flat({0, 5, 30, 5});
  n = geo_xstst(1e-5f, zig.x.data(), zig.y.data(), zig.n(), flat.x.data(), flat.y.data(), flat.n(), &x, &y, &t1, &t2);
  ASSERT_EQ(n, 3);
  EXPECT_NEAR(x[0], 5, 1e-5);
  EXPECT_NEAR(t2[1], 0.5, 1e-5);
  for (float* p : {x, y, t1, t2}) utl_free(p);
  float cx[2], cy[2];
  EXPECT_EQ(geo_xstasta(1e-5f, zig.x.data(), zig.y.data(), zig.n(), flat.x.data(), flat.y.data(), flat.n(), cx, cy, 2), 3);
  EXPECT_NEAR(cx[1], 15, 1e-5);
}

TEST(Intersections, SelfCrossings) {
  pkt::XY eight({0, 0, 10, 10, 10, 0, 0, 10, 0, 0});  // a closed figure eight
  float *x, *y, *t1, *t2;
  int n = geo_xstit(1e-5f, eight.x.data(), eight.y.data(), eight.n(), &x, &y, &t1, &t2);
  ASSERT_EQ(n, 1);
  EXPECT_NEAR(x[0], 5, 1e-5);
  EXPECT_NEAR(y[0], 5, 1e-5);
  EXPECT_LT(t1[0], t2[0]);
  for (float* p : {x, y, t1, t2}) utl_free(p);
  pkt::XY sq(pkt::square(0, 0, 10));
  EXPECT_EQ(geo_xstit(1e-5f, sq.x.data(), sq.y.data(), sq.n(), &x, &y, &t1, &t2), 0)
      << "a closed square's first and last sides meet only at its start";
}

TEST(Intersections, SegmentAgainstOutline) {
  pkt::XY sq(pkt::square(0, 0, 10));
  float x, y, t;
  EXPECT_EQ(geo_cutpar_2(-5, 5, 20, 5, sq.x.data(), sq.y.data(), sq.n(), &x, &y, &t), 2);
  EXPECT_NEAR(x, 10, 1e-5) << "the crossing nearest the segment's end";
  EXPECT_NEAR(t, 0.6, 1e-5);
  EXPECT_EQ(geo_cutpar_2(2, 2, 8, 8, sq.x.data(), sq.y.data(), sq.n(), &x, &y, &t), 0);
}

TEST(Intersections, GeocutFormsJoinItemsThatNearlyMeet) {
  // A line stopping 0.0005 short of a vertical line, and an arc ending just past it.
  float ln1[4] = {0, 0, 9.9995f, 0}, ln2[4] = {10, -5, 10, 5};
  float x[2], y[2];
  ASSERT_EQ(geocut_lineline(0.001f, ln1, ln2, x, y, nullptr, nullptr), 1);
  EXPECT_FLOAT_EQ(ln1[2], 10) << "the short end moved onto the crossing";
  EXPECT_FLOAT_EQ(ln2[0], 10) << "the other line is not at its end there";
  EXPECT_FLOAT_EQ(ln2[1], -5);
  float arc[8] = {10, 1, 0, 0, 0, -10, float(10 * std::cos(0.0001)), float(10 * std::sin(0.0001))};
  float ln3[4] = {5, 0, 20, 0};
  ASSERT_EQ(geocut_linearc(0.01f, ln3, arc, x, y, nullptr, nullptr), 1);
  EXPECT_FLOAT_EQ(arc[6], 10);
  EXPECT_FLOAT_EQ(arc[7], 0);
  EXPECT_FLOAT_EQ(ln3[0], 5) << "the line is crossed in its middle: unchanged";
}

TEST(Intersections, WholeCircles) {
  float x[2], y[2];
  EXPECT_EQ(geo_circir(0, 0, 10, 10, 0, 10, 1e-5f, x, y), 2);
  EXPECT_NEAR(x[0], 5, 1e-4);
  EXPECT_NEAR(std::fabs(y[0]), 8.660254, 1e-4);
  EXPECT_EQ(geo_circir(0, 0, 5, 10, 0, 5, 1e-5f, x, y), 1);
  EXPECT_EQ(geo_circir(0, 0, 5, 20, 0, 5, 1e-5f, x, y), 0);
  EXPECT_EQ(geo_circir(0, 0, 5, 0, 0, 5, 1e-5f, x, y), -1);
}
