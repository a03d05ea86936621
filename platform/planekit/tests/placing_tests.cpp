// Placing part points on the plate and the leads of tube contours.
#include <gtest/gtest.h>

#include <cmath>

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
    ASSERT_EQ(add_inout(5, c.o, 10, 0, 1, 0, nullptr, nullptr, 0, c.kind, c.side, 1, ox, oy, &on), 0);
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
  EXPECT_EQ(add_inout(0, 1, 10, 0, 1, 0, nullptr, nullptr, 0, 1, 1, 1, ox, oy, &on), -1);
  EXPECT_EQ(add_inout(5, 1, 10, 0, 0, 0, nullptr, nullptr, 0, 1, 1, 1, ox, oy, &on), -1);
  EXPECT_EQ(on, 7);
}

}  // namespace
