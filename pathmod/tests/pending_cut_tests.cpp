// Cuts that are still being built when something else touches the list (a
// material switch, a mode change), the rapid search that must not change
// the list, the Attributes pick at the list's end, and the overlap rules of
// arcs and head copies.
#include <cstring>

#include "basekit.h"
#include "corekit.h"
#include "cut_fixture.h"
#include "order.h"
#include "pathmod_dispatch.h"
#include "pathmod_ui.h"
#include "testsupport.h"
#include "viewkit.h"

using namespace cuttest2;

namespace {


class PendingCut : public CutTest {
 protected:
  void SetUp() override {
    CutTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(two_parts_in_cut_module());
  }
  void TearDown() override {
    krn_leave_app(APP_START);
    CutTest::TearDown();
  }
  static void leads(int kin, int kout) {
    set_leads(dsc(kin, {5}, kout, {kout == 1 ? 0.f : 4.f}));
  }
  static void click(float x, float y) {
    krn_input_button(1, 1, x, y);
    krn_input_button(0, 1, x, y);
  }
  // The list's records as (x, y) pairs.
  static std::vector<std::pair<float, float>> records() {
    std::vector<std::pair<float, float>> v;
    for (int i = 0; i < cut_inq_npct(); ++i) v.push_back({cut_xct(i), cut_yct(i)});
    return v;
  }
};

TEST_F(PendingCut, MaterialSwitchTakesBackAContourStillBeingBuilt) {
  leads(2, 7);
  cut_set_Inout_mode(1);
  cut_set_click_mode(100);
  const int from = cut_inq_npct();
  click(50, 1);
  ASSERT_EQ(cut_indicate_stage(cut_indicate_action()), 4) << "lead-in and section written, lead-out to come";
  params_init_actions(9151);  // In Material from the toolbar
  EXPECT_EQ(cut_indicate_stage(cut_indicate_action()), 1) << "the task starts again";
  EXPECT_EQ(cut_inq_npct(), from + 1) << "only the material record";
  EXPECT_EQ(cut_yct(from), float(CC_MAT_IN));
  EXPECT_EQ(ord_inq_kutnum(0), 0);
  // The contour can be cut whole again.
  click(50, 1);
  click(20, -30);
  const auto cuts = read_cuts(from + 1);
  ASSERT_EQ(cuts.size(), 1u);
  EXPECT_EQ(ord_inq_kutnum(0), 1);
}

TEST_F(PendingCut, ControlledStartGoesWithASwitchAModeChangeOrTheExit) {
  leads(2, 1);
  cut_set_Inout_mode(6);
  ASSERT_EQ(cut_get_Inout_mode(), 6);
  int rec = 0, part = 0, kind = 0;
  for (int way = 0; way < 2; ++way) {
    const auto before = records();
    ASSERT_EQ(cut_pick_contour(99, 1, &rec, &part, &kind), 1);
    ASSERT_EQ(cut_controlled_active(), 1);
    ASSERT_GT(cut_inq_npct(), int(before.size())) << "its lead-in";
    if (way == 0) {
      params_init_actions(9151);
      EXPECT_EQ(cut_inq_npct(), int(before.size()) + 1) << "the lead-in went, the material record came";
      params_init_actions(9152);  // back: the trailing record is replaced
    } else {
      cut_set_Inout_mode(1);
      EXPECT_EQ(records(), before);
      cut_set_Inout_mode(6);
    }
    EXPECT_EQ(cut_controlled_active(), 0);
  }
  // A start that switched to In Material: the module's exit puts it back.
  ini_cutlst(100, 0, 0);
  cut_set_last(100, 0);
  ASSERT_EQ(cut_pick_contour(99, 1, &rec, &part, &kind), 1);
  EXPECT_EQ(cut_get_Inmat_mode(), 1);
  int next = 0;
  CutExit(&next);
  EXPECT_EQ(cut_get_Inmat_mode(), 0);
  EXPECT_EQ(cut_controlled_active(), 0);
}

TEST_F(PendingCut, StitchModeRefusesLeadsTheUserPointsAt) {
  leads(2, 8);  // kind 8 passes the mode test
  cut_set_Inout_mode(7);
  ASSERT_EQ(cut_get_Inout_mode(), 7);
  const int n = cut_inq_npct();
  click(50, 1);
  EXPECT_EQ(cut_indicate_stage(cut_indicate_action()), 2) << "no stage without a started cut";
  EXPECT_EQ(cut_inq_npct(), n);
  EXPECT_GE(times_shown(11178), 1);
}

TEST_F(PendingCut, RapidSearchLeavesFeedsAndTheListAsTheyAre) {
  leads(2, 1);
  cut_set_Inout_mode(1);
  click(50, 1);
  const auto first = read_cuts(8);
  ASSERT_EQ(first.size(), 1u);
  // A feed block between the two cuts.
  cut_listxy(CUT23, float(CC_FEED));
  for (int k = 0; k < 5; ++k) cut_listxy(float(2 * k + 1), float(2 * k + 2));
  cut_listxy(CUT23, float(CC_FEED_END));
  const int mid = cut_inq_npct();
  click(200, 1);
  const auto second = read_cuts(mid);
  ASSERT_EQ(second.size(), 1u);
  const auto before = records();
  const RealPoint a = first[0].out_pts.back(), b = second[0].in_pts.front();
  float ax = 0, ay = 0, bx = 0, by = 0;
  EXPECT_GE(cut_find_rapid((a.x + b.x) / 2, (a.y + b.y) / 2, 1, &ax, &ay, &bx, &by), 0)
      << "the move passes the feed block";
  EXPECT_TRUE(near({ax, ay}, a));
  EXPECT_TRUE(near({bx, by}, b));
  // The feed values are no places: no move to or from them.
  EXPECT_LT(cut_find_rapid(2, 3, 1, nullptr, nullptr, nullptr, nullptr), 0);
  EXPECT_EQ(records(), before) << "a search changes nothing";
}

TEST_F(PendingCut, AttributesReadNothingPastTheListsEnd) {
  leads(2, 1);
  cut_set_Inout_mode(1);
  click(50, 1);
  int part = 0, contour = 0, record = 0;
  EXPECT_EQ(cut_attributes_at(50, 1, &part, &contour, &record), 1);
  EXPECT_EQ(part, 1);
  EXPECT_EQ(contour, 0);
  EXPECT_GT(record, 0);
  EXPECT_LT(record, cut_inq_npct());
  // An item section cut short by the list's end: its point six records on
  // does not exist.
  cut_listxy(CUT23, float(CC_ITEM));
  cut_listxy(1, 0);
  for (int k = 0; k < 3; ++k) cut_listxy(0, 0);
  cut_listxy(300, 150);
  const int before = times_shown(99621);
  EXPECT_EQ(cut_attributes_at(300, 150, &part, &contour, &record), 0);
  EXPECT_EQ(times_shown(99621), before + 1);
}

TEST_F(PendingCut, OverlapRulesOfArcsAndHeadCopies) {
  // An arc already cut: a half circle of radius 10 about (300, 100) from
  // (310, 100) counter-clockwise to (290, 100), in a section of its own.
  cut_listxy(CUT23, float(CC_CONTOUR));
  cut_listxy(1, 0);
  cut_listxy(1, 2);
  cut_listxy(310, 100);
  cut_listxy(1e25f, 0);
  cut_listxy(10, 1);
  cut_listxy(300, 100);
  cut_listxy(290, 100);
  cut_listxy(CUT23, float(CC_LEAD_OUT));
  cut_listxy(1, 1);
  cut_listxy(0, 0);
  cut_listxy(290, 100);
  cut_listxy(CUT23, float(CC_LEAD_OUT_END));
  struct Row {
    const char* name;
    RealPoint s, e;
    int dir;
    int want;
  } rows[] = {
      {"the same arc", {310, 100}, {290, 100}, 1, 1},
      {"reversed", {290, 100}, {310, 100}, -1, 1},
      {"a part of it", {310, 100}, {300, 110}, 1, 1},
      {"the other half of the circle", {290, 100}, {310, 100}, 1, 0},
      {"ending where it starts", {300, 90}, {310, 100}, 1, 0},
  };
  for (const Row& r : rows)
    EXPECT_EQ(cut_overlaps_cut_arc(r.s.x, r.s.y, r.e.x, r.e.y, 300, 100, 10, r.dir, 0.01f), r.want) << r.name;
  // A straight piece cut by a second head 50 up: its copy is an obstacle too.
  cut_chghed(2, 0, 50, 1);
  cut_listxy(CUT23, float(CC_CONTOUR));
  cut_listxy(1, 0);
  cut_listxy(0, 0);
  cut_listxy(1, 2);
  cut_listxy(300, 10);
  cut_listxy(350, 10);
  cut_listxy(CUT23, float(CC_LEAD_OUT));
  cut_listxy(1, 1);
  cut_listxy(0, 0);
  cut_listxy(350, 10);
  cut_listxy(CUT23, float(CC_LEAD_OUT_END));
  EXPECT_EQ(cut_overlaps_cut(310, 10, 340, 10, 0.01f), 1) << "the master's";
  EXPECT_EQ(cut_overlaps_cut(310, 60, 340, 60, 0.01f), 1) << "the copy's";
  EXPECT_EQ(cut_overlaps_cut(310, 35, 340, 35, 0.01f), 0);
}

}  // namespace

