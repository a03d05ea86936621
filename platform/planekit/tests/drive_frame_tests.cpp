// Turning outlines into the frame of a drive direction.
#include <gtest/gtest.h>

#include "planekit.h"

TEST(DriveFrame, DirectionBecomesPlusXAboutThePivot) {
  // Direction straight up: a point above the pivot comes to its right.
  const float x[4] = {10, 10, 1e25f, 13}, y[4] = {25, 20, 0, 0};
  float ox[4], oy[4];
  geo_rotate1(10, 20, 0, 1, x, y, 2, ox, oy);
  EXPECT_NEAR(ox[0], 15, 1e-5f);
  EXPECT_NEAR(oy[0], 20, 1e-5f);
  EXPECT_NEAR(ox[1], 10, 1e-5f);
  EXPECT_NEAR(oy[1], 20, 1e-5f);
  // A marker and the (radius, direction) pair after it pass unchanged.
  const float mx[3] = {1e25f, 5, 3}, my[3] = {0, -1, 4};
  geo_rotate1(0, 0, 0, 1, mx, my, 3, ox, oy);
  EXPECT_EQ(ox[0], 1e25f);
  EXPECT_EQ(ox[1], 5);
  EXPECT_EQ(oy[1], -1);
  EXPECT_NEAR(ox[2], 4, 1e-5f);
  EXPECT_NEAR(oy[2], -3, 1e-5f);
}
