// The cutting module's state, entry and exit, keys and restart.
#include "corekit.h"
#include "cut_fixture.h"
#include "outlines.h"
#include "prefkit.h"
#include "viewkit.h"

using namespace cuttest2;

namespace {

// Drives the cutting module through its global functions and checks what they leave in shared
// state: the current order, the cut list, the pending key and the session's current module. Most
// tests set lead descriptions or add and place a part, make a cut with n_cutand or a batch run,
// then compare the list length with the order's cut numbers, which have to agree. An untouched
// list holds eight records, so a length of 8 stands for nothing cut. Because this state is
// process-wide, several tests drain or reset it themselves.
class CutModuleTest : public CutTest {};

TEST_F(CutModuleTest, ModeAllowedWithTheLeadKinds) {
  struct Case {
    int kin, kout, mode, cls, allowed;
  } cases[] = {
      {2, 1, 7, -1, 1},  {7, 1, 7, -1, 0},  {2, 9, 5, -1, 0},  {13, 1, 6, -1, 0}, {7, 1, 4, -1, 1},
      {8, 1, 7, -1, 1},  {8, 1, 7, 1, 0},   {8, 1, 2, 1, 1},   {2, 1, 7, 1, 1},   {2, 13, 1, 1, 1},
  };
  // The lead kinds under test go to the outer setting while the other two stay at 2/1, so a
  // refusal comes from the outer pair. The class matters too: kind 8 in mode 7 passes with class
  // -1 and is refused with class 1.
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.kin << "/" << c.kout << " mode " << c.mode << " class " << c.cls);
    const CUTSETDSC d = dsc(c.kin, {5}, c.kout, {5});
    const CUTSETDSC plain = dsc(2, {5}, 1, {0});
    ord_setExtern(&d);
    ord_setIntern(&plain);
    ord_setHoles(&plain);
    EXPECT_EQ(cut_mode_allowed(c.mode, c.cls), c.allowed);
  }
}

TEST_F(CutModuleTest, RefusedCutModeKeepsTheOldOne) {
  const CUTSETDSC plain = dsc(2, {5}, 1, {0});
  ord_setExtern(&plain);
  ord_setIntern(&plain);
  ord_setHoles(&plain);
  cut_set_Inout_mode(7);
  EXPECT_EQ(cut_get_Inout_mode(), 7);
  const CUTSETDSC d = dsc(7, {5}, 1, {0});
  ord_setIntern(&d);
  // Mode 1 is accepted with the new leads, so the refused 5 has to leave 1 behind and not the 7
  // set earlier.
  cut_set_Inout_mode(1);
  cut_set_Inout_mode(5);
  EXPECT_EQ(cut_get_Inout_mode(), 1);
}

// The batch module's trial cut of a nest (app_cut_au) on an order freshly
// read from its file, the module never entered: every contour is cut, and
// the first output counts the contours that failed.
TEST_F(CutModuleTest, BatchTrialCutOfAFreshlyReadOrderCutsEveryContour) {
  const CUTSETDSC d = dsc(2, {5}, 2, {5});
  ord_setExtern(&d);
  ord_setIntern(&d);
  ord_setHoles(&d);
  add_part(nesttest::plate_part());
  for (int i = 0; i < 4; ++i) place(1, 20 + 120.f * i, 20);
  const RealPoint pl[] = {{0, 0}, {520, 0}, {520, 90}, {0, 90}, {0, 0}};
  ord_setopl_p(pl, 5);
  VexoOrder* o = getCurOrder();
  // The name is copied into a string of its own because it is needed after order_free.
  const std::u16string name = o->getNamord();
  ASSERT_EQ(o->Write((name + u".ORD").c_str(), APP_ORDER), 0);
  order_free();
  krn_set_current_order_name(name.c_str());
  // Starting at -1 lets the zeros expected below prove that the call wrote all four outputs.
  int failed = -1, bits = -1, errors = -1, flag = -1;
  EXPECT_EQ(app_cut_au(&failed, &bits, &errors, &flag), 0);
  ASSERT_TRUE(ord_is_order());
  EXPECT_EQ(failed, 0);
  EXPECT_EQ(errors, 0);
  EXPECT_EQ(bits, 0);
  EXPECT_EQ(flag, 0);
  int sections = 0;
  cutl::Reader r;
  for (const cutl::Element& e : r.elements()) sections += e.code == CC_CONTOUR;
  EXPECT_EQ(sections, 12) << "outer contour and two holes of four placements";
  for (int i = 0; i < 4; ++i) EXPECT_EQ(ord_inq_kutnum(i), 3);
}

