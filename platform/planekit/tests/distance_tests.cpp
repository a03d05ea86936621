#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "pk_test_util.h"

using pkt::kPi;

TEST(Distances, PointToSegment) {
  // Segment (0,0)-(10,0).
  struct Case {
    float x, y, tol;
    double d;
    float fx, fy, t;
    int out;
  };
  const Case cases[] = {
      {4, 3, 0, 3, 4, 0, 0.4f, 0},      {-3, 4, 0, 5, 0, 0, -0.3f, 1},   {-0.5f, 0, 1, 0.5, 0, 0, -0.05f, 0},
      {12, 0, 1, 2, 10, 0, 1.2f, 1},    {10, -2, 0, 2, 10, 0, 1, 0},
  };
  for (const Case& c : cases) {
    float fx, fy, t;
    int out;
    EXPECT_NEAR(geo_disseg(c.x, c.y, 0, 0, 10, 0, c.tol, &fx, &fy, &t, &out), c.d, 1e-6) << c.x << "," << c.y;
    EXPECT_NEAR(fx, c.fx, 1e-6);
    EXPECT_NEAR(fy, c.fy, 1e-6);
    EXPECT_NEAR(t, c.t, 1e-6);
    EXPECT_EQ(out, c.out) << c.x << "," << c.y;
  }
  // The whole line: the foot goes beyond the end; reflecting a point.
  float fx, fy, t;
  EXPECT_NEAR(geo_dsptln(13, 4, 0, 0, 10, 0, &fx, &fy, &t), 4, 1e-6);
  EXPECT_NEAR(fx, 13, 1e-6);
  EXPECT_NEAR(t, 1.3, 1e-6);
  EXPECT_NEAR(geo_useg(0, 0, 10, 0, 13, 4), 1.3, 1e-6);
  float x, y;
  geo_xyseg(0, 0, 10, 10, 0.25f, &x, &y);
  EXPECT_FLOAT_EQ(x, 2.5f);
  EXPECT_FLOAT_EQ(y, 2.5f);
}

TEST(Distances, PointToArc) {
  // Quarter circle of radius 10 about the origin from (10,0) to (0,10),
  // counter-clockwise (dir 1) or the other way round (dir -1, three quarters).
  struct Case {
    const char* name;
    int dir;
    float x, y;
    double d, t;
    float fx, fy;
    int out;  // with tol 0.5
  };
  const float c45 = float(10 * std::cos(kPi / 4));
  const Case cases[] = {
      {"beside the middle", 1, 2 * c45, 2 * c45, 10, 0.5, c45, c45, 0},
      {"inside the middle", 1, c45 / 2, c45 / 2, 5, 0.5, c45, c45, 0},
      {"just before the start", 1, 10, -0.2f, 0.2, -0.02 / (kPi / 2), 10, 0, 0},
      {"well past the end", 1, -10, 5, 0, 0, 0, 10, 1},  // d checked below
      {"cw: the middle of the long way", -1, -10, 0, 0, 2.0 / 3, -10, 0, 0},
  };
  for (const Case& c : cases) {
    float fx, fy, t;
    int out;
    const double d = geo_disarc(c.x, c.y, 10, c.dir, 0, 0, 10, 0, 0, 10, 0.5f, &fx, &fy, &t, &out);
    if (c.d > 0) {
      EXPECT_NEAR(d, c.d, 1e-5) << c.name;
      EXPECT_NEAR(t, c.t, 1e-4) << c.name;
    }
    EXPECT_NEAR(fx, c.fx, 1e-4) << c.name;
    EXPECT_NEAR(fy, c.fy, 1e-4) << c.name;
    EXPECT_EQ(out, c.out) << c.name;
  }
  float fx, fy, t;
  int out;
  EXPECT_NEAR(geo_disarc(-10, 5, 10, 1, 0, 0, 10, 0, 0, 10, 0.5f, &fx, &fy, &t, &out), std::hypot(10, 5), 1e-5);
  EXPECT_GT(t, 1) << "nearer the end in angle than the start";
  // The whole circle, and the parameter of a full circle.
  EXPECT_NEAR(geo_dsptar(-20, 0, 10, 1, 0, 0, 10, 0, 0, 10, &fx, &fy, &t), 10, 1e-5);
  EXPECT_NEAR(fx, -10, 1e-5);
  EXPECT_NEAR(geo_uarc(10, 0, 0, 0, 10, 0, 10, 0, 0, -10), 0.75, 1e-6);
  EXPECT_NEAR(geo_uarc(10, -1, 0, 0, 10, 0, 0, 10, 0, -10), 1.0 / 3, 1e-6);
  float x, y;
  geo_xyarc(10, -1, 0, 0, 10, 0, 0, 10, 0.5f, &x, &y);
  EXPECT_NEAR(x, -c45, 1e-4);
  EXPECT_NEAR(y, -c45, 1e-4);
  // Tangents: along the travel.
  float tx, ty;
  geo_tanarc(1, 0, 0, 10, 1, 10, 0, 0, 10, &tx, &ty);
  EXPECT_NEAR(tx, 0, 1e-6);
  EXPECT_NEAR(ty, 1, 1e-6);
  geo_tanarc(2, 0, 0, 10, -1, 10, 0, 0, 10, &tx, &ty);
  EXPECT_NEAR(tx, 1, 1e-6);
  EXPECT_NEAR(ty, 0, 1e-6);
}

