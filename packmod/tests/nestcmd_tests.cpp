// The Nest module's drive commands sent through the command table with the
// cursor in the current context, as the menus send them.
#include <algorithm>

#include "corekit.h"
#include "nest_drive.h"
#include "oto_nest.h"
#include "nest_module_fixture.h"
#include "nest_test_util.h"
#include "nestmod.h"
#include "order.h"
#include "ordlife.h"
#include "viewkit.h"

namespace {

using nesttest::square_pts;

class NestCommandTest : public nesttest::NestModuleOrderTest {
 protected:
  void SetUp() override {
    NestOrderTest::SetUp();
    write_two_part_order(u"NEST2");
    nesttest::enter_nest_module();
  }
  void TearDown() override {
    krn_leave_app(APP_START);
    NestOrderTest::TearDown();
  }
  // Sends command id with the cursor at (x, y); answers 1 when the command
  // table handled it (refused commands are handled too).
  static int command(int id, float x, float y) {
    krn_set_current_context_cursor_loc(x, y);
    int c = id, menu = -1;
    return GuiDllOnCommand(&c, &menu);
  }
  // Picks a copy of part u from its waiting cell and holds it with its
  // middle at (x, y).
  void pick(int u, float x, float y) {
    const nestmod::WaitingCell* cell = nullptr;
    for (const nestmod::WaitingCell& c : nestmod::waiting_cells())
      if (c.part == u) cell = &c;
    ASSERT_NE(cell, nullptr);
    krn_input_button(1, 1, (cell->x0 + cell->x1) / 2, (cell->y0 + cell->y1) / 2);
    krn_input_button(0, 1, (cell->x0 + cell->x1) / 2, (cell->y0 + cell->y1) / 2);
    ASSERT_EQ(ord_inq_ndrive(), ord_inq_nparts());
    krn_input_move(x, y);
  }
  // Placed (or driven) copies plus waiting copies equal the ordered ones
  // for every part.
  static void counts_hold() {
    for (int u = 1; u <= ord_inq_npart(); ++u) {
      int placed = 0;
      for (int i = 0; i < ord_inq_nparts(); ++i)
        if (ord_inq_locin(i) == u) ++placed;
      EXPECT_EQ(placed + ord_numups(u - 1), ord_numpa(u - 1)) << "part " << u;
    }
  }
  // Box of the driven (or given) placement's outline.
  static void box(int n, float* x0, float* y0, float* x1, float* y1) {
    const packmod::DriveOutline o = packmod::placed_outline(n - 1, 0);
    *x0 = *y0 = 1e30f;
    *x1 = *y1 = -1e30f;
    for (int i = 0; i < o.n(); ++i) {
      *x0 = std::min(*x0, o.x[size_t(i)]);
      *x1 = std::max(*x1, o.x[size_t(i)]);
      *y0 = std::min(*y0, o.y[size_t(i)]);
      *y1 = std::max(*y1, o.y[size_t(i)]);
    }
  }
};

TEST_F(NestCommandTest, HitThenSlideAlongThePlacedPartEndsTouchingIt) {
  pick(ub, 400, 150);
  counts_hold();
  EXPECT_EQ(command(nestmod::kCmdSlide, 400, 400), 1) << "the command table takes it";
  EXPECT_EQ(nestmod::last_message(), 2369) << "no slide without contact";
  EXPECT_NEAR(ord_xin(ord_inq_ndrive() - 1), 375, 1e-3);
  // Hit: run left to the placed part (A's right edge at 200, distance 2).
  command(nestmod::kCmdHit, 100, 150);
  const int d = ord_inq_ndrive();
  ASSERT_GE(d, 1);
  EXPECT_NEAR(ord_xin(d - 1), 202, 0.01);
  EXPECT_EQ(ord_inq_kont(), 1);
  krn_input_move(500, 480);  // held: the cursor no longer moves it
  EXPECT_NEAR(ord_xin(d - 1), 202, 0.01);
  // Slide up along A's right edge.
  const float y_before = ord_yin(d - 1);
  command(nestmod::kCmdSlide, 202, 400);
  float x0, y0, x1, y1;
  box(d, &x0, &y0, &x1, &y1);
  EXPECT_NE(ord_yin(d - 1), y_before) << "the slide moved the part";
  EXPECT_GT(ord_yin(d - 1), y_before);
  EXPECT_NEAR(ord_xin(d - 1), 202, 0.02) << "still against A's right edge";
  int host = 0, hostc = 0;
  EXPECT_EQ(packmod::drive_check(0, d, &host, &hostc), 0) << "a free pose";
  counts_hold();
  command(nestmod::kCmdLocate, 0, 0);
  EXPECT_EQ(ord_inq_ndrive(), 0);
  counts_hold();
}

TEST_F(NestCommandTest, HitWithRunLengthStopsShortAndLongerIsRefused) {
  pick(ub, 400, 150);
  set_run_length(50);
  command(nestmod::kCmdHit, 100, 150);
  const int d = ord_inq_ndrive();
  EXPECT_NEAR(ord_xin(d - 1), 325, 0.01) << "ran the run length only";
  EXPECT_EQ(ord_inq_kont(), 0);
  EXPECT_EQ(get_run_length(), 0) << "a run distance serves one hit";
  set_run_length(500);
  command(nestmod::kCmdHit, 100, 150);
  EXPECT_EQ(nestmod::last_message(), 2388) << "run length beyond the contact";
  EXPECT_NEAR(ord_xin(d - 1), 325, 0.01);
  counts_hold();
}

TEST_F(NestCommandTest, StickIntoThePlateCorner) {
  pick(ub, 500, 300);
  const int d = ord_inq_ndrive();
  // Handle on the part's bottom edge near its left end, then stick to the
  // plate's bottom edge near its left end: the corners meet, the part
  // distance kept from both edges.
  krn_set_current_context_cursor_loc(480, 275);
  ASSERT_EQ(nestmod::nest_command(nestmod::kCmdCornerHandle), 1);
  command(nestmod::kCmdCornerStick, 5, 0);
  float x0, y0, x1, y1;
  box(d, &x0, &y0, &x1, &y1);
  EXPECT_NEAR(x0, 2, 0.05);
  EXPECT_NEAR(y0, 2, 0.05);
  EXPECT_NEAR(x1 - x0, 50, 0.05);
  krn_input_move(700, 300);
  box(d, &x0, &y0, &x1, &y1);
  EXPECT_NEAR(x0, 2, 0.05) << "held in the corner";
  command(nestmod::kCmdLocate, 0, 0);
  EXPECT_EQ(ord_inq_ndrive(), 0);
  counts_hold();
}

TEST_F(NestCommandTest, CopyPlacesASecondCopyAndLowersTheWaitingCount) {
  pick(ub, 400, 150);
  command(nestmod::kCmdLocate, 0, 0);
  ASSERT_EQ(ord_inq_ndrive(), 0);
  EXPECT_EQ(ord_numups(ub - 1), 2);
  command(nestmod::kCmdCopy, 400, 150);
  const int d = ord_inq_ndrive();
  ASSERT_EQ(d, 3);
  EXPECT_EQ(ord_inq_locin(d - 1), ub);
  EXPECT_EQ(ord_numups(ub - 1), 1);
  counts_hold();
  krn_input_move(400, 350);
  EXPECT_NEAR(ord_xin(d - 1), 375, 1e-3);
  EXPECT_NEAR(ord_yin(d - 1), 325, 1e-3);
  command(nestmod::kCmdLocate, 0, 0);
  EXPECT_EQ(ord_inq_ndrive(), 0);
  counts_hold();
  // A copy of A: none waiting.
  command(nestmod::kCmdCopy, 150, 150);
  EXPECT_EQ(nestmod::last_message(), 2377);
  EXPECT_EQ(ord_inq_nparts(), 3);
  // A copy is refused while a part is driven.
  command(nestmod::kCmdSetPlaced, 400, 350);
  ASSERT_EQ(ord_inq_ndrive(), 3);
  command(nestmod::kCmdCopy, 400, 150);
  EXPECT_EQ(nestmod::last_message(), 2392);
  counts_hold();
}

TEST_F(NestCommandTest, ReturnGivesBackTheDrivenPartOrThePartAtTheCursor) {
  pick(ub, 400, 150);
  command(nestmod::kCmdLocate, 0, 0);
  pick(ub, 400, 350);
  EXPECT_EQ(ord_numups(ub - 1), 1);
  krn_set_current_context_cursor_loc(0, 0);
  EXPECT_EQ(nestmod::nest_command(nestmod::kCmdReturn), 1);
  EXPECT_EQ(ord_inq_ndrive(), 0);
  EXPECT_EQ(ord_numups(ub - 1), 2);
  counts_hold();
  command(nestmod::kCmdReturn, 400, 150);  // the placed copy of B
  EXPECT_EQ(ord_inq_nparts(), 1);
  EXPECT_EQ(ord_numups(ub - 1), 3);
  counts_hold();
  // Float picks the placed part; it follows the cursor.
  command(nestmod::kCmdFloatPlaced, 150, 150);
  ASSERT_EQ(ord_inq_ndrive(), 1);
  krn_input_move(350, 250);
  EXPECT_NEAR(ord_xin(0), 300, 1e-3);
  counts_hold();
}

}  // namespace