TEST_F(CutModuleTest, ClickModeAndKeys) {
  // A key an earlier test left pending in this process is taken first.
  while (check_key_cut() != 0) {
  }
  // Values outside 100 to 108 fall back to 100 and are not clamped to the nearer end: 109 gives
  // 100, not 108.
  for (auto [in, out] : std::vector<std::pair<int, int>>{{99, 100}, {100, 100}, {108, 108}, {109, 100}, {102, 102}}) {
    cut_set_click_mode(in);
    EXPECT_EQ(get_click_mode(), out);
  }
  cut_set_click_mode(100);
  EXPECT_EQ(check_key_cut(), 0);
  reset_cut_draw();
  EXPECT_EQ(check_key_cut(), '0');
  EXPECT_EQ(check_key_cut(), 0) << "handed out once";
  CutKeyChar(0, 0, '7');
  EXPECT_EQ(check_key_cut(), '7');
  EXPECT_EQ(check_key_cut(), 0);
  // During an automatic cut a key only interrupts; afterwards the keyboard works.
  set_auto_cut_flag(1);
  CutKeyChar(0, 0, '5');
  // The '5' is replaced, not queued: what comes out is '0', the same key reset_cut_draw leaves
  // pending.
  EXPECT_EQ(check_key_cut(), '0');
  set_auto_cut_flag(0);
  CutKeyChar(0, 0, '5');
  EXPECT_EQ(check_key_cut(), '5');
  EXPECT_EQ(get_cur_mode(), 9);
}

TEST_F(CutModuleTest, StateAccessors) {
  cut_set_last(3, 4);
  float x = 0, y = 0;
  cut_get_last(&x, &y);
  EXPECT_EQ(x, 3);
  EXPECT_EQ(y, 4);
  cut_set_insert_state(1, 1, 2, 3, 4, 5, 6);
  // KUTPAR follows the first argument of the insert state: 1 gives 2, and 0 gives 1.
  EXPECT_EQ(cut_inq_KUTPAR(), 2);
  cut_set_insert_state(0, 0, 0, 0, 0, 0, 0);
  EXPECT_EQ(cut_inq_KUTPAR(), 1);
  cut_set_Locd1(4);
  cut_set_Locd2(9);
  EXPECT_EQ(cut_get_Locd1() + cut_get_Locd2(), 13);
  EXPECT_EQ(cut_set_Inmat_mode(1), 1);
  EXPECT_EQ(cut_inq_INMAT(), 1);
  cut_set_Inmat_mode(0);
}

TEST_F(CutModuleTest, RestartKeepsStartAndFeedsOnly) {
  add_part(nesttest::plate_part());
  place(1, 0, 0);
  // The start point (7, 8) lands in record 0, which is how the end of the test recognises that the
  // start survived the restart.
  ini_cutlst(7, 8, 0);
  EXPECT_EQ(cut_inq_npct(), 8);
  restart_cutt();  // eight records: nothing to do
  EXPECT_EQ(cut_inq_npct(), 8);
  const CUTSETDSC d = dsc(2, {5}, 1, {0});
  ord_setExtern(&d);
  int error = -1;
  n_cutand(50, -1, 0, 0, 0, 0, 0, 0, &error);
  ASSERT_EQ(error, 0);
  EXPECT_EQ(ord_inq_kutnum(0), 1);
  // Now that a contour follows the eight records, the restart asks first; this queued answer is
  // the yes.
  vxtest::host().answers = {1};
  restart_cutt();
  EXPECT_EQ(cut_inq_npct(), 8);
  EXPECT_EQ(cut_xct(0), 7);
  EXPECT_EQ(cut_yct(0), 8);
  EXPECT_EQ(ord_inq_kutnum(0), 0);
}

TEST_F(CutModuleTest, EnterAndLeaveKeepTheUserSetting) {
  add_part(nesttest::plate_part());
  place(1, 0, 0);
  set_UserReal(40, 0.5f);
  EXPECT_EQ(app_cut(), 0);
  EXPECT_FLOAT_EQ(get_UserReal(40), 0.5f);
  // The module works with its own 0.1 while user setting 40 still reads 0.5, so entry must not
  // write one over the other.
  EXPECT_FLOAT_EQ(cut_get_contour_tolerance(), 0.1f);
  int next = APP_NC;
  EXPECT_EQ(CutExit(&next), 0);
  EXPECT_EQ(next, -1);
  EXPECT_FLOAT_EQ(get_UserReal(40), 0.5f);
}

