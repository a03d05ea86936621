// The two-pick task driven through the shell's input road: two-point cuts
// with leads drawn by hand, taking them back; undo of separate paths and
// macros.
#include <cmath>

#include "basekit.h"
#include "corekit.h"
#include "cut_fixture.h"
#include "order.h"
#include "pathmod_dispatch.h"
#include "pieces.h"
#include "testsupport.h"
#include "viewkit.h"

using namespace cuttest2;
using nesttest::ctl;
using nesttest::rec;

namespace {

std::vector<uint64_t> list_records() {
  std::vector<uint64_t> v;
  for (int i = 0; i < cut_inq_npct(); ++i) v.push_back(cut_xyct(i));
  return v;
}

class TwoPick : public CutTest {
 protected:
  void SetUp() override {
    CutTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(enter_framed_cut_module());
    cut_set_click_mode(100);
    set_end_cut_dro(1);
    SetCornerCutParam(0, 0, 0);
    add_part(nesttest::plate_part());
    place(1, 0, 0);
    cut_set_continuation_gap(0);
  }
  void TearDown() override {
    cut_two_pick_end();
    krn_leave_app(APP_START);
    CutTest::TearDown();
  }
  static void click(float x, float y) {
    ASSERT_EQ(krn_input_button(1, 1, x, y), 1);
    krn_input_button(0, 1, x, y);
  }
  static void leads(const CUTSETDSC& d) {
    ord_setExtern(&d);
    ord_setIntern(&d);
    ord_setExtra(&d);  // the module entered with the Extra switch on
  }
};

TEST_F(TwoPick, LeadsDrawnByHandRoundTrip) {
  struct Case {
    const char* name;
    CUTSETDSC d;
    bool hand_in, hand_out;
    RealPoint start;  // a corner lead-in starts at the picked element's vertex
  } cases[] = {
      {"configured leads", dsc(2, {5}, 1, {0}), false, false, {20, 0}},
      {"lead-in 7 and lead-out 13 drawn", dsc(7, {6}, 13, {5, 2}), true, true, {20, 0}},
      {"corner lead-in 8 drawn", dsc(8, {4}, 1, {0}), true, false, {0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    leads(c.d);
    cut_set_Inout_mode(2);
    ASSERT_EQ(cut_get_Inout_mode(), 2);
    const auto before = list_records();
    const int kut = ord_inq_kutnum(0);
    cut_two_pick_start();
    click(20, 0.5f);  // start on the lower edge
    if (c.hand_in) {
      EXPECT_EQ(cut_inq_npct(), int(before.size())) << "the lead-in waits for its end";
      click(20, -20);
    }
    const int after_in = cut_inq_npct();
    EXPECT_GT(after_in, int(before.size()));
    click(99.5f, 25);  // end on the right edge
    if (c.hand_out) click(120, 25);
    const auto cuts = read_cuts(int(before.size()));
    ASSERT_EQ(cuts.size(), 1u);
    const ReadCut& cut = cuts[0];
    EXPECT_TRUE(near(cut.path.front(), c.start, 1e-2));
    EXPECT_TRUE(near(cut.path.back(), {100, 25}, 1e-2));
    EXPECT_TRUE(near(cut.in_pts.back(), cut.path.front(), 1e-3));
    if (c.hand_in && c.d.kin == 7) EXPECT_TRUE(near(cut.in_pts.front(), {20, -6}, 1e-2)) << "towards the pick";
    if (c.hand_in && c.d.kin == 8) EXPECT_TRUE(near(cut.in_pts.front(), {20, -20}, 1e-2)) << "at the pick";
    if (c.hand_out) {
      const RealPoint a = cut.out_pts[1];
      EXPECT_NEAR(std::hypot(a.x - 100, a.y - 25), 5, 1e-3) << "square out of the contour";
    }
    EXPECT_EQ(ord_inq_kutnum(0), kut + 1);
    const double* data = nullptr;
    EXPECT_EQ(cut_two_pick_data(&data), 0) << "the processor dropped the picks";
    // Taken back: the list record for record as before.
    EXPECT_EQ(cut_undo_last(), 1);
    EXPECT_EQ(list_records(), before);
    EXPECT_EQ(ord_inq_kutnum(0), kut);
  }
}

TEST_F(TwoPick, SecondPickOnAnotherContourIsRefusedAndUndoTakesTheFirstBack) {
  leads(dsc(2, {5}, 1, {0}));
  cut_set_Inout_mode(2);
  const auto before = list_records();
  cut_two_pick_start();
  click(20, 0.5f);
  const int after_in = cut_inq_npct();
  ASSERT_GT(after_in, int(before.size()));
  click(20, 9.5f);  // the square hole of the same part
  EXPECT_EQ(cut_inq_npct(), after_in);
  // The module's undo in the first stage takes the lead-in back.
  EXPECT_EQ(cut_undo_last(), 1);
  EXPECT_EQ(list_records(), before);
  // The picks start again: a whole piece now.
  click(20, 0.5f);
  click(99.5f, 25);
  EXPECT_EQ(read_cuts(int(before.size())).size(), 1u);
}

TEST_F(TwoPick, EndingTheTaskLeavesNoOpenLeadIn) {
  leads(dsc(2, {5}, 1, {0}));
  cut_set_Inout_mode(2);
  const auto before = list_records();
  cut_two_pick_start();
  click(20, 0.5f);
  ASSERT_GT(cut_inq_npct(), int(before.size()));
  cut_two_pick_end();
  EXPECT_EQ(list_records(), before);
  // A material switch meanwhile also takes the pending lead-in back first.
  cut_two_pick_start();
  click(20, 0.5f);
  cut_change_mat();
  EXPECT_EQ(cut_inq_npct(), int(before.size()) + 1);
  EXPECT_EQ(cut_yct(int(before.size())), float(cut_get_Inmat_mode() ? CC_MAT_IN : CC_MAT_ABOVE));
}

TEST_F(TwoPick, UndoOfSeparatePathAndMacroPutsTheStateBack) {
  // A separate path and a macro block of the part, each undone back to the
  // list before it, record for record, with the cut numbers and the drawing
  // marked for redrawing.
  const auto before = list_records();
  const int kut = ord_inq_kutnum(0);
  const int erased = cut_drocut_erasures();
  struct Case {
    const char* name;
    void (*write)();
  } cases[] = {
      {"separate path",
       [] {
         ctl(CC_PATH);
         rec(5, 5), rec(50, 5);
         ctl(CC_PATH_END);
       }},
      {"macro with a part",
       [] {
         ctl(CC_MACRO);
         rec(3, 1);
         rec(1, 0);
         rec(40, 20);
         for (int k = 0; k < 10; ++k) rec(0, 0);
         ctl(CC_MACRO_END);
         ord_set_kutnum(0, ord_inq_kutnum(0) + 1);
       }},
  };
  int k = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int h = cut_inq_npct();
    c.write();
    float x = 0, y = 0;
    cut_undone(h, &x, &y);
    EXPECT_EQ(list_records(), before);
    EXPECT_EQ(ord_inq_kutnum(0), kut);
    EXPECT_EQ(cut_drocut_erasures(), erased + ++k);
    float bx = 0, by = 0;
    cut_before_p(0, h, &bx, &by);
    EXPECT_EQ(x, bx);
    EXPECT_EQ(y, by);
  }
}

}  // namespace

namespace {

TEST_F(TwoPick, PickHandedBackStartsTheModesTask) {
  leads(dsc(2, {5}, 1, {0}));
  // Two-point: the handed-back pick is the first pick.
  cut_set_Inout_mode(2);
  const int from = cut_inq_npct();
  EXPECT_EQ(cut_mode_task_pick(2, 20, 0.5f), 1);
  click(99.5f, 25);
  ASSERT_EQ(read_cuts(from).size(), 1u);
  cut_two_pick_end();
  // Duplicate: with a section defined the pick copies it onto the placement.
  place(1, 200, 0);
  cut_set_Inout_mode(1);
  cut_undone(8, nullptr, nullptr);
  click(50, 0.5f);
  const int end = cut_inq_npct();
  cuttest2::take_first_cut_as_section();
  cut_set_Inout_mode(4);
  act_cancel_task();
  EXPECT_EQ(cut_mode_task_pick(4, 250, 0.5f), 1);
  EXPECT_EQ(cut_inq_npct() - end, cut_get_Locd2() + 1 - cut_get_Locd1());
  EXPECT_EQ(ord_inq_kutnum(1), 1);
  EXPECT_EQ(cut_mode_task_pick(3, 250, 0.5f), 0) << "not a mode with a task";
}

}  // namespace