TEST(Distances, PointToListAndClosestPoint) {
  // (0,0)-(10,0), counter-clockwise half circle about (10,5) to (10,10), then (0,10).
  std::vector<float> v = {0, 0, 10, 0};
  pkt::arc_to(v, 5, 1, 10, 5, 10, 10);
  v.insert(v.end(), {0, 10});
  const int n = int(v.size() / 2);
  const double total = 20 + 5 * kPi;
  pkt::XY a(v);
  struct Case {
    float x, y;
    double d, t;
    int k, seg;
  };
  const Case cases[] = {
      {5, -1, 1, 5 / total, 2, 0},
      {17, 5, 2, (10 + 2.5 * kPi) / total, 6, 1},
      {2, 11, 1, (total - 2) / total, 7, 5},
  };
  for (const Case& c : cases) {
    float fx, fy, t;
    int k, out;
    EXPECT_NEAR(geo_disstr(c.x, c.y, a.x.data(), a.y.data(), n, 0, &fx, &fy, &t, &k, &out), c.d, 1e-5);
    EXPECT_NEAR(t, c.t, 1e-5);
    EXPECT_EQ(k, c.k);
    float t2;
    int k2;
    EXPECT_NEAR(geo_disstr_p(c.x, c.y, v.data(), n, 0, &fx, &fy, &t2, &k2, &out), c.d, 1e-5);
    EXPECT_EQ(k2, k);
    int seg;
    float st;
    EXPECT_NEAR(geo_closst(v.data(), n, c.x, c.y, &seg, &st, &fx, &fy), c.d, 1e-5);
    EXPECT_EQ(seg, c.seg);
    EXPECT_NEAR(geo_closst_2(a.x.data(), a.y.data(), n, c.x, c.y, &seg, &st, &fx, &fy), c.d, 1e-5);
    EXPECT_EQ(seg, c.seg);
  }
  // Picking at and near the ends: beyond the start within and outside the tolerance.
  float fx, fy, t;
  int k, out;
  geo_disstr(-0.05f, 0, a.x.data(), a.y.data(), n, 0.1f, &fx, &fy, &t, &k, &out);
  EXPECT_EQ(out, 0);
  EXPECT_LT(t, 0);
  EXPECT_EQ(fx, 0);
  geo_disstr(-0.5f, 0, a.x.data(), a.y.data(), n, 0.1f, &fx, &fy, &t, &k, &out);
  EXPECT_EQ(out, 1);
  EXPECT_EQ(geo_disstr(0, 0, a.x.data(), a.y.data(), 0, 0, &fx, &fy, &t, &k, &out), 1e25);
}
