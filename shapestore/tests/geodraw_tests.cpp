// The current geometry drawn into the display list.
#include <cmath>

#include "fixture.h"
#include "geodraw.h"
#include "viewkit.h"

namespace {

class GeoDrawing : public StoreTest {
 protected:
  void SetUp() override {
    StoreTest::SetUp();
    vk::reset();
  }
  void TearDown() override {
    vk::reset();
    StoreTest::TearDown();
  }
};

TEST_F(GeoDrawing, EveryLiveItemWithItsShape) {
  n_datapt1(5, 5, 0);
  int line = n_dataln1(0, 0, 100, 0, 0);
  n_dataar1(10, 1, 50, 50, 60, 50, 40, 50, 0);  // the upper half circle
  const float pairs[6] = {0, 0, 10, 0, 10, 10};
  n_datast1(pairs, 3, 0);
  n_data_ord_text1(1, 2, 0, 5, u"AB", 0);
  n_get_geoitem(line)->kodgm = 0;  // deleted
  geo_draw_current();
  const auto& items = vk::items();
  ASSERT_EQ(items.size(), 4u) << "the deleted line is not drawn";
  EXPECT_EQ(items[0].kind, vk::Kind::Point);
  ASSERT_EQ(items[1].segs.size(), 1u);
  ASSERT_TRUE(items[1].segs[0].arc);
  EXPECT_NEAR(items[1].segs[0].sweep, M_PI, 1e-4);
  EXPECT_NEAR(items[1].segs[0].a0, 0, 1e-4);
  float box[4];
  ASSERT_EQ(cg_group_box(0, box), 1);
  EXPECT_NEAR(box[3], 60, 1e-3) << "the arc's top";
  EXPECT_EQ(items[2].segs.size(), 2u);
  EXPECT_EQ(items[3].kind, vk::Kind::Text);
  EXPECT_EQ(items[3].text, u"AB");
  EXPECT_EQ(items[3].color, 3);
}

}  // namespace
