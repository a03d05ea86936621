#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "pk_test_util.h"

using pkt::arc_to;
using pkt::kPi;

TEST(Boxes, ArcBoxTakesTheQuadrantPointsItPasses) {
  // Circle of radius 10 about (100, 50).
  struct Case {
    const char* name;
    int dir;
    float sx, sy, ex, ey;
    float xmin, ymin, xmax, ymax;
  };
  const float s45 = float(100 + 10 * std::cos(kPi / 4)), c45 = float(50 + 10 * std::sin(kPi / 4));
  const Case cases[] = {
      {"ccw 0° to 90°", 1, 110, 50, 100, 60, 100, 50, 110, 60},
      {"cw 0° to 90° goes the long way", -1, 110, 50, 100, 60, 90, 40, 110, 60},
      {"ccw 45° to 135° passes the top", 1, s45, c45, 200 - s45, c45, 200 - s45, c45, s45, 60},
      {"ccw 135° to 45° passes three quadrant points", 1, 200 - s45, c45, s45, c45, 90, 40, 110, c45},
      {"ccw 90° to 270° passes the left", 1, 100, 60, 100, 40, 90, 40, 100, 60},
      {"full circle", 0, 110, 50, 110, 50, 90, 40, 110, 60},
      {"zero sweep is a point", 1, 110, 50, 110, 50, 110, 50, 110, 50},
  };
  for (const Case& c : cases) {
    float mn[2] = {1e25f, 1e25f}, mx[2] = {-1e25f, -1e25f};
    geo_boxarc(100, 50, 10, c.dir, c.sx, c.sy, c.ex, c.ey, mn, mx);
    EXPECT_NEAR(mn[0], c.xmin, 1e-4) << c.name;
    EXPECT_NEAR(mn[1], c.ymin, 1e-4) << c.name;
    EXPECT_NEAR(mx[0], c.xmax, 1e-4) << c.name;
    EXPECT_NEAR(mx[1], c.ymax, 1e-4) << c.name;
  }
  // It widens what the caller holds.
  float mn[2] = {0, 0}, mx[2] = {1, 1};
  geo_boxarc(100, 50, 10, 1, 110, 50, 100, 60, mn, mx);
  EXPECT_EQ(mn[0], 0);
  EXPECT_EQ(mx[0], 110);
  geo_limxy_2(-5, 200, mn, mx);
  const float p[2] = {300, -7};
  geo_limxy(p, mn, mx);
  EXPECT_EQ(mn[0], -5);
  EXPECT_EQ(mn[1], -7);
  EXPECT_EQ(mx[0], 300);
  EXPECT_EQ(mx[1], 200);
}

TEST(Boxes, ListBoxesBoxArcsAndSkipMarkers) {
  // (0,0) to (10,0), a counter-clockwise half circle below to (20,0) about (15,0), a
  // bevel marker, then (20,3).
  std::vector<float> v = {0, 0, 10, 0};
  arc_to(v, 5, 1, 15, 0, 20, 0);
  v.insert(v.end(), {BEVEND, 0, 20, 3});
  const int n = int(v.size() / 2);
  float b[4];
  geo_parbox_p(v.data(), n, &b[0], &b[1], &b[2], &b[3]);
  EXPECT_FLOAT_EQ(b[0], 0);
  EXPECT_FLOAT_EQ(b[1], -5);
  EXPECT_FLOAT_EQ(b[2], 20);
  EXPECT_FLOAT_EQ(b[3], 3);

  std::vector<float> x, y;
  for (int i = 0; i < n; ++i) {
    x.push_back(v[2 * i]);
    y.push_back(v[2 * i + 1]);
  }
  float c[4];
  geo_parbox_2(x.data(), y.data(), n, &c[0], &c[1], &c[2], &c[3]);
  float d[4];
  geo_partbox(reinterpret_cast<const RealPoint*>(v.data()), n, &d[0], &d[1], &d[2], &d[3]);
  for (int k = 0; k < 4; ++k) {
    EXPECT_EQ(c[k], b[k]);
    EXPECT_EQ(d[k], b[k]);
  }

  const float one[2] = {4, 5};
  geo_parbox_p(one, 1, &b[0], &b[1], &b[2], &b[3]);
  EXPECT_EQ(b[0], 4);
  EXPECT_EQ(b[3], 5);
  geo_parbox_p(nullptr, 0, &b[0], &b[1], &b[2], &b[3]);
  EXPECT_EQ(b[0], 1e25f);
  EXPECT_EQ(b[2], -1e25f);
}

TEST(Boxes, RotatedRectangleAndLine) {
  struct Case {
    float angle;
    float xmin, ymin, xmax, ymax;
  };
  const Case cases[] = {
      {0, 10, 20, 14, 22},
      {float(kPi / 2), 8, 20, 10, 24},
      {float(kPi), 6, 18, 10, 20},
  };
  for (const Case& c : cases) {
    float mn[2], mx[2];
    set_rect_p(10, 20, 4, 2, c.angle, mn, mx);
    EXPECT_NEAR(mn[0], c.xmin, 1e-5) << c.angle;
    EXPECT_NEAR(mn[1], c.ymin, 1e-5) << c.angle;
    EXPECT_NEAR(mx[0], c.xmax, 1e-5) << c.angle;
    EXPECT_NEAR(mx[1], c.ymax, 1e-5) << c.angle;
  }
  float b[4];
  geo_lnbox(5, -1, 2, 3, &b[0], &b[1], &b[2], &b[3]);
  EXPECT_EQ(b[0], 2);
  EXPECT_EQ(b[1], -1);
  EXPECT_EQ(b[2], 5);
  EXPECT_EQ(b[3], 3);
}
