// Temporary drawing: objects kept apart from the display list, put back into
// it after an erase, the rubber object replaced and dropped on its own.
#include <gtest/gtest.h>

#include <algorithm>

#include "viewkit.h"

namespace {

class TempDraw : public ::testing::Test {
 protected:
  void SetUp() override {
    vk::reset();
    cg_resize(800, 600);
  }
  static int count(vk::Kind kind) {
    return int(std::count_if(vk::items().begin(), vk::items().end(),
                             [&](const vk::Item& it) { return it.kind == kind && it.overlay == 12; }));
  }
};

TEST_F(TempDraw, ObjectsComeBackAfterTheListIsErased) {
  drw_create_line(0, 0, 10, 0, 10);
  drw_create_line(0, 0, 0, 10, 11);
  drw_create_point(5, 5, 13, 1, 13);
  drw_create_text_from_center(5, -2, 1.5f, u"  15", 1, 10);
  const float x[] = {0, 5, 10}, y[] = {0, 4, 0};
  drw_create_temp_spline(x, y, 3, 1, 1, 1, 1, 1);
  ASSERT_EQ(drw_count_temp(), 5);
  EXPECT_EQ(count(vk::Kind::Path), 3);
  cg_erase_wind(13);
  EXPECT_TRUE(vk::items().empty());
  cg_redraw_temp_geo(0);
  EXPECT_EQ(count(vk::Kind::Path), 3);
  EXPECT_EQ(count(vk::Kind::Point), 1);
  ASSERT_EQ(count(vk::Kind::Text), 1);
  const vk::Item& text = *std::find_if(vk::items().begin(), vk::items().end(),
                                       [](const vk::Item& it) { return it.kind == vk::Kind::Text; });
  EXPECT_TRUE(text.centred);
  EXPECT_EQ(text.text, u"  15");
  // The pens: 10 solid light grey, 11 dotted grey, others their colour.
  const vk::Item& grid = vk::items()[0];
  const vk::Item& fine = vk::items()[1];
  EXPECT_EQ(grid.color, 9);
  EXPECT_EQ(grid.line_type, 0);
  EXPECT_EQ(fine.color, 8);
  EXPECT_EQ(fine.line_type, 2);
  // The drawing state is left as it was.
  EXPECT_EQ(inq_ovl(), 0);
}

TEST_F(TempDraw, TheRubberSplineIsReplacedAndDroppedAlone) {
  drw_create_line(-10, 0, 10, 0, 10);
  const float x[] = {0, 5, 10}, y[] = {0, 4, 0};
  drw_create_temp_spline(x, y, 3, 1, 1, 1, 1, 1);
  const float y2[] = {0, 8, 0};
  drw_create_temp_spline(x, y2, 3, 1, 1, 1, 1, 1);
  EXPECT_EQ(drw_count_temp(), 2);
  // The curve is smooth (many points) and runs through the middle point.
  const vk::Item& curve = vk::items().back();
  EXPECT_GT(curve.segs.size(), 20u);
  bool through = std::any_of(curve.segs.begin(), curve.segs.end(),
                             [](const vk::Seg& s) { return s.x1 == 5 && s.y1 == 8; });
  EXPECT_TRUE(through);
  float box[4] = {0, 0, 0, 0};
  ASSERT_EQ(drw_lim_all_geo(box, 0), 1);
  EXPECT_FLOAT_EQ(box[0], -10);
  EXPECT_FLOAT_EQ(box[3], 8);
  drw_delete_all_unsaved_temp(0);
  EXPECT_EQ(drw_count_temp(), 1);
  EXPECT_EQ(count(vk::Kind::Path), 1);
  // An empty line takes the rubber object's place and draws nothing.
  drw_create_empty_line(1);
  EXPECT_EQ(drw_count_temp(), 2);
  EXPECT_EQ(count(vk::Kind::Path), 1);
  drw_clear_all_temp(0);
  EXPECT_EQ(drw_count_temp(), 0);
  EXPECT_EQ(count(vk::Kind::Path), 0);
  // Without objects the box stays, and merging keeps the given one.
  float keep[4] = {1, 2, 3, 4};
  EXPECT_EQ(drw_lim_all_geo(keep, 0), 0);
  EXPECT_EQ(keep[2], 3);
  EXPECT_EQ(drw_lim_all_geo(keep, 1), 0);
  EXPECT_EQ(keep[0], 1);
}

TEST_F(TempDraw, TheRubberPolylineTakesTheFirstContourByItsPoints) {
  const float x[] = {0, 5, 10}, y[] = {0, 4, 0};
  drw_create_temp_spline(x, y, 3, 1, 1, 1, 1, 1);
  // A square with an arc's marker and radius pair in its last side, then a
  // second contour after the separator.
  const float xy[] = {0, 0, 40, 0, 40, 30, 1e25f, 0, 5, 1, 20, 30, 0, 30, 0, 0, -999, -999, 100, 100, 200, 100};
  ASSERT_GT(drw_create_rub_polyline1(xy, 11, 13), 0);
  EXPECT_EQ(drw_count_temp(), 1) << "the rubber spline was replaced";
  const vk::Item& line = vk::items().back();
  EXPECT_EQ(line.color, 13);
  ASSERT_EQ(line.segs.size(), 5u) << "six points: the marker, the radius pair and the second contour left out";
  EXPECT_EQ(line.segs[2].x1, 20);
  float box[4];
  ASSERT_EQ(drw_lim_all_geo(box, 0), 1);
  EXPECT_FLOAT_EQ(box[2], 40);
  EXPECT_FLOAT_EQ(box[3], 30);
  // Fewer than two points draw nothing and keep the rubber object.
  EXPECT_EQ(drw_create_rub_polyline1(xy, 1, 13), 0);
  EXPECT_EQ(drw_create_rub_polyline1(nullptr, 4, 13), 0);
  EXPECT_EQ(drw_count_temp(), 1);
  drw_delete_all_unsaved_temp(0);
  EXPECT_EQ(drw_count_temp(), 0);
}

}  // namespace