namespace {

class NestBarsTest : public NestCommandTest {};

TEST_F(NestBarsTest, TheModuleBarsAndTheirHiddenButtons) {
  struct Row {
    int bar, first, last;
  };
  const Row rows[] = {{2, 601, 611}, {23, 401, 403}, {4, 10661, 10664}, {9, 11521, 11527}, {18, 410, 412}};
  for (const Row& r : rows) {
    GuiToolBar* b = sessionMgr::GetToolBarById(r.bar);
    ASSERT_NE(b, nullptr) << r.bar;
    EXPECT_TRUE(b->holds(r.first)) << r.bar;
    EXPECT_TRUE(b->holds(r.last)) << r.bar;
  }
  for (int id : {601, 609}) EXPECT_TRUE(sessionMgr::GetToolBarById(2)->button(id)->hidden) << id;
  for (int id : {11523, 11525, 11526}) EXPECT_TRUE(sessionMgr::GetToolBarById(9)->button(id)->hidden) << id;
  EXPECT_FALSE(sessionMgr::GetToolBarById(9)->button(11524)->hidden);
  // The order combo lists the orders written so far and shows the current
  // order.
  GuiToolBar* ob = sessionMgr::GetToolBarById(9);
  ASSERT_TRUE(ob->hasCombo());
  wchar16 cur[80] = {0};
  krn_get_current_order_name(cur);
  const std::vector<std::u16string>& list = ob->comboStrings();
  const auto at = std::find(list.begin(), list.end(), std::u16string(reinterpret_cast<const char16_t*>(cur)));
  ASSERT_NE(at, list.end());
  EXPECT_EQ(ob->comboSelection(), int(at - list.begin()));
  int ids[8] = {0}, count = 0;
  sessionMgr::GetCurrSession()->curApp()->getAppBars(ids, &count);
  ASSERT_EQ(count, 5);
  EXPECT_EQ(ids[0], 23);
  EXPECT_EQ(ids[4], 15);
}

TEST(NestDistanceColour, BelowTheReferenceIsHighlighted) {
  struct Row {
    float d, ref;
    unsigned want;
  };
  const Row rows[] = {{1.9995f, 2, nestmod::kButtonFace},
                      {1.998f, 2, nestmod::kBelowReference},
                      {3, 2, nestmod::kButtonFace},
                      {2, 2, nestmod::kButtonFace}};
  for (const Row& r : rows) EXPECT_EQ(nestmod::distance_background(r.d, r.ref), r.want) << r.d;
}

TEST_F(NestBarsTest, LeavingDropsGroupsOnlyWhenNoPlacementIsGrouped) {
  ord_AddGroup(new UGroup);
  ASSERT_NE(ord_ugu(1), nullptr);
  ord_set_locgin(0, 1);
  int next = APP_START;
  nestmod::NestExit(&next);
  EXPECT_NE(ord_ugu(1), nullptr) << "one grouped placement keeps the groups";
  ord_set_locgin(0, 0);
  next = APP_START;
  nestmod::NestExit(&next);
  EXPECT_EQ(ord_ugu(1), nullptr);
}

TEST_F(NestBarsTest, ExitsOfTheSemiAutomaticStopAndOfTheProgramEnd) {
  pick(ub, 400, 350);
  set_semi(1);
  int next = APP_ORDER;
  EXPECT_EQ(nestmod::NestExit(&next), 1);
  EXPECT_EQ(next, APP_CUT) << "a semi-automatic stop goes on to Cut";
  EXPECT_EQ(ord_inq_ndrive(), 0);
  counts_hold();
  set_semi(0);
  next = 0;
  EXPECT_EQ(nestmod::NestExit(&next), 0);
  EXPECT_EQ(next, 0) << "the program end keeps its 0";
  next = APP_ORDER;
  EXPECT_EQ(nestmod::NestExit(&next), 0);
  EXPECT_EQ(next, -1);
}

TEST_F(NestBarsTest, ComboChoiceOfAnUnknownOrderChangesNothing) {
  pick(ub, 400, 350);
  nestmod::NestOrderComboChanged(9, 0, reinterpret_cast<const wchar16*>(u"OTHER"));
  EXPECT_EQ(ord_inq_ndrive(), ord_inq_nparts()) << "the order stays, the drive too";
  // The combo shows the current order again. Its place in the list depends
  // on the orders the Orders folder already holds (other tests of this
  // program write theirs there), so it is found by name.
  GuiToolBar* ob = sessionMgr::GetToolBarById(9);
  const int sel = ob->comboSelection();
  ASSERT_GE(sel, 0);
  ASSERT_LT(size_t(sel), ob->comboStrings().size());
  EXPECT_EQ(ob->comboStrings()[size_t(sel)], u"NEST2");
}

}  // namespace

