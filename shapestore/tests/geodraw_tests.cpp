// The current geometry drawn into the display list.
#include <cmath>

#include "fixture.h"
#include "geodraw.h"
#include "krngeo.h"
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

namespace {

class KrnGeo : public GeoDrawing {};

TEST_F(KrnGeo, DrawnInTheColourOfTheirCode) {
  const int a = n_dataln1(0, 0, 100, 0, 0);
  const int b = n_dataln1(0, 10, 100, 10, 0);
  const int c = n_dataar1(10, 1, 50, 50, 60, 50, 40, 50, 0);
  n_set_kodgm(a, 17);
  n_set_kodgm(b, 18);
  n_get_geoitem(c)->kodgm = -15;  // deleted
  set_color_ind(4);
  n_drogeo();
  ASSERT_EQ(vk::items().size(), 2u);
  EXPECT_EQ(vk::items()[0].color, 17);
  EXPECT_EQ(vk::items()[1].color, 18);
  EXPECT_EQ(inq_color_indx(), 4) << "the colour in force is kept";
  n_droent(a, 1);
  n_droent(b, 0);
  n_droent(c, 0);
  n_droent(99, 0);
  ASSERT_EQ(vk::items().size(), 4u);
  EXPECT_EQ(vk::items()[2].color, 12) << "highlighted";
  EXPECT_EQ(vk::items()[3].color, 18);
}

TEST_F(KrnGeo, LengthsAndDoubledItems) {
  const int line = n_dataln1(0, 0, 30, 40, 0);
  const int arc = n_dataar1(10, 1, 0, 0, 10, 0, -10, 0, 0);  // half a circle of radius 10
  const int point = n_datapt1(1, 1, 0);
  EXPECT_DOUBLE_EQ(n_lenent(line), 50);
  EXPECT_NEAR(n_lenent(arc), M_PI * 10, 1e-4);
  EXPECT_EQ(n_lenent(point), 0);
  EXPECT_EQ(n_lenent(77), 0);
  EXPECT_EQ(n_dubdel(), 0) << "nothing doubled";
  const int twin = n_dataln1(0, 0, 30, 40, 0);
  EXPECT_EQ(n_dubdel(), 1);
  EXPECT_LT(n_inq_kodgm(twin), 1) << "the later twin goes";
  EXPECT_GT(n_inq_kodgm(line), 0);
  EXPECT_EQ(n_lenent(twin), 0);
}

}  // namespace
