// Placing part points on the plate and the leads of tube contours.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "planekit.h"

namespace {

TEST(Placing, PartPointsOnThePlate) {
  struct Case {
    float angle;
    int mirror;
    float x, y;
  } cases[] = {{0, 0, 13, 22}, {float(M_PI / 2), 0, 8, 23}, {0, 1, 13, 18}, {float(M_PI / 2), 1, 12, 23}};
  for (const Case& c : cases) {
    float x = 3, y = 2;
    geo_coordin(10, 20, std::sin(c.angle), std::cos(c.angle), c.mirror, &x, &y);
    EXPECT_NEAR(x, c.x, 1e-5) << c.angle << " " << c.mirror;
    EXPECT_NEAR(y, c.y, 1e-5) << c.angle << " " << c.mirror;
  }
}

TEST(Placing, TubeLeadsLieInsideTheContour) {
  struct Case {
    int o, kind, side;
    int n;
    float x0, y0, xe, ye;
  } cases[] = {
      {1, 1, 1, 2, 10, 5, 10, 0},   // counter-clockwise: inside is to the left
      {-1, 1, 1, 2, 10, -5, 10, 0}, // clockwise: to the right
      {1, 1, 0, 2, 10, 0, 10, 5},   // a lead-out starts at the point
      {1, 2, 1, 5, 5, 5, 10, 0},    // a quarter arc arriving along the contour
      {1, 2, 0, 5, 10, 0, 15, 5},   // and leaving along it
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.o << " " << c.kind << " " << c.side);
    float ox[5], oy[5];
    int on = 0;
    ASSERT_EQ(add_inout(5, c.o, 10, 0, 1, 0, nullptr, nullptr, 0, c.kind, c.side, GEO_LEAD_TUBE, ox, oy, &on), 0);
    ASSERT_EQ(on, c.n);
    EXPECT_NEAR(ox[0], c.x0, 1e-5);
    EXPECT_NEAR(oy[0], c.y0, 1e-5);
    EXPECT_NEAR(ox[on - 1], c.xe, 1e-5);
    EXPECT_NEAR(oy[on - 1], c.ye, 1e-5);
    if (on == 5) {
      EXPECT_EQ(ox[1], 1e25f);
      EXPECT_EQ(oy[2], float(c.o));
      EXPECT_NEAR(ox[3], 10, 1e-5);
      EXPECT_NEAR(oy[3], 5, 1e-5);
    }
  }
  float ox[5], oy[5];
  int on = 7;
  EXPECT_EQ(add_inout(0, 1, 10, 0, 1, 0, nullptr, nullptr, 0, 1, 1, GEO_LEAD_TUBE, ox, oy, &on), -1);
  EXPECT_EQ(add_inout(5, 1, 10, 0, 0, 0, nullptr, nullptr, 0, 1, 1, GEO_LEAD_TUBE, ox, oy, &on), -1);
  EXPECT_EQ(on, 7);
}

// Plate leads at (10, 0) of a contour running along +x, length 4. Each row:
// the side word, the scrap flag, the kind, lead-in (1) or lead-out (0), and
// the marker list expected.
TEST(Placing, PlateLeadsOfEachKindLieOnTheScrapSide) {
  const float A = 1e25f;
  struct Case {
    int o, flag, kind, side;
    std::vector<RealPoint> want;
  } cases[] = {
      // Square: right of travel for o = +1 outside, left for a hole or o = -1.
      {1, 0, 1, 1, {{10, -4}, {10, 0}}},
      {1, 1, 1, 1, {{10, 4}, {10, 0}}},
      {-1, 0, 1, 0, {{10, 0}, {10, 4}}},
      {-1, 3, 1, 0, {{10, 0}, {10, -4}}},
      // Line then quarter arc of radius 2 (clockwise on the right).
      {1, 0, 2, 1, {{8, -4}, {8, -2}, {A, 0}, {2, -1}, {10, -2}, {10, 0}}},
      {-1, 0, 2, 0, {{10, 0}, {A, 0}, {2, 1}, {10, 2}, {12, 2}, {12, 4}}},
      // Quarter arc of radius 4.
      {-1, 0, 3, 1, {{6, 4}, {A, 0}, {4, 1}, {10, 4}, {10, 0}}},
      {1, 0, 3, 0, {{10, 0}, {A, 0}, {4, -1}, {10, -4}, {14, -4}}},
      // Half circle of diameter 4.
      {-1, 0, 4, 1, {{10, 4}, {A, 0}, {2, 1}, {10, 2}, {10, 0}}},
      {1, 0, 4, 0, {{10, 0}, {A, 0}, {2, -1}, {10, -2}, {10, -4}}},
      // Corner: in line with the contour, whatever the side.
      {1, 0, 5, 1, {{6, 0}, {10, 0}}},
      {1, 1, 5, 0, {{10, 0}, {14, 0}}},
      // An unknown kind is a square lead.
      {1, 0, 9, 1, {{10, -4}, {10, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.o << " " << c.flag << " " << c.kind << " " << c.side);
    float ox[GEO_LEAD_MAX_PAIRS], oy[GEO_LEAD_MAX_PAIRS];
    int on = 0;
    ASSERT_EQ(add_inout(4, c.o, 10, 0, 3, 0, nullptr, nullptr, 0, c.kind, c.side, c.flag, ox, oy, &on), 0);
    ASSERT_EQ(on, int(c.want.size()));
    for (int k = 0; k < on; ++k) {
      EXPECT_NEAR(ox[k], c.want[size_t(k)].x, 1e-5) << k;
      EXPECT_NEAR(oy[k], c.want[size_t(k)].y, 1e-5) << k;
    }
    // Every arc's ends lie on its circle.
    for (int k = 1; k + 3 < on; ++k) {
      if (ox[k] != A) continue;
      const float r = ox[k + 1], cx = ox[k + 2], cy = oy[k + 2];
      EXPECT_NEAR(std::hypot(ox[k - 1] - cx, oy[k - 1] - cy), r, 1e-5);
      EXPECT_NEAR(std::hypot(ox[k + 3] - cx, oy[k + 3] - cy), r, 1e-5);
    }
  }
}

}  // namespace
