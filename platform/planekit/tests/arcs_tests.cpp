#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "basekit.h"
#include "pk_test_util.h"

using pkt::kPi;

TEST(Arcs, AngleFromRayToRayInTheGivenSense) {
  struct Case {
    int dir;
    float x1, y1, x2, y2;
    double want;
  };
  const Case cases[] = {
      {1, 1, 0, 0, 1, kPi / 2},      {-1, 1, 0, 0, 1, 3 * kPi / 2}, {1, 0, 1, 1, 0, 3 * kPi / 2},
      {-1, 0, 1, 1, 0, kPi / 2},     {1, 1, 0, -1, 0, kPi},         {-1, 1, 0, -1, 0, kPi},
      {1, 2, 0, 5, 0, 0},            {-1, 2, 0, 5, 0, 0},           {0, 1, 0, 0, -1, 3 * kPi / 2},
      {1, 0, 0, 1, 1, 0} /* a ray of length 0 */,
  };
  for (const Case& c : cases)
    EXPECT_NEAR(geo_angle(c.dir, 0, 0, c.x1, c.y1, c.x2, c.y2), c.want, 1e-6)
        << c.dir << " (" << c.x1 << "," << c.y1 << ") (" << c.x2 << "," << c.y2 << ")";
  // About a centre away from the origin.
  EXPECT_NEAR(geo_angle(1, 100, 50, 110, 50, 100, 40), 3 * kPi / 2, 1e-6);
}

TEST(Arcs, DefarcMakesCounterClockwiseArcsAndFullCircles) {
  float sx, sy, ex, ey;
  EXPECT_EQ(geo_defarc(2, 10, 10, 0, kPi / 2, &sx, &sy, &ex, &ey), 1);
  EXPECT_NEAR(sx, 12, 1e-6);
  EXPECT_NEAR(sy, 10, 1e-6);
  EXPECT_NEAR(ex, 10, 1e-6);
  EXPECT_NEAR(ey, 12, 1e-6);
  EXPECT_NEAR(geo_angle(1, 10, 10, sx, sy, ex, ey), kPi / 2, 1e-5);

  EXPECT_EQ(geo_defarc(2, 10, 10, 0, 2 * kPi, &sx, &sy, &ex, &ey), 0);
  EXPECT_EQ(sx, ex);
  EXPECT_EQ(sy, ey);

  // From 270° to 90° counter-clockwise: through 0°.
  EXPECT_EQ(geo_defarc(1, 0, 0, 3 * kPi / 2, kPi / 2, &sx, &sy, &ex, &ey), 1);
  EXPECT_NEAR(geo_angle(1, 0, 0, sx, sy, ex, ey), kPi, 1e-5);
  EXPECT_NEAR(sy, -1, 1e-6);
}

