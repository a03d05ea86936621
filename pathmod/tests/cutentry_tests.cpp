// The cutting module's entry points under their callers' names: the macro
// search at a point, the cut state of a section taken back, and the lead
// test of a lead mapped onto a duplicate part.
#include <vector>

#include "autocut.h"
#include "autocut_run.h"
#include "cut_fixture.h"
#include "runmarks.h"
#include "cutentry.h"
#include "ncpost.h"
#include "pathmod_edit.h"
#include "viewkit.h"

using namespace cuttest2;

namespace {

class CutEntry : public CutTest {
 protected:
  void SetUp() override {
    CutTest::SetUp();
    cg_inq_screen(&cx_, &cy_);
    cg_inq_window(&wx_, &wy_, &ww_, &wh_);
    cg_resize(1000, 1000);
    cg_set_window(0, 0, 1000, 1000);  // a pixel is a millimetre
    cut_listxy(40, 60);
  }
  void TearDown() override {
    pathmod::set_duplic_lead_test(nullptr);
    cg_resize(cx_, cy_);
    cg_set_window(wx_, wy_, ww_, wh_);
    CutTest::TearDown();
  }
  int cx_ = 0, cy_ = 0;
  float wx_ = 0, wy_ = 0, ww_ = 0, wh_ = 0;
};

TEST_F(CutEntry, MacroFoundWithinTenPixels) {
  add_part(nesttest::plate_part());
  place(1, 0, 0);
  const int start = cut_inq_npct();
  macro_exe(5, 1, 0, 500, 400);  // on placement 1: the search answers the placement
  struct Case {
    float x, y;
    bool found;
  } cases[] = {{500, 400, true}, {506, 400, true}, {500, 391, true}, {515, 400, false}, {100, 100, false}};
  for (const Case& c : cases) {
    float x = c.x, y = c.y;
    int record = -1, macro = -1, value = -1;
    const int r = cut_lookma(&x, &y, &record, &macro, &value);
    EXPECT_EQ(r, macro) << c.x << "," << c.y;
    if (c.found) {
      EXPECT_EQ(macro, 1) << c.x << "," << c.y;
      EXPECT_EQ(record, start + 1);
      EXPECT_EQ(x, 500);
      EXPECT_EQ(y, 400);
    } else {
      EXPECT_EQ(macro, 0) << c.x << "," << c.y;
      EXPECT_EQ(x, c.x) << "the point is left as it was";
    }
  }
}

TEST_F(CutEntry, SectionCutStateTakenBackAndItsDrawingErased) {
  add_part(nesttest::plate_part());
  place(1, 0, 0);
  place(1, 0, 300);
  ord_set_kutnum(0, 1);
  ord_set_kutnum(1, 1);
  const int lead = cut_inq_npct();
  cut_listxy(CUT23, CC_LEAD_IN);
  cut_listxy(10, -10);
  const int section = cut_inq_npct();
  cut_listxy(CUT23, CC_CONTOUR);
  cut_listxy(1, 0);
  cut_listxy(10, 0);
  const int erased = cut_drocut_erasures();
  cut_unku(lead, section);
  EXPECT_EQ(ord_inq_kutnum(0), 0);
  EXPECT_EQ(ord_inq_kutnum(1), 1) << "only the section's part";
  EXPECT_EQ(cut_drocut_erasures(), erased + 1);
}

std::vector<RealPoint> g_seen;
int g_seen_part = -2;
int g_refuse = 0;
int seeing_test(const RealPoint* pts, int n, int part, int) {
  g_seen.assign(pts, pts + n);
  g_seen_part = part;
  return g_refuse;
}

TEST_F(CutEntry, DuplicateLeadMappedReversedAndTested) {
  cut_listxy(CUT23, CC_LEAD_IN);
  const int start = cut_inq_npct();
  cut_listxy(10, 0);
  cut_listxy(20, 0);
  cut_listxy(20, 5);
  cut_listxy(CUT23, CC_CONTOUR);
  // No test installed: nothing to refuse.
  EXPECT_EQ(if_duplic_auto(1, start, 2, 0, 0, 0, 1, 0, 100, 50, 0, 1, 0, 0), 1);
  pathmod::set_duplic_lead_test(seeing_test);
  g_refuse = 0;
  EXPECT_EQ(if_duplic_auto(1, start, 2, 0, 0, 0, 1, 0, 100, 50, 0, 1, 0, 0), 1);
  ASSERT_EQ(g_seen.size(), 3u);
  EXPECT_EQ(g_seen_part, 1);
  // Moved by (100, 50) and reversed: the lead-in begins at its contour.
  EXPECT_FLOAT_EQ(g_seen[0].x, 120);
  EXPECT_FLOAT_EQ(g_seen[0].y, 55);
  EXPECT_FLOAT_EQ(g_seen[2].x, 110);
  EXPECT_FLOAT_EQ(g_seen[2].y, 50);
  g_refuse = 1;
  pathmod::clear_run_marks();
  EXPECT_EQ(if_duplic_auto(1, start, 2, 0, 0, 0, 1, 0, 100, 50, 0, 1, 0, 0), -1);
  // The refused lead is drawn where the copy would put it, wide, in colour 10.
  int marks = 0;
  for (const vk::Item& it : vk::items()) {
    if (it.overlay != pathmod::kRunMarkOverlay) continue;
    ++marks;
    EXPECT_EQ(it.color, 10);
    EXPECT_FLOAT_EQ(it.width, 3);
    ASSERT_FALSE(it.segs.empty());
    EXPECT_FLOAT_EQ(it.segs[0].x0, 120);
    EXPECT_FLOAT_EQ(it.segs[0].y0, 55);
  }
  EXPECT_EQ(marks, 1);
  EXPECT_EQ(pathmod::run_mark_count(), 1);
  pathmod::clear_run_marks();
  // A lead-out keeps its order.
  g_refuse = 0;
  EXPECT_EQ(if_duplic_auto(0, start, 3, 0, 0, 0, 1, 0, 100, 50, 0, 1, 0, 0), 1);
  EXPECT_FLOAT_EQ(g_seen[0].x, 110);
  EXPECT_EQ(g_seen_part, 2);
}


TEST_F(CutEntry, StopMarkAndMacroSymbolDrawnWhereTheyGo) {
  auto count = [](vk::Kind kind, float x, float y) {
    int n = 0;
    for (const vk::Item& it : vk::items()) {
      if (it.kind != kind) continue;
      if (kind == vk::Kind::Point && it.x == x && it.y == y) ++n;
      if (kind == vk::Kind::Path && !it.segs.empty() && it.segs[0].arc && it.segs[0].cx == x && it.segs[0].cy == y) ++n;
    }
    return n;
  };
  const int marks = count(vk::Kind::Point, 40, 60);
  vxtest::host().keyins = {u"wait"};
  cut_stop_install(1);
  EXPECT_EQ(count(vk::Kind::Point, 40, 60), marks + 1) << "the stop mark at the list's last point";
  vxtest::host().keyins = {u"wait"};
  cut_stop_install(0);
  EXPECT_EQ(count(vk::Kind::Point, 40, 60), marks + 1) << "no mark asked for";
  vxtest::host().keyins.clear();
  // A macro with three heads, one below the master, 300 apart.
  const float ys[] = {100, 400, 700, 1000};
  int before[4];
  for (int k = 0; k < 4; ++k) before[k] = count(vk::Kind::Path, 500, ys[k]);
  cut_display_macro(500, 400, 3, 3, 1, 300, 0, 0, 2108);
  for (int k = 0; k < 4; ++k) EXPECT_EQ(count(vk::Kind::Path, 500, ys[k]), before[k] + (k < 3 ? 1 : 0)) << ys[k];
  // A macro written away from parts shows its symbol at its position.
  const int at = count(vk::Kind::Path, 800, 200);
  macro_exe(2, 0, 0, 800, 200);
  EXPECT_EQ(count(vk::Kind::Path, 800, 200), at + 1);
}

}  // namespace