namespace {

class StoredPath : public PendingCut {
 protected:
  void SetUp() override {
    CutTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(cuttest2::enter_cut_module());
    set_end_cut_dro(1);
    add_part(cuttest2::plate_part_with_stored_path());
    place(1, 0, 0);
    leads(2, 1);
    cut_set_Inout_mode(1);
  }
};

TEST_F(StoredPath, APickAtAnEndCutsThePathFromThere) {
  const int from = cut_inq_npct();
  click(89, 40);
  cutl::Reader r;
  std::vector<cutl::Element> items;
  for (const auto& e : r.elements())
    if (e.begin >= from && e.code == CC_ITEM) items.push_back(e);
  ASSERT_EQ(items.size(), 1u);
  ASSERT_EQ(items[0].path_end - items[0].path_begin, 2);
  EXPECT_TRUE(near(r.at(items[0].path_begin), {90, 40})) << "from the end picked";
  EXPECT_TRUE(near(r.at(items[0].path_begin + 1), {10, 40}));
  EXPECT_TRUE(items[0].complete);
  EXPECT_EQ(ord_inq_kutnum(0), 1);
  // Picked again: cut already.
  const int n = cut_inq_npct();
  click(11, 40);
  EXPECT_EQ(cut_inq_npct(), n);
  EXPECT_GE(times_shown(11151), 1);
}

}  // namespace
