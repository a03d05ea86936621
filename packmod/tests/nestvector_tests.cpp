// The driven part's vector and hit, its turns by a given angle, the run and
// pave values, and the module's small services (display moves, the end of a
// command or pick, the active sub-function, the last click, double clicks,
// the undo of a pick), driven as the screen drives them.
#include <cmath>
#include <vector>

#include "corekit.h"
#include "nest_drive.h"
#include "nest_module_fixture.h"
#include "nest_test_util.h"
#include "nestmod.h"
#include "order.h"
#include "viewkit.h"

namespace {

constexpr float kPi = 3.14159265f;

class Answers : public bk::UiHost {
 public:
  std::vector<std::u16string> keyins;
  void message(int, std::u16string_view) override {}
  int question(std::u16string_view, int, int def) override { return def; }
  bool keyin(std::u16string_view, std::u16string& value) override {
    if (keyins.empty()) return false;
    value = keyins.front();
    keyins.erase(keyins.begin());
    return true;
  }
};

class NestVectorTest : public nesttest::NestModuleOrderTest {
 protected:
  void SetUp() override {
    NestOrderTest::SetUp();
    write_two_part_order(u"NESTVEC");
    nesttest::enter_nest_module();
    nestmod::clear_message();
    bk::set_ui_host(&host);
  }
  void TearDown() override {
    if (act_get_cur_action_state() >= 0) act_cancel_task();
    bk::set_ui_host(nullptr);
    set_run_length(0);
    set_run_gap(0);
    krn_leave_app(APP_START);
    NestOrderTest::TearDown();
  }
  static int command(int id, float x, float y) {
    krn_set_current_context_cursor_loc(x, y);
    int c = id, menu = -1;
    return GuiDllOnCommand(&c, &menu);
  }
  // A copy of B picked from its cell and held by its middle at (x, y).
  void pick_b(float x, float y) {
    GuiDllOnRefresh();
    for (const nestmod::WaitingCell& c : nestmod::waiting_cells())
      if (c.part == ub) {
        krn_input_button(1, 1, (c.x0 + c.x1) / 2, (c.y0 + c.y1) / 2);
        krn_input_button(0, 1, (c.x0 + c.x1) / 2, (c.y0 + c.y1) / 2);
      }
    ASSERT_EQ(ord_inq_ndrive(), ord_inq_nparts());
    krn_input_move(x, y);
  }
  static std::vector<vk::Item> overlay(int o) {
    std::vector<vk::Item> r;
    for (const vk::Item& it : vk::items())
      if (it.overlay == o) r.push_back(it);
    return r;
  }
  Answers host;
};

TEST_F(NestVectorTest, TheVectorFollowsTheCursorSnappedAndTheHitRunsAlongIt) {
  pick_b(400, 150);
  const int d = ord_inq_ndrive();
  ASSERT_EQ(command(nestmod::kCmdVector, 100, 152), 1);
  EXPECT_EQ(nestmod::view().mode, nestmod::Mode::Aim);
  EXPECT_EQ(n_get_kurmod(), 28);
  std::vector<vk::Item> rubber = overlay(13);
  ASSERT_EQ(rubber.size(), 1u) << "a rubber line from the part to the cursor";
  EXPECT_FLOAT_EQ(rubber[0].segs[0].x0, 400);
  EXPECT_FLOAT_EQ(rubber[0].segs[0].y0, 150);
  EXPECT_FLOAT_EQ(rubber[0].segs[0].y1, 150) << "2 in 300 is within 5 degrees of horizontal";
  krn_input_move(100, 180);
  rubber = overlay(13);
  ASSERT_EQ(rubber.size(), 1u);
  EXPECT_FLOAT_EQ(rubber[0].segs[0].y1, 180) << "30 in 300 is beyond 5 degrees";
  EXPECT_NEAR(ord_xin(d - 1), 375, 1e-3) << "the part waits while the vector aims";
  // Snapping around the held point (400, 150).
  struct Case {
    float x, y, want_x, want_y;
  };
  const Case cases[] = {{100, 176.2f, 100, 150},   // 4.99 degrees: horizontal
                        {100, 182, 100, 182},      // 6.09 degrees: as it is
                        {410, -150, 400, -150},    // 88 degrees: vertical
                        {400.00005f, 300, 400.00005f, 300}};  // on the vertical already
  for (const Case& c : cases) {
    float x = c.x, y = c.y;
    nestmod::NestSnapVector(&x, &y);
    EXPECT_FLOAT_EQ(x, c.want_x) << c.x << "," << c.y;
    EXPECT_FLOAT_EQ(y, c.want_y) << c.x << "," << c.y;
  }
  // The left button hits: the run goes along the snapped vector to A (right
  // edge 200, part distance 2) and the run values serve that one hit.
  set_run_gap(0);
  set_run_length(0);
  krn_input_move(100, 151);
  krn_input_button(1, 1, 100, 151);
  EXPECT_NEAR(ord_xin(d - 1), 202, 0.01);
  EXPECT_NEAR(ord_yin(d - 1), 125, 0.01) << "no drift along the snapped vector";
  EXPECT_EQ(ord_inq_kont(), 1);
  EXPECT_EQ(nestmod::view().mode, nestmod::Mode::Contact);
  EXPECT_TRUE(overlay(13).empty()) << "the rubber line goes with the hit";
  // A vector asked with the cursor on the held point sets the part down.
  ASSERT_EQ(command(nestmod::kCmdVector, 227, 150), 1);
  EXPECT_EQ(ord_inq_ndrive(), 0);
  EXPECT_EQ(ord_inq_kont(), 0);
}

TEST_F(NestVectorTest, UndoDropsTheVectorAndAHitInsideThePartDoesNothing) {
  pick_b(400, 150);
  const int d = ord_inq_ndrive();
  command(nestmod::kCmdVector, 100, 150);
  ASSERT_EQ(command(nestmod::kCmdHitUndo, 100, 150), 1);
  EXPECT_EQ(nestmod::view().mode, nestmod::Mode::Contact);
  EXPECT_TRUE(overlay(13).empty());
  EXPECT_NEAR(ord_xin(d - 1), 375, 1e-3);
  krn_set_current_context_cursor_loc(405, 155);  // inside the driven part
  EXPECT_EQ(nestmod::NestHitCommand(nestmod::kCmdHit), 0);
  EXPECT_NEAR(ord_xin(d - 1), 375, 1e-3);
  EXPECT_EQ(ord_inq_ndrive(), d) << "still driven";
  // 'h' twice: the vector, then the hit.
  krn_input_key(400, 150, 'h');
  EXPECT_EQ(nestmod::view().mode, nestmod::Mode::Aim);
  krn_input_key(100, 150, 'h');
  EXPECT_NEAR(ord_xin(d - 1), 202, 0.01);
}

TEST_F(NestVectorTest, GivenAnglesAndTheStoredTurn) {
  EXPECT_EQ(nestmod::NestAngleCommand(nestmod::kCmdAngleCcw), 0) << "no part driven";
  pick_b(400, 150);
  const int d = ord_inq_ndrive();
  EXPECT_EQ(nestmod::NestAngleCommand(9000), 0) << "not an angle command";
  ASSERT_EQ(nestmod::NestAngleCommand(nestmod::kCmdAngle180), 1);
  EXPECT_FLOAT_EQ(ord_get_angin(d - 1), -kPi) << "a half turn is kept as -pi";
  host.keyins = {u"-45"};
  ASSERT_EQ(nestmod::NestAngleCommand(nestmod::kCmdEnterAngle), 1);
  EXPECT_NEAR(ord_get_angin(d - 1), 0.75f * kPi, 1e-5);
  // Grain code 2 with a tolerance of 5 degrees: quarter turns are refused,
  // half turns allowed.
  ord_set_angin(d - 1, 0);
  ord_set_igrain(2);
  ord_set_agrain(5);
  nestmod::clear_message();
  EXPECT_EQ(nestmod::NestAngleCommand(nestmod::kCmdAngleCw), 0);
  EXPECT_EQ(nestmod::last_message(), 2400);
  EXPECT_FLOAT_EQ(ord_get_angin(d - 1), 0);
  EXPECT_EQ(nestmod::NestAngleCommand(nestmod::kCmdAngle180), 1);
  EXPECT_NEAR(std::fabs(ord_get_angin(d - 1)), kPi, 1e-5);
  ord_set_igrain(0);
  // The stored turn lies in [-pi, pi).
  for (auto [a, want] : {std::pair{1.5f * kPi, -0.5f * kPi}, {kPi, -kPi}, {-3.5f * kPi, 0.5f * kPi}}) {
    ord_set_angin(d - 1, a);
    ASSERT_EQ(nestmod::NestStoreTurn(), 1);
    EXPECT_NEAR(ord_get_angin(d - 1), want, 1e-5) << a;
  }
}

TEST_F(NestVectorTest, RunValuesPaveSpacingsAndDisplayMoves) {
  host.keyins = {u"12"};
  EXPECT_EQ(nestmod::NestRunValueCommand(nestmod::kCmdRunLength), 1);
  EXPECT_FLOAT_EQ(get_run_length(), 12);
  EXPECT_EQ(nestmod::NestRunValueCommand(nestmod::kCmdRunGap), 0) << "cancelled";
  EXPECT_FLOAT_EQ(get_run_gap(), 0);
  host.keyins = {u"4"};
  EXPECT_EQ(nestmod::NestRunValueCommand(nestmod::kCmdVerticalSpace), 0) << "no pave shown";
  pick_b(400, 150);
  const int d = ord_inq_ndrive();
  set_disp_changed(0);
  nestmod::NestCentreDisplay(500, 300);
  EXPECT_FLOAT_EQ(ord_xin(d - 1), 500);
  EXPECT_EQ(get_disp_changed(), 0) << "centred, not drawn";
  nestmod::NestMoveDisplay(510, 310);
  EXPECT_FLOAT_EQ(ord_yin(d - 1), 310);
  EXPECT_EQ(get_disp_changed(), 1);
  // A double click changes nothing of the drive.
  krn_input_button(2, 1, 600, 200);
  EXPECT_EQ(ord_inq_ndrive(), d);
  EXPECT_FLOAT_EQ(ord_xin(d - 1), 510);
}

TEST_F(NestVectorTest, SubfunctionsCommandEndsLastClickAndPickUndo) {
  int journal = 0;
  packmod::nest_state().hooks.journal_click_mode = [&](int) { ++journal; };
  setupGui(0);
  setupGuiSubfun(nestmod::kCmdGroupInBox);
  EXPECT_EQ(nestmod::NestActiveSubfunction(), 0) << "no function";
  setupGui(nestmod::kCmdPave);
  setupGuiSubfun(nestmod::kCmdGroupInBox);
  EXPECT_EQ(nestmod::NestActiveSubfunction(), 0) << "the pave";
  setupGui(nestmod::kCmdGroupBar);
  setupGuiSubfun(nestmod::kCmdGroupInBox);
  EXPECT_EQ(nestmod::NestActiveSubfunction(), nestmod::kCmdGroupInBox);
  EXPECT_EQ(journal, 1);
  set_ovl(12);
  cg_line(0, 0, 10, 10);
  set_ovl(0);
  nestmod::NestEndSubfunction();
  EXPECT_EQ(gui_get_current_subfun_id(), 0);
  EXPECT_TRUE(overlay(12).empty());
  nestmod::NestEndCommand();
  EXPECT_EQ(gui_get_current_fun_id(), 0);
  krn_input_button(1, 2, 321, 77);
  float x = 0, y = 0;
  nestmod::NestGetLastClick(&x, &y);
  EXPECT_FLOAT_EQ(x, 321);
  EXPECT_FLOAT_EQ(y, 77);
  EXPECT_NE(nestmod::NestGetHeadCopyList(), nullptr);
  // A polygon started from its key runs under the Group function; Undo
  // takes its last point back.
  krn_input_key(500, 300, 'o');
  EXPECT_EQ(gui_get_current_fun_id(), nestmod::kCmdGroupBar);
  for (auto [px, py] : {std::pair{50.f, 50.f}, {250.f, 50.f}, {250.f, 250.f}, {400.f, 400.f}})
    krn_input_button(1, 1, px, py);
  guiAction* a = act_get_action_by_index(act_get_app_task(), 0);
  float* v = nullptr;
  ASSERT_EQ(act_get_arr_real(a, &v), 8);
  command(nestmod::kCmdUndo, 0, 0);
  EXPECT_EQ(act_get_arr_real(a, &v), 6);
  packmod::nest_state().hooks.journal_click_mode = nullptr;
}

TEST_F(NestVectorTest, TheGatherChainDrawsItsRubberLineFromTheLastPick) {
  krn_input_key(500, 300, 'g');
  ASSERT_EQ(act_get_cur_action_state(), nestmod::kGatherActionKind);
  krn_input_move(199, 190);
  krn_input_button(1, 1, 199, 190);  // out of A at its upper right
  ASSERT_EQ(nestmod::gather_records()->size(), 1u);
  const nestmod::GatherRecord r = nestmod::gather_records()->front();
  krn_input_move(260, 240);
  std::vector<vk::Item> rubber = overlay(13);
  ASSERT_EQ(rubber.size(), 1u);
  EXPECT_FLOAT_EQ(rubber[0].segs[0].x0, r.ox);
  EXPECT_FLOAT_EQ(rubber[0].segs[0].y0, r.oy);
  EXPECT_FLOAT_EQ(rubber[0].segs[0].x1, 260);
  krn_input_key(0, 0, 26);  // the pick taken back: no chain, no rubber line
  EXPECT_TRUE(nestmod::gather_records()->empty());
  EXPECT_TRUE(overlay(13).empty());
  krn_input_key(0, 0, 27);
}

}  // namespace