namespace {

int batch_info(wchar16*, int* w1, int*, int*, int*, int*, int*) {
  *w1 = 1;
  return 1;
}

// A batch order run: the module nests the waiting parts automatically on
// entry and writes the order.
TEST_F(NestBarsTest, BatchEntryNestsAutomaticallyAndWritesTheOrder) {
  krn_leave_app(APP_START);
  KrnBatchHooks h{};
  h.autoinf = batch_info;
  krn_set_batch_hooks(&h);
  krn_set_auto_run(1);
  vk::reset();
  ASSERT_EQ(krn_do_app_cb(APP_NEST), 1);
  ASSERT_EQ(krn_app_start(APP_NEST), 1);
  krn_set_auto_run(0);
  KrnBatchHooks none{};
  krn_set_batch_hooks(&none);
  EXPECT_EQ(ord_numups(ub - 1), 0);
  EXPECT_EQ(ord_inq_nparts(), 4);
  counts_hold();
  order_free();
  std::u16string name = u"NEST2";
  name.resize(80, 0);
  ASSERT_EQ(reorder(name.data(), 1, APP_NEST), REORDER_READ);
  EXPECT_EQ(ord_inq_nparts(), 4) << "written by the batch entry";
  // The automatic run leaves its raster planes filled; later tests of this
  // program start from clear ones.
  for (uint32_t* plane : {packmod::oto_plane_grid(), packmod::oto_plane_part(), packmod::oto_plane_work()})
    std::fill_n(plane, packmod::kOtoMaxCells * packmod::kOtoWords, 0u);
}

}  // namespace

