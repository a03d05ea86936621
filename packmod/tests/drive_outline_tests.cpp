// The drive outline: the part's outer contour grown by the part distance.
#include "nest_test_util.h"

namespace {

constexpr float kPi = 3.14159265f;

// A w x h rectangle with corners rounded by r, the arcs as points every 5
// degrees (the nesting contour's form), counter-clockwise.
std::vector<RealPoint> rounded_rect(float w, float h, float r) {
  std::vector<RealPoint> pts;
  const float cx[4] = {w - r, w - r, r, r}, cy[4] = {r, h - r, h - r, r};
  for (int c = 0; c < 4; ++c)
    for (int k = 0; k <= 18; ++k) {
      const float a = (c * 90 - 90 + k * 5) * kPi / 180;
      pts.push_back({cx[c] + r * std::cos(a), cy[c] + r * std::sin(a)});
    }
  pts.push_back(pts.front());
  return pts;
}

class DriveOutline : public nesttest::NestOrderTest {};

TEST_F(DriveOutline, AreaOfARoundedRectangleGrownByThePartDistance) {
  const float w = 100, h = 60, r = 10, d = 5;
  const int u = add_part({rounded_rect(w, h, r)});
  place(u, 200, 100);
  ord_set_offdrv(d);
  int i = 0;
  n_part_offset(&i);
  ASSERT_EQ(i, 0);
  RealPoint* drv = nullptr;
  const int n = ord_get_drv(&drv);  // the order's own array
  ASSERT_GT(n, 3);
  std::vector<float> x, y;
  for (int k = 0; k < n; ++k) {
    x.push_back(drv[k].x);
    y.push_back(drv[k].y);
  }
  float area = 0;
  geo_clock_2(x.data(), y.data(), n, &area);
  // The offset of the rounded rectangle itself: (w + 2d)(h + 2d) less the
  // four corners outside radius r + d.
  const float exact = (w + 2 * d) * (h + 2 * d) - (4 - kPi) * (r + d) * (r + d);
  EXPECT_NEAR(area, exact, exact * 0.005f);
  // Stays in part coordinates, and keeps the distance everywhere.
  const std::vector<RealPoint> part = rounded_rect(w, h, r);
  std::vector<float> pp;
  for (const RealPoint& p : part) {
    pp.push_back(p.x);
    pp.push_back(p.y);
  }
  for (int k = 0; k < n; ++k) {
    int seg = 0;
    float t, fx, fy;
    EXPECT_GE(geo_closst(pp.data(), int(part.size()), drv[k].x, drv[k].y, &seg, &t, &fx, &fy), d - 0.01f);
  }
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_EQ(messages[0].second, 10408);
  EXPECT_EQ(messages[1].second, 2370);
}

TEST_F(DriveOutline, FailureIsReportedAndLeavesTheOutlineAlone) {
  const int u = add_part({nesttest::square_pts(0, 0, 10, 10)});
  place(u, 0, 0);
  const float keep_x[4] = {0, 1, 1, 0}, keep_y[4] = {0, 0, 1, 0};
  ord_set_drv(keep_x, keep_y, 4);

  // A placement that does not exist: no contour to grow.
  int n = 7;
  PAROFS(&n);
  EXPECT_EQ(n, 0);
  // A part distance that is no number makes the offset fail.
  ord_set_offdrv(std::nanf(""));
  int i = 0;
  n_part_offset(&i);
  EXPECT_EQ(i, -1);
  n = 1;
  PAROFS(&n);
  EXPECT_EQ(n, 0);
  RealPoint* drv = nullptr;
  EXPECT_EQ(ord_get_drv(&drv), 4);
  EXPECT_EQ(drv[1].x, 1.0f);  // the order's own array
  int boxes = 0;
  for (const auto& m : messages) boxes += m.second == 2391;
  EXPECT_EQ(boxes, 3);

  // Nothing at all for a negative index.
  messages.clear();
  i = -1;
  n_part_offset(&i);
  EXPECT_EQ(i, -1);
  EXPECT_TRUE(messages.empty());
  // Success by number keeps the number.
  ord_set_offdrv(1);
  n = 1;
  PAROFS(&n);
  EXPECT_EQ(n, 1);
}

}  // namespace
