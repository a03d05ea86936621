// The current order drawn into the display list, placements erased and
// redrawn alone, and the placement under a point.
#include <algorithm>
#include <cmath>

#include "corekit.h"
#include "cut_builders.h"
#include "order_test_util.h"
#include "orddraw.h"
#include "viewkit.h"

namespace {

using ordtest::OrderTest;

class OrderDrawing : public OrderTest {
 protected:
  void SetUp() override {
    OrderTest::SetUp();
    vk::reset();
    VexoOrder* o = new_order();
    o->addUPart(half_disc());
    for (float x : {100.f, 500.f}) {
      NPart* np = placement(1);
      np->setIn(x, 200);
      o->addNPart(np);
    }
  }
  void TearDown() override {
    vk::reset();
    OrderTest::TearDown();
  }
};

TEST_F(OrderDrawing, PlateAndPlacedPartsWithTheirArcs) {
  ord_draw_order();
  const auto& items = vk::items();
  ASSERT_EQ(items.size(), 3u) << "the plate and two placements";
  EXPECT_EQ(items[0].color, 3);
  EXPECT_EQ(items[0].segs.size(), 4u);
  EXPECT_EQ(items[0].group, 0) << "the plate is no placement";
  for (int i : {1, 2}) {
    EXPECT_EQ(items[i].color, 7);
    ASSERT_EQ(items[i].segs.size(), 2u);
    EXPECT_TRUE(items[i].segs[1].arc);
    EXPECT_NEAR(items[i].segs[1].r, 10, 1e-4);
    EXPECT_NE(items[i].group, 0);
  }
  float box[4];
  ASSERT_EQ(cg_group_box(items[1].group, box), 1);
  EXPECT_NEAR(box[0], 100, 1e-3);
  EXPECT_NEAR(box[3], 210, 1e-3) << "the arc's top";

  // Through the core: the Start screen draws the loaded order.
  vk::reset();
  StartArrangeScreen(0);
  EXPECT_EQ(vk::items().size(), 3u);
}

TEST_F(OrderDrawing, OnePlacementErasedAndRedrawn) {
  ord_draw_order();
  ord_dropin(0, 0, 0, 0, 0);
  ASSERT_EQ(vk::items().size(), 2u);
  ord_dropin(0, 0, 0, 0, 1);
  ord_dropin(0, 0, 0, 0, 1);
  EXPECT_EQ(vk::items().size(), 3u) << "drawing again replaces the drawing";
  ord_dropin(7, 0, 0, 0, 1);
  ord_dropin(-1, 0, 0, 0, 1);
  EXPECT_EQ(vk::items().size(), 3u);
}

TEST_F(OrderDrawing, PlacementUnderAPoint) {
  EXPECT_EQ(ord_find_placement(110, 203), 0);
  EXPECT_EQ(ord_find_placement(510, 203), 1);
  EXPECT_EQ(ord_find_placement(110, 215), -1) << "inside the box, outside the arc";
  EXPECT_EQ(ord_find_placement(1000, 1000), -1);
  order_free();
  EXPECT_EQ(ord_find_placement(110, 203), -1);
  vk::reset();
  ord_draw_order();
  EXPECT_TRUE(vk::items().empty());
}

TEST_F(OrderDrawing, CutsAndRapidMovesOfTheCuttingList) {
  using namespace cuttest;
  ini_cutlst(0, 0, 0);
  ctl(CC_MAT_ABOVE);
  rec(100, 200);
  ctl(CC_MAT_IN);
  ctl(CC_PATH);
  recs({{120, 200}, {FLARC, 0}, {10, 1}, {130, 200}, {140, 200}});  // the arc about (130, 200)
  ctl(CC_PATH_END);
  ctl(CC_MAT_ABOVE);
  ctl(CC_VIA);
  rec(300, 300);
  cut_draw_path();
  std::vector<const vk::Item*> cuts, rapids;
  for (const vk::Item& it : vk::items()) (it.line_type == 1 ? rapids : cuts).push_back(&it);
  ASSERT_EQ(cuts.size(), 1u);
  EXPECT_EQ(cuts[0]->color, 1);
  ASSERT_EQ(cuts[0]->segs.size(), 2u) << "from the pierce point a line, then a half circle";
  EXPECT_EQ(cuts[0]->segs[0].x0, 100);
  EXPECT_TRUE(cuts[0]->segs[1].arc);
  EXPECT_NEAR(cuts[0]->segs[1].r, 10, 1e-4);
  ASSERT_GE(rapids.size(), 2u);
  EXPECT_EQ(rapids[0]->color, 6);
  EXPECT_EQ(rapids.back()->segs.back().x1, 300) << "the via point";
  EXPECT_EQ(rapids.back()->segs.back().x0, 140) << "from where the cut ended";
  cut_freect();
}

// A list as the automatic cut makes it (no material records: moves above the
// material): leads and contours are cuts, only the moves between them are
// dashed; under a head block of two heads each cut is drawn twice.
TEST_F(OrderDrawing, SectionsAreCutsAndTheMovesBetweenThemRapid) {
  using namespace cuttest;
  for (const int heads : {1, 2}) {
    SCOPED_TRACE(heads);
    vk::reset();
    ini_cutlst(0, 0, 0);
    if (heads > 1) head_block(2, 0, 50);
    for (const float x : {100.f, 200.f}) {
      // Lead-in from the pierce at (x, 0), the contour, the lead-out; the
      // contour names one placement per head.
      ctl(CC_LEAD_IN);
      recs({{2, 1}, {5, 0}, {0, 1}, {x, 0}, {x, 5}});
      ctl(CC_CONTOUR);
      for (int h = 1; h <= heads; ++h) rec(float(h), 1);
      recs({{1, 1}, {x, 5}, {x + 5, 5}});
      ctl(CC_LEAD_OUT);
      recs({{2, 2}, {3, 0}, {1, 0}, {x + 5, 5}, {x + 8, 5}});
      ctl(CC_LEAD_OUT_END);
    }
    cut_draw_path();
    size_t cut_items = 0, rapid_items = 0;
    for (const vk::Item& it : vk::items()) {
      if (it.line_type == 1) {
        EXPECT_EQ(it.color, 6);
        ++rapid_items;
      } else {
        EXPECT_EQ(it.color, 1);
        ++cut_items;
      }
    }
    EXPECT_EQ(rapid_items, 2u) << "from the start point and between the two cuts";
    EXPECT_EQ(cut_items, 6u * heads) << "lead-in, contour and lead-out of each cut, once per head";
    cut_freect();
  }
}

// Under a head block every cut is made by the further heads too: their
// paths are drawn one head distance apart (one head below the master here),
// arcs with their radius; rapid moves only once.
TEST_F(OrderDrawing, CutsOfFurtherHeadsAreDrawnAtTheirOffsets) {
  using namespace cuttest;
  ini_cutlst(0, 0, 0);
  cut_chghed(3, 1, 100, 1);
  ctl(CC_MAT_ABOVE);
  rec(100, 200);
  ctl(CC_MAT_IN);
  ctl(CC_PATH);
  recs({{120, 200}, {FLARC, 0}, {10, 1}, {130, 200}, {140, 200}});
  ctl(CC_PATH_END);
  ctl(CC_MAT_ABOVE);
  ctl(CC_VIA);
  rec(300, 300);
  cut_draw_path();
  std::vector<float> starts;
  size_t rapid_count = 0;
  for (const vk::Item& it : vk::items()) {
    if (it.line_type == 1) {
      ++rapid_count;
      continue;
    }
    ASSERT_EQ(it.segs.size(), 2u);
    ASSERT_TRUE(it.segs[1].arc);
    EXPECT_NEAR(it.segs[1].r, 10, 1e-4) << "the arc keeps its radius";
    EXPECT_NEAR(it.segs[1].cy, it.segs[0].y0, 1e-4) << "its centre moves with it";
    starts.push_back(it.segs[0].y0);
  }
  std::sort(starts.begin(), starts.end());
  EXPECT_EQ(starts, (std::vector<float>{100, 200, 300}));
  EXPECT_EQ(rapid_count, 2u);
  cut_chghed(1, 0, 0, 0);
  cut_freect();
}

}  // namespace

