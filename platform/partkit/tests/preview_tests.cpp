// A model part drawn in a dialog's preview (through the painter the screen
// registers) and placed in the view.
#include <gtest/gtest.h>

#include <cmath>

#include "corekit.h"
#include "partkit.h"
#include "prefkit.h"
#include "testsupport.h"
#include "viewkit.h"

namespace {

std::vector<std::vector<float>> g_drawn;
void record(void* dc, const float* xy, int n, int closed) {
  EXPECT_EQ(dc, reinterpret_cast<void*>(0x1234));
  EXPECT_EQ(closed, 1);
  g_drawn.emplace_back(xy, xy + 2 * n);
}

// A 100 x 50 rectangle with a hole of radius 10 (a full circle as planekit's
// marker list: start, (FLARC, 0), (radius, direction), centre, end).
void one_part_model() {
  auto m = std::make_unique<VexoModel>();
  m->name = u"PREVIEW";
  auto p = std::make_unique<ModelPart>();
  p->setPartName(u"PLATE");
  PartInternal outer, hole;
  for (auto [x, y] : {std::pair{0.f, 0.f}, {100.f, 0.f}, {100.f, 50.f}, {0.f, 50.f}, {0.f, 0.f}}) outer.AddXY(x, y);
  for (auto [x, y] : {std::pair{60.f, 25.f}, {FLARC, 0.f}, {10.f, 0.f}, {50.f, 25.f}, {60.f, 25.f}}) hole.AddXY(x, y);
  p->addContour(outer);
  p->addContour(hole);
  m->parts.push_back(std::move(p));
  partkit::set_current(std::move(m));
}

TEST(Preview, PartContoursInPixelsWithYUp) {
  one_part_model();
  user_defaults();
  set_UserReal(28, 0.05f);
  const float keep40 = get_UserReal(40);
  g_drawn.clear();
  krn_set_preview_painter(record);
  void* dc = reinterpret_cast<void*>(0x1234);
  ASSERT_EQ(DisplayPart(dc, 0, 0, 10, 200, 2), 0);
  ASSERT_EQ(g_drawn.size(), 2u);
  const std::vector<float>& outer = g_drawn[0];
  ASSERT_EQ(outer.size(), 10u);
  EXPECT_EQ(outer[2], 210.f) << "(100, 0) -> (10 + 2 * 100, 200 - 0)";
  EXPECT_EQ(outer[5], 100.f) << "(100, 50) -> y 200 - 2 * 50";
  // The hole is a polygon of many points on its circle.
  const std::vector<float>& hole = g_drawn[1];
  EXPECT_GT(hole.size(), 20u);
  for (size_t i = 0; i + 1 < hole.size(); i += 2)
    EXPECT_NEAR(std::hypot(hole[i] - 110, hole[i + 1] - 150), 20, 0.2) << i;
  EXPECT_EQ(get_UserReal(40), keep40) << "the settings are left alone";
  EXPECT_EQ(DisplayPart(dc, 0, 1, 0, 0, 1), -1) << "no such part";

  // Without a painter's surface the part goes into the view at its place.
  vk::reset();
  g_drawn.clear();
  ASSERT_EQ(DisplayPart(nullptr, 0, 0, 1000, 0, 1), 0);
  EXPECT_TRUE(g_drawn.empty());
  EXPECT_EQ(vk::items().size(), 2u);
  float box[4];
  ASSERT_EQ(cg_group_box(0, box), 1);
  EXPECT_NEAR(box[0], 1000, 1e-3);
  EXPECT_NEAR(box[3], 50, 1e-3);
  krn_set_preview_painter(nullptr);
  EXPECT_EQ(krn_preview_polyline(dc, outer.data(), 5, 1), 0) << "no painter registered";
  vk::reset();
  model_free();
}

}  // namespace
