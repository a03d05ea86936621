// The Nest module's Auto command and its automatic nesting entry: the order
// read back from its file holds the placements the run made.
#include <algorithm>

#include "corekit.h"
#include "nest_drive.h"
#include "nest_module_fixture.h"
#include "nest_test_util.h"
#include "nestmod.h"
#include "order.h"
#include "ordlife.h"
#include "oto_nest.h"
#include "viewkit.h"

namespace {

using nesttest::square_pts;

class NestAutoTest : public nesttest::NestModuleOrderTest {
 protected:
  void SetUp() override {
    NestOrderTest::SetUp();
    write_two_part_order(u"NESTAUTO");
    ASSERT_EQ(krn_do_app_cb(APP_NEST), 1);
    ASSERT_EQ(krn_app_start(APP_NEST), 1);
    ASSERT_TRUE(ord_is_order());
  }
  void TearDown() override {
    krn_leave_app(APP_START);
    for (uint32_t* plane : {packmod::oto_plane_grid(), packmod::oto_plane_part(), packmod::oto_plane_work()})
      std::fill_n(plane, packmod::kOtoMaxCells * packmod::kOtoWords, 0u);
    NestOrderTest::TearDown();
  }
  static int command(int id) {
    int c = id, menu = -1;
    return GuiDllOnCommand(&c, &menu);
  }
  static void counts_hold() {
    for (int u = 1; u <= ord_inq_npart(); ++u) {
      int placed = 0;
      for (int i = 0; i < ord_inq_nparts(); ++i)
        if (ord_inq_locin(i) == u) ++placed;
      EXPECT_EQ(placed + ord_numups(u - 1), ord_numpa(u - 1)) << "part " << u;
    }
  }
  static void read_back() {
    order_free();
    std::u16string name = u"NESTAUTO";
    name.resize(80, 0);
    ASSERT_EQ(reorder(name.data(), 1, APP_NEST), REORDER_READ);
  }
};

TEST_F(NestAutoTest, AutoNestsTheWaitingPartsAndLeavingWritesThem) {
  EXPECT_EQ(command(nestmod::kCmdAuto), 1);
  EXPECT_EQ(ord_numups(ub - 1), 0);
  EXPECT_EQ(ord_inq_nparts(), 4);
  EXPECT_EQ(ord_inq_ndrive(), 0);
  counts_hold();
  krn_leave_app(APP_START);
  read_back();
  EXPECT_EQ(ord_inq_nparts(), 4) << "placements written on leaving";
  EXPECT_EQ(ord_numups(ub - 1), 0);
  counts_hold();
  // A second Auto with nothing waiting places nothing more.
  ASSERT_EQ(krn_do_app_cb(APP_NEST), 1);
  ASSERT_EQ(krn_app_start(APP_NEST), 1);
  EXPECT_EQ(command(nestmod::kCmdAuto), 1);
  EXPECT_EQ(ord_inq_nparts(), 4);
  counts_hold();
}

TEST_F(NestAutoTest, AutoGivesBackADrivenPartFirst) {
  const nestmod::WaitingCell* cell = nullptr;
  GuiDllOnRefresh();
  for (const nestmod::WaitingCell& c : nestmod::waiting_cells())
    if (c.part == ub) cell = &c;
  ASSERT_NE(cell, nullptr);
  ASSERT_EQ(nestmod::pick_waiting(ub, (cell->x0 + cell->x1) / 2, (cell->y0 + cell->y1) / 2), 1);
  EXPECT_EQ(command(nestmod::kCmdAuto), 1);
  EXPECT_EQ(ord_inq_ndrive(), 0);
  EXPECT_EQ(ord_numups(ub - 1), 0);
  counts_hold();
}

int batch_info(wchar16*, int* w1, int* w2, int*, int*, int*, int*) {
  *w1 = 1;
  *w2 = 0;
  return 1;
}

TEST_F(NestAutoTest, BatchEntryNestsAndTheOrderFileHoldsThePlacements) {
  krn_leave_app(APP_START);
  KrnBatchHooks h{};
  h.autoinf = batch_info;
  krn_set_batch_hooks(&h);
  krn_set_auto_run(1);
  ASSERT_EQ(krn_do_app_cb(APP_NEST), 1);
  ASSERT_EQ(krn_app_start(APP_NEST), 1);
  krn_set_auto_run(0);
  KrnBatchHooks none{};
  krn_set_batch_hooks(&none);
  read_back();
  EXPECT_EQ(ord_inq_nparts(), 4);
  EXPECT_EQ(ord_numups(ub - 1), 0);
  counts_hold();
}

// Group and return commands: one pick each, through the clicks of the task.
class NestGroupReturnTest : public NestAutoTest {
 protected:
  void SetUp() override {
    NestAutoTest::SetUp();
    // Two more copies of the small square placed by hand: 3 placements.
    ord_set_numups(ub - 1, 1);
    place(ub, 300, 100);
    place(ub, 300, 200);
    GuiDllOnRefresh();
  }
  static void click(float x, float y) {
    krn_input_button(1, 1, x, y);
    krn_input_button(0, 1, x, y);
  }
};

TEST_F(NestGroupReturnTest, ReturnInBoxGivesBackThePartsInside) {
  ASSERT_EQ(ord_inq_nparts(), 3);
  counts_hold();
  ASSERT_EQ(command(nestmod::kCmdReturnInBox), 1);
  click(280, 80);
  click(380, 180);  // holds the copy at (300, 100) only
  EXPECT_EQ(ord_inq_nparts(), 2);
  EXPECT_EQ(ord_numups(ub - 1), 2);
  counts_hold();
  // A box dragged to a line returns nothing.
  ASSERT_EQ(command(nestmod::kCmdReturnInBox), 1);
  click(0, 50);
  click(900, 50);
  EXPECT_EQ(ord_inq_nparts(), 2);
}

TEST_F(NestGroupReturnTest, ReturnByKind) {
  ASSERT_EQ(command(nestmod::kCmdReturnPart), 1);
  click(320, 220);  // the copy at (300, 200)
  EXPECT_EQ(ord_inq_nparts(), 2);
  EXPECT_EQ(ord_numups(ub - 1), 2);
  counts_hold();
  ASSERT_EQ(command(nestmod::kCmdReturnSame), 1);
  click(320, 120);  // every copy of the small square
  EXPECT_EQ(ord_inq_nparts(), 1);
  EXPECT_EQ(ord_numups(ub - 1), 3);
  counts_hold();
  ASSERT_EQ(command(nestmod::kCmdReturnAll), 1);
  EXPECT_EQ(ord_inq_nparts(), 0);
  counts_hold();
}

TEST_F(NestGroupReturnTest, GroupInABoxMakesOneGroupPlacement) {
  ASSERT_EQ(command(nestmod::kCmdGroupInBox), 1);
  click(280, 80);
  click(380, 280);  // both small copies
  EXPECT_EQ(ord_inq_nparts(), 2) << "the two copies became one group placement";
  ASSERT_NE(ord_ugu(1), nullptr);
  EXPECT_EQ(ord_ugu(1)->getNPartsInGroup(), 2);
}

TEST(NestPopupItems, ItemsOfEachCursorMode) {
  struct Row {
    int mode;
    std::vector<int> items;
  };
  const Row rows[] = {
      {19, {9083, 0, 652, 655, 656}},
      {26, {9044, 9079, 9074, 0, 9082, 9023, 0, 652, 655, 656}},
      {31, {9082, 0}},
      {33, {9072, 9075, 0, 9082}},
      {281, {9087, 9089}},
      {7, {}},
  };
  for (const Row& r : rows) EXPECT_EQ(nestmod::popup_items(r.mode, 0, 0), r.items) << "mode " << r.mode;
}

TEST_F(NestGroupReturnTest, PopupOverAGroupOffersTheBreakCommandsAndRunsTheChoice) {
  const std::vector<int> plain = nestmod::popup_items(24, 320, 120);
  EXPECT_EQ(std::count(plain.begin(), plain.end(), nestmod::kCmdBreakGroup), 0);
  ASSERT_EQ(command(nestmod::kCmdGroupInBox), 1);
  click(280, 80);
  click(380, 280);
  ASSERT_EQ(ord_inq_nparts(), 2);
  const std::vector<int> over = nestmod::popup_items(24, 320, 120);
  EXPECT_EQ(std::count(over.begin(), over.end(), nestmod::kCmdBreakGroup), 1);
  EXPECT_EQ(std::count(over.begin(), over.end(), nestmod::kCmdBreakSamePopup), 1);
  EXPECT_EQ(over.back(), 656);
  // The menu shown for the current mode: the chooser sees its items and the
  // chosen command runs (Return: the group under the cursor goes back).
  std::vector<int> seen;
  krn::set_popup_chooser([&](const std::vector<KrnPopupItem>& items) {
    for (const KrnPopupItem& it : items) seen.push_back(it.id);
    return nestmod::kCmdReturn;
  });
  n_set_kurmod(31);
  EXPECT_EQ(nestmod::NestPopup(320, 120), nestmod::kCmdReturn);
  krn::set_popup_chooser(nullptr);
  EXPECT_EQ(seen, (std::vector<int>{nestmod::kCmdReturn, 0})) << "the item and a separator";
  EXPECT_EQ(ord_inq_nparts(), 1);
  counts_hold();
}

TEST_F(NestGroupReturnTest, BreakGroupAtTheMenuPoint) {
  ASSERT_EQ(command(nestmod::kCmdGroupInBox), 1);
  click(280, 80);
  click(380, 280);
  ASSERT_EQ(ord_inq_nparts(), 2);
  krn_set_current_context_cursor_loc(320, 120);
  EXPECT_EQ(command(nestmod::kCmdBreakGroup), 1);
  EXPECT_EQ(ord_inq_nparts(), 3) << "the group's two members are placements again";
  counts_hold();
  krn_set_current_context_cursor_loc(900, 500);  // nothing there
  EXPECT_EQ(command(nestmod::kCmdBreakGroup), 1);
  EXPECT_EQ(ord_inq_nparts(), 3);
}

TEST_F(NestGroupReturnTest, UpdateWithCutPartsRenestsNothing) {
  ord_set_kutnum(1, 1);
  EXPECT_EQ(command(nestmod::kCmdUpdate), 1);
  EXPECT_EQ(nestmod::last_message(), 2237);
  EXPECT_EQ(ord_inq_nparts(), 3);
  EXPECT_EQ(ord_numups(ub - 1), 1);
}

TEST_F(NestAutoTest, CancelWorkReadsTheOrderBackAsWritten) {
  ASSERT_EQ(command(nestmod::kCmdAuto), 1);
  ASSERT_EQ(ord_inq_nparts(), 4);
  EXPECT_EQ(command(nestmod::kCmdCancelWork), 1);
  ASSERT_TRUE(ord_is_order());
  EXPECT_EQ(ord_inq_nparts(), 1);
  EXPECT_EQ(ord_numups(ub - 1), 3);
  counts_hold();
}

TEST_F(NestGroupReturnTest, RightButtonWithoutADrivenPartOpensTheMenu) {
  std::vector<int> seen;
  krn::set_popup_chooser([&](const std::vector<KrnPopupItem>& items) {
    for (const KrnPopupItem& it : items) seen.push_back(it.id);
    return 0;
  });
  n_set_kurmod(24);
  krn_input_button(1, 3, 320, 120);
  krn_input_button(0, 3, 320, 120);
  krn::set_popup_chooser(nullptr);
  ASSERT_FALSE(seen.empty());
  EXPECT_EQ(seen.front(), nestmod::kCmdSetPlaced);
  EXPECT_EQ(ord_inq_nparts(), 3) << "nothing chosen, nothing changed";
}

TEST_F(NestGroupReturnTest, GroupByPolygonAndReturnInPolygon) {
  ASSERT_EQ(command(nestmod::kCmdAutoGroupByPoly), 1);
  for (auto [x, y] : {std::pair{280.f, 80.f}, {380.f, 80.f}, {380.f, 280.f}, {280.f, 280.f}}) click(x, y);
  krn_input_key(0, 0, 13);  // Enter ends the polygon
  EXPECT_EQ(ord_inq_nparts(), 2);
  ASSERT_EQ(command(nestmod::kCmdReturnInPolygon), 1);
  for (auto [x, y] : {std::pair{50.f, 50.f}, {600.f, 50.f}, {600.f, 400.f}, {50.f, 400.f}}) click(x, y);
  krn_input_key(0, 0, 13);
  EXPECT_EQ(ord_inq_nparts(), 0) << "every placement lay inside the polygon";
  counts_hold();
}

// Keeps every text shown.
class SeenHost : public bk::UiHost {
 public:
  std::vector<std::u16string> texts;
  void message(int, std::u16string_view t) override { texts.emplace_back(t); }
  int question(std::u16string_view t, int, int def) override {
    texts.emplace_back(t);
    return def;
  }
  bool keyin(std::u16string_view, std::u16string&) override { return false; }
};

TEST_F(NestAutoTest, UtilizationShowsThePercentage) {
  SeenHost host;
  bk::set_ui_host(&host);
  EXPECT_EQ(command(nestmod::kCmdUtilization), 1);
  bk::set_ui_host(nullptr);
  ASSERT_FALSE(host.texts.empty());
  const std::u16string& t = host.texts.back();
  ASSERT_GE(t.size(), 10u);
  EXPECT_EQ(t.back(), u'%');
  EXPECT_EQ(t[t.size() - 4], u'.') << "two decimals";
}

TEST_F(NestGroupReturnTest, GroupCommandsRefusedWhileAPartIsDriven) {
  const nestmod::WaitingCell* cell = nullptr;
  for (const nestmod::WaitingCell& c : nestmod::waiting_cells())
    if (c.part == ub) cell = &c;
  ASSERT_NE(cell, nullptr);
  ASSERT_EQ(nestmod::pick_waiting(ub, (cell->x0 + cell->x1) / 2, (cell->y0 + cell->y1) / 2), 1);
  for (int id : {nestmod::kCmdGroupInBox, nestmod::kCmdAutoGroupByBox, nestmod::kCmdBreakGroup}) {
    EXPECT_EQ(command(id), 1);
    EXPECT_EQ(nestmod::last_message(), 2392) << id;
    EXPECT_EQ(act_get_cur_action_state(), -1) << "no pick started";
  }
  EXPECT_NE(ord_inq_ndrive(), 0) << "the driven part stays driven";
}

// Answers key-ins from a list.
class KeyHost : public SeenHost {
 public:
  std::vector<std::u16string> answers;
  bool keyin(std::u16string_view, std::u16string& value) override {
    if (answers.empty()) return false;
    value = answers.front();
    answers.erase(answers.begin());
    return true;
  }
};

TEST_F(NestGroupReturnTest, PlatesChangeTheWaitingCopiesOrAreRefused) {
  ASSERT_EQ(std::max(1, ord_inq_nesplt()), 1);
  KeyHost host;
  bk::set_ui_host(&host);
  // Two plates would need more copies than ordered: refused, nothing stored.
  host.answers = {u"2"};
  EXPECT_EQ(command(nestmod::kCmdPlates), 1);
  EXPECT_EQ(nestmod::last_message(), 2377);
  EXPECT_EQ(std::max(1, ord_inq_nesplt()), 1);
  EXPECT_EQ(ord_numups(ub - 1), 1);
  // More copies ordered: each placed copy now stands for two.
  ord_set_numpa(ua - 1, 2);
  ord_set_numups(ua - 1, 1);
  ord_set_numpa(ub - 1, 5);
  ord_set_numups(ub - 1, 3);
  host.answers = {u"2"};
  EXPECT_EQ(command(nestmod::kCmdPlates), 1);
  EXPECT_EQ(ord_inq_nesplt(), 2);
  EXPECT_EQ(ord_numups(ua - 1), 0);
  EXPECT_EQ(ord_numups(ub - 1), 1);
  host.answers = {u"1"};
  EXPECT_EQ(command(nestmod::kCmdPlates), 1);
  bk::set_ui_host(nullptr);
  EXPECT_EQ(ord_inq_nesplt(), 1);
  EXPECT_EQ(ord_numups(ua - 1), 1);
  EXPECT_EQ(ord_numups(ub - 1), 3);
  counts_hold();
}

TEST_F(NestGroupReturnTest, BreakAllGroups) {
  ASSERT_EQ(command(nestmod::kCmdGroupInBox), 1);
  click(280, 80);
  click(380, 280);
  ASSERT_EQ(ord_inq_nparts(), 2);
  EXPECT_EQ(command(nestmod::kCmdBreakAll), 1);
  EXPECT_EQ(ord_inq_nparts(), 3);
  for (int i = 0; i < ord_inq_nparts(); ++i) EXPECT_GT(ord_inq_locin(i), 0) << i;
  counts_hold();
  EXPECT_EQ(command(nestmod::kCmdBreakAll), 1) << "nothing to break";
  EXPECT_EQ(ord_inq_nparts(), 3);
}

}  // namespace