namespace {

using OrderPartDrawing = ordtest::OrderTest;

// A tree row of an order part whose model is not loaded draws the part from
// the order itself: every contour, arcs kept, unplaced.
TEST_F(OrderPartDrawing, UniquePartDrawnFromTheOrder) {
  vk::reset();
  VexoOrder* o = new_order();
  o->addUPart(part(u"SQ", 10));
  UPart* two = new UPart;
  two->setUPartName(u"FRAME");
  two->addInternal(ordtest::square(0, 0, 40), ordtest::square(0, 0, 40));
  two->addInternal(ordtest::square(10, 10, 5), ordtest::square(10, 10, 5));
  o->addUPart(two);
  o->addUPart(half_disc());

  struct Case {
    int part;
    int result;
    size_t items;
  };
  for (const Case& c : {Case{1, 0, 2}, Case{2, 0, 1}, Case{0, 0, 1}, Case{3, -1, 0}, Case{-1, -1, 0}}) {
    vk::reset();
    EXPECT_EQ(draw_ord_part(c.part), c.result) << "part " << c.part;
    ASSERT_EQ(vk::items().size(), c.items) << "part " << c.part;
    for (const auto& it : vk::items()) EXPECT_EQ(it.color, 7);
  }
  vk::reset();
  ASSERT_EQ(draw_ord_part(2), 0);
  ASSERT_EQ(vk::items()[0].segs.size(), 2u);
  EXPECT_TRUE(vk::items()[0].segs[1].arc) << "the stored contour keeps its arc";
  vk::reset();
  ASSERT_EQ(draw_ord_part(1), 0);
  float xmin = 1e9f, xmax = -1e9f;
  for (const auto& it : vk::items())
    for (const auto& sg : it.segs) {
      xmin = std::min({xmin, sg.x0, sg.x1});
      xmax = std::max({xmax, sg.x0, sg.x1});
    }
  EXPECT_NEAR(xmin, 0, 1e-3) << "drawn where the part lies, not placed";
  EXPECT_NEAR(xmax, 40, 1e-3);
  EXPECT_EQ(ord_shown_part(), 1) << "kept for the module's redraw";
  EXPECT_EQ(draw_ord_part(7), -1);
  EXPECT_EQ(ord_shown_part(), -1) << "a failed draw shows nothing";
  ASSERT_EQ(draw_ord_part(2), 0);
  order_free();
  EXPECT_EQ(ord_shown_part(), -1) << "forgotten with its order";
  vk::reset();
  EXPECT_EQ(draw_ord_part(0), -1);
  EXPECT_TRUE(vk::items().empty());
}

}  // namespace