TEST(Arcs, BrokenArcStaysWithinTheTolerance) {
  struct Case {
    const char* name;
    int dir;
    float sx, sy, ex, ey, tol;
    int count;     // expected point count, 0 = do not check
    double mid_y;  // sign of y of the middle point
  };
  // Circle of radius 10 about the origin.
  const Case cases[] = {
      {"ccw half circle through the top", 1, 10, 0, -10, 0, 0.1f, 0, 1},
      {"cw half circle through the bottom", -1, 10, 0, -10, 0, 0.1f, 0, -1},
      {"coarse tolerance: quarter turns", 1, 10, 0, -10, 0, 100, 3, 1},
      {"full circle from direction 0", 0, 10, 0, 10, 0, 100, 5, 0},
      {"coinciding ends break as a full circle", -1, 0, 10, 0, 10, 0.01f, 0, 0},
  };
  for (const Case& c : cases) {
    float* p = nullptr;
    const int n = geo_brkarc(10, c.dir, 0, 0, c.sx, c.sy, c.ex, c.ey, c.tol, &p);
    ASSERT_GE(n, 2) << c.name;
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(n, geo_brkarc_pts(10, c.dir, 0, 0, c.sx, c.sy, c.ex, c.ey, c.tol, 0)) << c.name;
    EXPECT_EQ(n - 1, geo_brkarc_pts(10, c.dir, 0, 0, c.sx, c.sy, c.ex, c.ey, c.tol, 1)) << c.name;
    if (c.count) {
      EXPECT_EQ(n, c.count) << c.name;
    }
    EXPECT_EQ(p[0], c.sx);
    EXPECT_EQ(p[1], c.sy);
    EXPECT_EQ(p[2 * n - 2], c.ex);
    EXPECT_EQ(p[2 * n - 1], c.ey);
    for (int k = 0; k < n; ++k) EXPECT_NEAR(std::hypot(p[2 * k], p[2 * k + 1]), 10, 1e-4) << c.name;
    for (int k = 0; k + 1 < n; ++k) {
      const double mx = (p[2 * k] + p[2 * k + 2]) / 2.0, my = (p[2 * k + 1] + p[2 * k + 3]) / 2.0;
      const double sag = 10 - std::hypot(mx, my);
      EXPECT_LE(sag, std::max(double(c.tol), 10 * (1 - std::cos(kPi / 4))) + 1e-5) << c.name;
    }
    if (c.mid_y) {
      EXPECT_GT(p[2 * (n / 2) + 1] * c.mid_y, 0) << c.name;
    }
    if (c.dir != 1 && c.sx == c.ex && c.sy == c.ey) {  // full circles turn in their sense
      const double area = pkt::shoelace(p, n);
      EXPECT_NEAR(std::fabs(area), (n - 1) * 50 * std::sin(2 * kPi / (n - 1)), 1e-3) << c.name;
      EXPECT_EQ(area > 0, c.dir == 0) << c.name;
    }
    utl_free(p);
  }
  float* p = reinterpret_cast<float*>(1);
  EXPECT_EQ(geo_brkarc(0, 1, 0, 0, 1, 0, 0, 1, 0.1f, &p), -1);
  EXPECT_EQ(p, nullptr);
  EXPECT_EQ(geo_brkarc_pts(-1, 1, 0, 0, 1, 0, 0, 1, 0.1f, 0), 0);
  EXPECT_EQ(geo_brkarc_pts(10, 1, 0, 0, 10, 0, 0, 10, 0, 0), geo_brkarc_pts(10, 1, 0, 0, 10, 0, 0, 10, 0.01f, 0))
      << "no tolerance: 0.01";
  EXPECT_EQ(geo_brkarc_pts(1e6f, 1, 0, 0, 1e6f, 0, -1e6f, 0, 1e-9f, 0), 4097) << "the chord limit";
  // An arc of damaged values (NaN, infinite) still gives a count within the
  // limits.
  const float nan = std::nanf(""), inf = HUGE_VALF;
  for (float v : {nan, inf}) {
    for (int n : {geo_brkarc_pts(10, 1, v, 0, 10, 0, 0, 10, 0.1f, 0), geo_brkarc_pts(v, -1, 0, 0, 10, 0, 0, v, 0.1f, 0),
                  geo_brkarc_pts(10, 1, 0, 0, 10, 0, 0, 10, v, 1)}) {
      EXPECT_GE(n, 0) << v;
      EXPECT_LE(n, 4097) << v;
    }
  }
}

TEST(Arcs, CutcirMakesASixteenSidedPolygon) {
  for (int flag : {0, 1}) {
    std::vector<float> x = {8, FLARC, 3, 5, 8, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    std::vector<float> y = {2, 0, 0, 2, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    ASSERT_EQ(geo_cutcir(flag, x.data(), y.data()), 17);
    EXPECT_NEAR(x[0], 8, 1e-5);
    EXPECT_NEAR(y[0], 2, 1e-5);
    EXPECT_EQ(x[16], x[0]);
    EXPECT_EQ(y[16], y[0]);
    std::vector<float> pairs;
    for (int k = 0; k < 17; ++k) {
      EXPECT_NEAR(std::hypot(x[k] - 5, y[k] - 2), 3, 1e-5);
      pairs.insert(pairs.end(), {x[k], y[k]});
    }
    const double area = pkt::shoelace(pairs.data(), 17);
    EXPECT_NEAR(std::fabs(area), 8 * 9 * std::sin(2 * kPi / 16) / 2 * 2, 1e-3);
    EXPECT_EQ(area > 0, flag == 0);
  }
  std::vector<float> x = {8, 5, 3, 5, 8}, y = {2, 0, 0, 2, 2};
  EXPECT_EQ(geo_cutcir(0, x.data(), y.data()), 0) << "no arc marker";
  EXPECT_EQ(x[1], 5);
}

TEST(Arcs, VectorAndDistance) {
  float ux = 9, uy = 9;
  EXPECT_DOUBLE_EQ(geo_vector(1, 1, 4, 5, &ux, &uy), 5);
  EXPECT_FLOAT_EQ(ux, 0.6f);
  EXPECT_FLOAT_EQ(uy, 0.8f);
  EXPECT_DOUBLE_EQ(geo_vector(1, 1, 1, 1, &ux, &uy), 0);
  EXPECT_EQ(ux, 0);
  EXPECT_EQ(uy, 0);
  EXPECT_DOUBLE_EQ(geo_distan(0, 0, -3, 4), 5);
}
