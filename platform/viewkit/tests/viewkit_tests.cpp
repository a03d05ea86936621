/*
 * Checks the pixel-to-world mapping against worked values, then against its inverse.
 */
#include <gtest/gtest.h>

#include "viewkit.h"

TEST(View, ScreenAndWorldAreInverse) {
  cg_resize(800, 600);
  cg_set_window(0, 0, 2000, 1000);  // wider than the screen: fits by width
  float wx = 0, wy = 0;
  // The scale is 0.4, so 600 pixels show 1500 units, 500 more than asked, half of them below y 0.
  cg_findwf(0, 600, &wx, &wy);
  EXPECT_NEAR(wx, 0.f, 1e-3);
  EXPECT_NEAR(wy, -250.f, 1e-3) << "centred vertically, y up";
  cg_findwf(400, 300, &wx, &wy);
  EXPECT_NEAR(wx, 1000.f, 1e-3);
  EXPECT_NEAR(wy, 500.f, 1e-3);
  for (auto [x, y] : {std::pair{0, 0}, {799, 599}, {123, 456}}) {
    int sx = -1, sy = -1;
    cg_findwf(x, y, &wx, &wy);
    cg_scrnxyf(wx, wy, &sx, &sy);
    EXPECT_EQ(sx, x);
    EXPECT_EQ(sy, y);
  }
}
