/*
 * Drives the view mapping and the display list through the cg_ calls and reads the outcome back as
 * scale, pixels, recorded items and group boxes. View, list and drawing state are globals shared
 * by all tests in the program, so the fixture resets them before each of its tests. The palette
 * test needs no fixture, since its lookup reads only a constant table.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "viewkit.h"

namespace {

class Display : public ::testing::Test {
 protected:
  void SetUp() override {
    // The reset also shrinks the client area to 1 x 1 pixel, so size and window must be set after
    // it. The scale becomes min(800/3000, 600/1500), about 0.267.
    vk::reset();
    cg_resize(800, 600);
    cg_set_window(0, 0, 3000, 1500);
  }
};

TEST_F(Display, ZoomKeepsTheWorldPointUnderTheCursor) {
  for (float factor : {2.f, 0.5f, 1.25f, 8.f}) {
    SCOPED_TRACE(factor);
    const int px = 123, py = 456;
    float wx, wy;
    cg_findwf(px, py, &wx, &wy);
    double before = cg_get_scale();
    // The factors build on one another, as the view is not reset inside the loop: the scale ends
    // at ten times its first value.
    ASSERT_EQ(cg_zoom_at(factor, wx, wy), 1);
    EXPECT_NEAR(cg_get_scale(), before * factor, before * factor * 1e-5);
    int sx, sy;
    cg_scrnxyf(wx, wy, &sx, &sy);
    EXPECT_NEAR(sx, px, 1);
    EXPECT_NEAR(sy, py, 1);
  }
  // Out-of-range factors change nothing.
  double s = cg_get_scale();
  EXPECT_EQ(cg_zoom_at(0, 1, 1), 0);
  // NAN fails the range comparison, so it is refused before it can reach the window.
  EXPECT_EQ(cg_zoom_at(NAN, 1, 1), 0);
  EXPECT_EQ(cg_get_scale(), s);
}

TEST_F(Display, PanMovesThePictureWithTheCursor) {
  float wx, wy;
  cg_findwf(100, 100, &wx, &wy);
  cg_pan_pixels(40, -30);
  int sx, sy;
  cg_scrnxyf(wx, wy, &sx, &sy);
  EXPECT_EQ(sx, 140);
  EXPECT_EQ(sy, 70);
}

TEST_F(Display, FitAndSavedWindow) {
  const float box[4] = {100, 200, 300, 300};
  save_screen(0);
  cg_align(box, 0);
  // 200 x 100 into 800 x 600: fits by width, 4 pixels per unit.
  EXPECT_NEAR(cg_get_scale(), 4.0, 1e-6);
  int sx, sy;
  // At scale 4 the 600 pixels show 150 units, y 175 to 325, so y 250 lands on pixel 300.
  cg_scrnxyf(100, 250, &sx, &sy);
  EXPECT_EQ(sx, 0);
  EXPECT_EQ(sy, 300);
  const float empty[4] = {5, 5, 5, 5};
  cg_align(empty, 0.1f);
  EXPECT_NEAR(cg_get_scale(), 4.0, 1e-6) << "a point cannot be fitted";
  save_screen(2);
  EXPECT_NEAR(cg_get_scale(), 800.0 / 3000, 1e-6);
}

TEST_F(Display, ItemsCarryTheDrawingState) {
  set_color_ind(3);
  set_ovl(12);
  set_line_width(2);
  cg_line(0, 0, 10, 0);
  set_ovl(0);
  const float x[4] = {0, 10, 10, 0}, y[4] = {0, 0, 10, 10};
  // Four points give three sides; the fill adds the fourth, from (0, 10) back to (0, 0).
  cg_polygon(x, y, 4, 1);
  ASSERT_EQ(vk::items().size(), 2u);
  EXPECT_EQ(vk::items()[0].color, 3);
  EXPECT_EQ(vk::items()[0].overlay, 12);
  EXPECT_EQ(vk::items()[0].width, 2);
  EXPECT_EQ(vk::items()[1].segs.size(), 4u) << "a filled polygon is closed";
  drw_clear_temp_geo(12);
  ASSERT_EQ(vk::items().size(), 1u);
  EXPECT_TRUE(vk::items()[0].fill);
}

TEST_F(Display, ArcMarkersBecomeArcs) {
  // A half disc: the diameter from (10,0) to (-10,0), then a ccw arc back
  // through the lower half.
  const RealPoint p[6] = {{10, 0}, {-10, 0}, {FLARC, 0}, {10, 1}, {0, 0}, {10, 0}};
  // After the marker come radius 10 with direction 1, centre (0, 0) and end (10, 0); the arc
  // starts at the point before the marker.
  cg_polygon_P(p, 6, 0);
  ASSERT_EQ(vk::items().size(), 1u);
  const auto& segs = vk::items()[0].segs;
  ASSERT_EQ(segs.size(), 2u);
  EXPECT_FALSE(segs[0].arc);
  ASSERT_TRUE(segs[1].arc);
  EXPECT_NEAR(segs[1].r, 10, 1e-4);
  EXPECT_NEAR(segs[1].sweep, M_PI, 1e-4);
  float box[4] = {};
  ASSERT_EQ(cg_group_box(0, box), 1);
  EXPECT_NEAR(box[1], -10, 1e-3) << "the box holds the arc's lowest point";
  EXPECT_NEAR(box[3], 0, 1e-3);
}

// A round hole of a cutting path: one arc from its start back to it, turning
// either way, is a whole circle (as the NC cuts it); a circle of direction 0
// too.
TEST_F(Display, AnArcEndingWhereItStartsIsAWholeCircle) {
  for (float dir : {1.f, -1.f, 0.f}) {
    SCOPED_TRACE(dir);
    vk::reset();
    const RealPoint p[5] = {{15, 10}, {FLARC, 1}, {5, dir}, {10, 10}, {15, 10}};
    cg_polygon_P(p, 5, 0);
    ASSERT_EQ(vk::items().size(), 1u);
    const auto& segs = vk::items()[0].segs;
    ASSERT_EQ(segs.size(), 1u);
    ASSERT_TRUE(segs[0].arc);
    EXPECT_NEAR(std::fabs(segs[0].sweep), 2 * M_PI, 1e-5);
    if (dir < 0) {
      EXPECT_LT(segs[0].sweep, 0) << "clockwise";
    }
    float box[4] = {};
    ASSERT_EQ(cg_group_box(0, box), 1);
    EXPECT_NEAR(box[0], 5, 1e-3);
    EXPECT_NEAR(box[3], 15, 1e-3);
  }
}

TEST_F(Display, GroupsMoveTurnAndDelete) {
  cg_line(0, 0, 1, 0);
  int g = cg_begin_group();
  cg_line(0, 0, 10, 0);
  cg_circle(10, 0, 2);
  cg_end_group();
  cg_move_group(g, 5, 5);
  float box[4];
  ASSERT_EQ(cg_group_box(g, box), 1);
  EXPECT_NEAR(box[0], 5, 1e-4);
  EXPECT_NEAR(box[2], 17, 1e-4);
  // A quarter turn about (5, 5) takes (x, y) to (10 - y, x), so the box x 5..17, y 3..7 becomes x
  // 3..7, y 5..17.
  cg_turn_group(g, 5, 5, float(M_PI / 2));
  ASSERT_EQ(cg_group_box(g, box), 1);
  EXPECT_NEAR(box[3], 17, 1e-3);
  EXPECT_NEAR(box[0], 3, 1e-3);
  cg_delete_group(g);
  EXPECT_EQ(vk::items().size(), 1u);
  EXPECT_EQ(cg_group_box(g, box), 0);
}

// The geocut module's untraced items (17) and paths (18) have colours of
// their own, apart from the cut path (1) and the drawing (2, 7).
TEST(Palette, GeocutColoursAreTheirOwn) {
  EXPECT_NE(cg_palette_rgb(17), cg_palette_rgb(1));
  EXPECT_NE(cg_palette_rgb(18), cg_palette_rgb(2));
  EXPECT_NE(cg_palette_rgb(17), cg_palette_rgb(18));
  // Both indices lie outside the table and wrap modulo 16 to 1, while 17 and 18 are read directly.
  EXPECT_EQ(cg_palette_rgb(-15), cg_palette_rgb(1));
  EXPECT_EQ(cg_palette_rgb(33), cg_palette_rgb(1));
}

}  // namespace
