// A whole Nest session driven as the screen drives it (commands at the
// context cursor, clicks, moves and keys): the counts of every part hold at
// each step and the order read back after leaving equals the order left.
#include <algorithm>
#include <cmath>
#include <tuple>
#include <vector>

#include "corekit.h"
#include "lessonkit.h"
#include "nest_drive.h"
#include "nest_groups.h"
#include "nest_module_fixture.h"
#include "nest_test_util.h"
#include "nestmod.h"
#include "order.h"
#include "ordlife.h"
#include "oto_nest.h"
#include "viewkit.h"

namespace {

using nesttest::square_pts;

class NestSessionTest : public nesttest::NestModuleOrderTest {
 protected:
  void SetUp() override {
    NestOrderTest::SetUp();
    write_two_part_order(u"NESTSESS");
    ASSERT_EQ(krn_do_app_cb(APP_NEST), 1);
    ASSERT_EQ(krn_app_start(APP_NEST), 1);
    ASSERT_TRUE(ord_is_order());
    GuiDllOnRefresh();
  }
  void TearDown() override {
    krn_leave_app(APP_START);
    for (uint32_t* plane : {packmod::oto_plane_grid(), packmod::oto_plane_part(), packmod::oto_plane_work()})
      std::fill_n(plane, packmod::kOtoMaxCells * packmod::kOtoWords, 0u);
    nestmod::dialogs() = nestmod::NestDialogs{};
    NestOrderTest::TearDown();
  }
  static int command(int id) {
    int c = id, menu = -1;
    return GuiDllOnCommand(&c, &menu);
  }
  static int at(float x, float y, int id) {
    krn_input_move(x, y);
    krn_set_current_context_cursor_loc(x, y);
    return command(id);
  }
  static void click(float x, float y, int button = 1) {
    krn_input_move(x, y);
    krn_input_button(1, button, x, y);
    krn_input_button(0, button, x, y);
  }
  // Placed (single or in a group) + waiting = ordered, for every part.
  static void counts_hold(const char* step) {
    for (int u = 1; u <= ord_inq_npart(); ++u) {
      int placed = 0;
      QUNEST(&u, &placed);
      EXPECT_EQ(placed + ord_numups(u - 1), ord_numpa(u - 1)) << "part " << u << " after " << step;
    }
  }
  const nestmod::WaitingCell* cell_of(int u) {
    GuiDllOnRefresh();
    for (const nestmod::WaitingCell& c : nestmod::waiting_cells())
      if (c.part == u) return &c;
    return nullptr;
  }
  // Floats a waiting copy of B from its cell and sets it down at (x, y).
  void float_b_to(float x, float y) {
    const nestmod::WaitingCell* c = cell_of(ub);
    ASSERT_NE(c, nullptr);
    ASSERT_EQ(at((c->x0 + c->x1) / 2, (c->y0 + c->y1) / 2, nestmod::kCmdFloatWaiting), 1);
    ASSERT_EQ(ord_inq_ndrive(), ord_inq_nparts());
    krn_input_move(x, y);
    ASSERT_EQ(at(x, y, nestmod::kCmdLocate), 1);
    EXPECT_EQ(ord_inq_ndrive(), 0);
  }
  using Placement = std::tuple<int, int, float, float, float, int>;
  static std::vector<Placement> placements() {
    std::vector<Placement> v;
    for (int i = 0; i < ord_inq_nparts(); ++i)
      v.emplace_back(ord_inq_locin(i), ord_inq_locin(i) > 0 ? 0 : 1, ord_xin(i), ord_yin(i), ord_get_angin(i),
                     ord_inq_mirin(i));
    std::sort(v.begin(), v.end());
    return v;
  }
  static int group_placements() {
    int g = 0;
    for (int i = 0; i < ord_inq_nparts(); ++i) g += ord_inq_locin(i) <= 0 && ord_inq_locgin(i) > 0;
    return g;
  }
};

TEST_F(NestSessionTest, ScriptedSessionKeepsTheCountsAndLeavesTheOrderAsShown) {
  counts_hold("entry");
  // Float a waiting copy, hang it on an edge handle, float it on, locate it.
  const nestmod::WaitingCell* c = cell_of(ub);
  ASSERT_NE(c, nullptr);
  ASSERT_EQ(at((c->x0 + c->x1) / 2, (c->y0 + c->y1) / 2, nestmod::kCmdFloatWaiting), 1);
  const int d = ord_inq_ndrive();
  ASSERT_GE(d, 1);
  EXPECT_EQ(ord_numups(ub - 1), 2);
  counts_hold("float");
  krn_input_move(600, 300);
  EXPECT_NEAR(ord_xin(d - 1), 575, 0.01) << "held by its middle";
  EXPECT_EQ(nestmod::curs_nest(600, 300), 29);
  ASSERT_EQ(at(624, 300, nestmod::kCmdEdgeHandle), 1);
  EXPECT_EQ(nestmod::curs_nest(624, 300), 32);
  ASSERT_EQ(at(624, 300, nestmod::kCmdFloatHandle), 1);
  krn_input_move(620, 300);
  ASSERT_EQ(at(620, 300, nestmod::kCmdLocate), 1);
  EXPECT_EQ(ord_inq_ndrive(), 0);
  counts_hold("locate");

  // Two more copies: one beside it (box group), one beside A (gather).
  float_b_to(720, 300);
  float_b_to(300, 150);
  EXPECT_EQ(ord_numups(ub - 1), 0);
  counts_hold("placing");
  ASSERT_EQ(command(nestmod::kCmdGroupInBox), 1);
  click(550, 250);
  click(780, 350);
  EXPECT_EQ(group_placements(), 1);
  counts_hold("box group");

  // Gather A and the copy at (275..325, 125..175): out of A, in and out of
  // the copy (the last pick taken back once), back into A.
  const int before = ord_inq_nparts();
  ASSERT_EQ(command(nestmod::kCmdGather), 1);
  click(199, 110);
  click(276, 130);
  click(276, 168);
  krn_input_key(276, 168, 26);  // Ctrl+Z: the last pick goes
  ASSERT_NE(nestmod::gather_records(), nullptr);
  EXPECT_EQ(nestmod::gather_records()->size(), 2u);
  click(276, 170);
  click(199, 190);
  EXPECT_EQ(nestmod::last_message(), 0) << "message " << nestmod::last_message();
  EXPECT_EQ(group_placements(), 2);
  EXPECT_EQ(ord_inq_nparts(), before - 1) << "two placements became one group placement";
  counts_hold("gather");

  // Return by kind: the box group goes back whole.
  ASSERT_EQ(command(nestmod::kCmdReturnSame), 1);
  click(720, 300);
  EXPECT_EQ(group_placements(), 1);
  EXPECT_EQ(ord_numups(ub - 1), 2);
  counts_hold("return same");
  // The gathered group goes back by the part picked (the nesting run
  // nests no plate holding a group).
  ASSERT_EQ(command(nestmod::kCmdReturnPart), 1);
  click(150, 150);
  EXPECT_EQ(ord_inq_nparts(), 0);
  EXPECT_EQ(ord_numups(ua - 1), 1);
  EXPECT_EQ(ord_numups(ub - 1), 3);
  counts_hold("return part");

  // Auto nests what waits, Update re-nests it.
  ASSERT_EQ(command(nestmod::kCmdAuto), 1);
  EXPECT_EQ(ord_numups(ua - 1), 0);
  EXPECT_EQ(ord_numups(ub - 1), 0);
  EXPECT_EQ(ord_inq_nparts(), 4);
  counts_hold("auto");
  ASSERT_EQ(command(nestmod::kCmdUpdate), 1);
  counts_hold("update");

  const std::vector<Placement> shown = placements();
  krn_leave_app(APP_START);
  order_free();
  std::u16string name = u"NESTSESS";
  name.resize(80, 0);
  ASSERT_EQ(reorder(name.data(), 1, APP_NEST), REORDER_READ);
  EXPECT_EQ(placements(), shown);
  counts_hold("read back");
}

}  // namespace