namespace {

TEST_F(NestCommandTest, KeysSlideAndCopyAtTheCursor) {
  pick(ub, 400, 150);
  krn_input_key(100, 150, 'h');
  krn_input_key(100, 150, 'h');  // aimed and run left to A
  const int d = ord_inq_ndrive();
  ASSERT_NEAR(ord_xin(d - 1), 202, 0.02);
  const float y0 = ord_yin(d - 1);
  krn_input_key(225, 400, 's');
  EXPECT_GT(ord_yin(d - 1), y0) << "slid up along A";
  EXPECT_NEAR(ord_xin(d - 1), 202, 0.02);
  command(nestmod::kCmdLocate, 0, 0);
  ASSERT_EQ(ord_inq_ndrive(), 0);
  krn_input_key(225, ord_yin(d - 1) + 25, 'c');
  EXPECT_EQ(ord_inq_ndrive(), 3);
  counts_hold();
}

}  // namespace

namespace {

TEST_F(NestCommandTest, SwingAboutThePlacedPartKeepsAFreePose) {
  pick(ub, 400, 150);
  command(nestmod::kCmdSwing, 400, 400);
  EXPECT_EQ(nestmod::last_message(), 2369) << "no swing without contact";
  EXPECT_EQ(ord_get_angin(ord_inq_ndrive() - 1), 0);
  command(nestmod::kCmdHit, 100, 150);
  const int d = ord_inq_ndrive();
  ASSERT_EQ(ord_inq_kont(), 1);
  const float x0 = ord_xin(d - 1), y0 = ord_yin(d - 1), a0 = ord_get_angin(d - 1);
  command(nestmod::kCmdSwing, 260, 400);
  const bool moved = ord_xin(d - 1) != x0 || ord_yin(d - 1) != y0 || ord_get_angin(d - 1) != a0;
  EXPECT_TRUE(moved);
  int host = 0, hostc = 0;
  EXPECT_EQ(packmod::drive_check(0, d, &host, &hostc), 0) << "a free pose";
  counts_hold();
}

}  // namespace