TEST_F(CutModuleTest, SwitchEntersTheRealModule) {
  Cut();
  ASSERT_EQ(krn_do_app_cb(APP_CUT), 1);
  ASSERT_EQ(krn_app_start(APP_CUT), 1);
  // Stops the test here, as the pointer is dereferenced below.
  ASSERT_NE(sessionMgr::GetCurrSession()->curApp(), nullptr);
  int ids[8] = {0}, count = 0;
  sessionMgr::GetCurrSession()->curApp()->getAppBars(ids, &count);
  EXPECT_EQ(count, 5);
  EXPECT_EQ(ids[0], 9);
  krn_leave_app(APP_START);
}

}  // namespace

namespace {

TEST_F(CutModuleTest, ExitEndsInsertSectionBeforeCountingAndWriting) {
  add_part(nesttest::plate_part());
  place(1, 0, 0);
  const CUTSETDSC d = dsc(2, {5}, 1, {0});
  ord_setExtern(&d);
  int error = -1;
  n_cutand(50, -1, 0, 0, 0, 0, 0, 0, &error);
  ASSERT_EQ(error, 0);
  const int n = cut_inq_npct();
  float hx = 0, hy = 0;
  // With the eight starting records taken off, n - 8 covers the whole of the one contour just cut;
  // the list must come out shorter than n.
  cut_reins(n - 8, 0, 0, 1, 0, 0, 0, 0, &hx, &hy);
  cut_set_insert_state(1, 0, 0, 0, 0, 0, 0);
  ASSERT_LT(cut_inq_npct(), n);
  // The section waiting for its place is drawn highlighted over the plate.
  cut_draw_plate();
  int highlighted = 0;
  for (const vk::Item& it : vk::items()) highlighted += it.kind == vk::Kind::Path && it.overlay == 14;
  EXPECT_GT(highlighted, 0);
  int next = APP_NC;
  // The order of steps inside the exit matters: counting before the waiting section is back in the
  // list would miss it and leave the part's cut number at 0.
  CutExit(&next);
  EXPECT_EQ(cut_inq_KUTPAR(), 1);
  EXPECT_EQ(cut_inq_npct_ins(), 0);
  // The section is back in the list and the part counts as cut.
  cutl::Reader r;
  int sections = 0;
  for (const auto& e : r.elements()) sections += e.code == CC_CONTOUR;
  EXPECT_EQ(sections, 1);
  EXPECT_EQ(ord_inq_kutnum(0), 1);
}

}  // namespace

namespace {

TEST_F(CutModuleTest, UndoTakesTheLastContourCutBack) {
  add_part(nesttest::plate_part());
  place(1, 0, 0);
  const CUTSETDSC d = dsc(2, {5}, 1, {0});
  ord_setExtern(&d);
  ord_setIntern(&d);
  int error = -1;
  n_cutand(20, 11, 0, 1, 0, 0, 0, 0, &error);
  // Length after the inner contour alone, which the first undo must restore exactly; the second
  // undo then goes down to 8.
  const int one = cut_inq_npct();
  n_cutand(50, -1, 0, 0, 0, 0, 0, 0, &error);
  ASSERT_EQ(error, 0);
  EXPECT_EQ(ord_inq_kutnum(0), 2);
  // The module is entered after both cuts, so undo has to reach cuts made before it became
  // current.
  Cut();
  ASSERT_EQ(krn_do_app_cb(APP_CUT), 1);
  AppModule* m = sessionMgr::GetCurrSession()->curApp();
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->undo(0), 1);
  EXPECT_EQ(cut_inq_npct(), one);
  EXPECT_EQ(ord_inq_kutnum(0), 1);
  EXPECT_EQ(read_cuts(8).size(), 1u);
  EXPECT_EQ(m->undo(0), 1);
  EXPECT_EQ(cut_inq_npct(), 8);
  EXPECT_EQ(ord_inq_kutnum(0), 0);
  EXPECT_EQ(m->undo(0), 0) << "nothing left to take back";
  // Leaves no current module in the session for the tests that follow.
  changeCurApp(nullptr);
}

}  // namespace