namespace {

// Answers key-ins from a list, in order.
class ScriptHost : public bk::UiHost {
 public:
  std::vector<std::u16string> answers;
  void message(int, std::u16string_view) override {}
  int question(std::u16string_view, int, int def) override { return def; }
  bool keyin(std::u16string_view, std::u16string& value) override {
    if (answers.empty()) return false;
    value = answers.front();
    answers.erase(answers.begin());
    return true;
  }
};

TEST_F(NestCommandTest, AnglesAndRunValuesFromTheirCommands) {
  ScriptHost host;
  bk::set_ui_host(&host);
  pick(ub, 400, 150);
  const int d = ord_inq_ndrive();
  struct Step {
    int id;
    const char16_t* answer;
    float want_deg;
  };
  const Step steps[] = {{nestmod::kCmdAngleCcw, nullptr, 90},
                        {nestmod::kCmdAngleCw, nullptr, 0},
                        {nestmod::kCmdAngle180, nullptr, 180},
                        {nestmod::kCmdEnterAngle, u"30", -150}};
  for (const Step& s : steps) {
    if (s.answer) host.answers.push_back(s.answer);
    command(s.id, 400, 150);
    float got = ord_get_angin(d - 1) * 180 / 3.14159265f;
    if (s.want_deg == 180 && got < 0) got += 360;
    EXPECT_NEAR(got, s.want_deg, 1e-3) << s.id;
  }
  // Run length: a value is kept; a negative one is refused and the old stays.
  host.answers = {u"40"};
  command(nestmod::kCmdRunLength, 0, 0);
  EXPECT_FLOAT_EQ(get_run_length(), 40);
  host.answers = {u"-5"};
  command(nestmod::kCmdRunLength, 0, 0);
  EXPECT_FLOAT_EQ(get_run_length(), 40);
  host.answers = {u"3"};
  command(nestmod::kCmdRunGap, 0, 0);
  EXPECT_FLOAT_EQ(get_run_gap(), 3);
  set_run_length(0);
  set_run_gap(0);
  bk::set_ui_host(nullptr);
  counts_hold();
}

}  // namespace
