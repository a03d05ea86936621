// The Nest module driven as the screen drives it: entry with an order,
// a waiting part picked, moved, turned, mirrored, run to contact and
// located, the module left, and the order file read back.
#include <algorithm>
#include <cstring>

#include "corekit.h"
#include "nest_module_fixture.h"
#include "nest_test_util.h"
#include "nestmod.h"
#include "order.h"
#include "ordlife.h"
#include "viewkit.h"

namespace {

using nesttest::square_pts;

class NestModuleTest : public nesttest::NestModuleOrderTest {
 protected:
  void SetUp() override {
    NestOrderTest::SetUp();
    write_two_part_order(u"NEST1");
  }
  void TearDown() override {
    krn_leave_app(APP_START);
    NestOrderTest::TearDown();
  }
  void enter() {
    nesttest::enter_nest_module();
  }
  static void click(float x, float y, int button = 1) {
    krn_input_button(1, button, x, y);
    krn_input_button(0, button, x, y);
  }
  static const nestmod::WaitingCell* cell(int u) {
    for (const nestmod::WaitingCell& c : nestmod::waiting_cells())
      if (c.part == u) return &c;
    return nullptr;
  }
  static bool has_text(const std::u16string& t) {
    for (const vk::Item& it : vk::items())
      if (it.kind == vk::Kind::Text && it.text == t) return true;
    return false;
  }
  // Picks part u from its waiting cell and brings it to (x, y).
  void pick(int u, float x, float y) {
    const nestmod::WaitingCell* c = cell(u);
    ASSERT_NE(c, nullptr);
    click((c->x0 + c->x1) / 2, (c->y0 + c->y1) / 2);
    ASSERT_EQ(ord_inq_ndrive(), ord_inq_nparts());
    krn_input_move(x, y);
  }
  float drive_x() const { return ord_xin(ord_inq_ndrive() - 1); }
};

TEST_F(NestModuleTest, PickMoveTurnMirrorRunLocateAndLeaveWritesTheOrder) {
  enter();
  // The waiting parts with their remaining counts, right of the plate.
  ASSERT_EQ(nestmod::waiting_cells().size(), 2u);
  EXPECT_TRUE(has_text(u"PB  3"));
  EXPECT_TRUE(has_text(u"PA  0"));
  EXPECT_GT(cell(ub)->x0, 1000);
  EXPECT_EQ(krn_input_button(1, 1, 1, 1), 1) << "the module's handler takes the click";
  krn_input_button(0, 1, 1, 1);
  EXPECT_EQ(ord_inq_nparts(), 1) << "a click on the empty plate picks nothing";
  EXPECT_EQ(ord_inq_ndrive(), 0);
  // Part A picked on the plate, moved 10 up and set down again.
  click(150, 150);
  ASSERT_EQ(ord_inq_ndrive(), 1);
  krn_input_move(150, 160);
  click(150, 160);
  EXPECT_EQ(ord_inq_ndrive(), 0);
  EXPECT_NEAR(ord_yin(0), 110, 1e-3);
  EXPECT_EQ(ord_numups(ua - 1), 0) << "moving a placed part changes no count";
  // Picked and turned, then the module is left: it stays where it was.
  click(150, 160);
  krn_input_key(150, 160, 't');
  krn_input_move(700, 300);
  int next = APP_START;
  nestmod::NestExit(&next);
  EXPECT_EQ(ord_inq_ndrive(), 0);
  EXPECT_NEAR(ord_xin(0), 100, 1e-3);
  EXPECT_NEAR(ord_yin(0), 110, 1e-3);
  EXPECT_EQ(ord_get_angin(0), 0);
  enter();

  pick(ub, 600, 300);
  EXPECT_EQ(ord_inq_nparts(), 2);
  EXPECT_EQ(ord_numups(ub - 1), 2) << "one copy taken from the waiting count";
  EXPECT_NEAR(drive_x(), 575, 1e-3) << "held by its middle";
  EXPECT_NEAR(ord_yin(ord_inq_ndrive() - 1), 275, 1e-3);
  GuiDllOnRefresh();
  EXPECT_TRUE(has_text(u"PB  2"));
  // The drive values, each field after the button that names it: part
  // distance (Offset), plate margin (Margin), plates, heads.
  GuiToolBar* bar = sessionMgr::GetDialogBarById(15);
  ASSERT_NE(bar, nullptr);
  const char16_t* want[4] = {u"2.00", u"0.0", u"   1", u"   1"};
  const int buttons[4] = {451, 453, 455, 457};
  for (int pos = 0; pos < 4; ++pos) {
    GuiBarItem* f = bar->field(GuiBarItem::Static, pos);
    ASSERT_NE(f, nullptr) << pos;
    EXPECT_EQ(f->text, want[pos]) << pos;
    const auto& items = bar->items();
    const auto at = std::find_if(items.begin(), items.end(), [&](const GuiBarItem& i) {
      return i.type == GuiBarItem::Static && i.id == pos;
    });
    ASSERT_NE(at, items.begin()) << pos;
    EXPECT_EQ(std::prev(at)->type, GuiBarItem::Button) << pos;
    EXPECT_EQ(std::prev(at)->id, buttons[pos]) << pos;
  }

  krn_input_key(600, 300, 't');
  EXPECT_NEAR(ord_get_angin(1), 3.14159265f / 2, 1e-5);
  krn_input_key(600, 300, 'm');
  EXPECT_EQ(ord_inq_mirin(1), 1);
  // Still held by its middle: the box of the placed square is centred on the cursor.
  float x0, y0, x1, y1;
  ord_getpin_lim(1, 0, &x0, &y0, &x1, &y1);
  EXPECT_NEAR((x0 + x1) / 2, 600, 1e-3);
  EXPECT_NEAR((y0 + y1) / 2, 300, 1e-3);

  // Hold, aim left and run towards the cursor: it stops at the part
  // distance from part A.
  krn_input_move(600, 150);
  krn_input_key(600, 150, 'h');
  krn_input_move(0, 150);
  ord_getpin_lim(1, 0, &x0, &y0, &x1, &y1);
  EXPECT_NEAR(x0, 575, 0.01) << "held while aiming";
  krn_input_key(0, 150, 'h');
  ord_getpin_lim(1, 0, &x0, &y0, &x1, &y1);
  EXPECT_NEAR(x0, 202, 0.01) << "part A ends at 200, part distance 2";
  EXPECT_NEAR(y0, 125, 0.01);
  krn_input_move(700, 400);
  ord_getpin_lim(1, 0, &x0, &y0, &x1, &y1);
  EXPECT_NEAR(x0, 202, 0.01) << "in contact it no longer follows the cursor";
  click(700, 400);
  EXPECT_EQ(ord_inq_ndrive(), 0) << "located";
  EXPECT_EQ(ord_inq_nparts(), 2);

  krn_leave_app(APP_START);
  order_free();
  std::u16string name = u"NEST1";
  name.resize(80, 0);
  ASSERT_EQ(reorder(name.data(), 1, APP_NEST), REORDER_READ);
  ASSERT_EQ(ord_inq_nparts(), 2) << "the order file holds the new placement";
  ord_getpin_lim(1, 0, &x0, &y0, &x1, &y1);
  EXPECT_NEAR(x0, 202, 0.01);
  EXPECT_NEAR(y0, 125, 0.01);
  EXPECT_EQ(ord_inq_mirin(1), 1);
  EXPECT_EQ(ord_numups(ub - 1), 2);
}

TEST_F(NestModuleTest, GrainCodesRefuseTurnAndMirror) {
  struct Case {
    int order_grain;
    bool turn_ok, mirror_ok;
  } cases[] = {{0, true, true}, {1, true, false}, {2, false, true}, {3, false, false}, {6, true, false},
               {5, true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.order_grain);
    enter();
    ord_set_igrain(c.order_grain);
    pick(ub, 600, 300);
    krn_input_key(600, 300, 't');
    EXPECT_EQ(std::fabs(ord_get_angin(1)) > 1.0f, c.turn_ok);
    EXPECT_EQ(nestmod::last_message() == 2400, !c.turn_ok);
    // Code 6 mirrors the part itself at a quarter turn.
    const int before = ord_inq_mirin(1);
    krn_input_key(600, 300, 'm');
    EXPECT_EQ(ord_inq_mirin(1) != before, c.mirror_ok);
    EXPECT_EQ(nestmod::last_message() == 2400, !c.mirror_ok);
    krn_input_key(600, 300, 27);
    EXPECT_EQ(ord_inq_nparts(), 1) << "Escape gives the part back";
    EXPECT_EQ(ord_numups(ub - 1), 3);
    krn_leave_app(APP_START);
    order_free();
  }
}

TEST_F(NestModuleTest, EscapeCallsTheMoveOff) {
  // A placed part picked, turned and moved: Escape leaves it where it lay,
  // as it lay; a part taken from the waiting parts goes back to them. The
  // right button still gives a placed part back to the waiting parts.
  enter();
  click(150, 150);
  ASSERT_EQ(ord_inq_ndrive(), 1);
  krn_input_key(150, 150, 't');
  krn_input_move(600, 300);
  krn_input_key(600, 300, 27);
  EXPECT_EQ(ord_inq_ndrive(), 0);
  ASSERT_EQ(ord_inq_nparts(), 1);
  EXPECT_EQ(ord_inq_locin(0), ua);
  EXPECT_NEAR(ord_xin(0), 100, 1e-3);
  EXPECT_NEAR(ord_yin(0), 100, 1e-3);
  EXPECT_EQ(ord_get_angin(0), 0);
  EXPECT_EQ(ord_numups(ua - 1), 0);
  pick(ub, 600, 300);
  krn_input_key(600, 300, 27);
  EXPECT_EQ(ord_inq_ndrive(), 0);
  EXPECT_EQ(ord_inq_nparts(), 1);
  EXPECT_EQ(ord_numups(ub - 1), 3);

  click(150, 150);
  ASSERT_EQ(ord_inq_ndrive(), 1);
  click(150, 150, 3);
  EXPECT_EQ(ord_inq_ndrive(), 0);
  EXPECT_EQ(ord_inq_nparts(), 0);
  EXPECT_EQ(ord_numups(ua - 1), 1);
  krn_leave_app(APP_START);
}

TEST_F(NestModuleTest, PickRefusalsAndTheLocateRefusal) {
  enter();
  // No copies left of part A: refused, nothing placed.
  const nestmod::WaitingCell* a = cell(ua);
  click((a->x0 + a->x1) / 2, (a->y0 + a->y1) / 2);
  EXPECT_EQ(nestmod::last_message(), 2377);
  EXPECT_EQ(ord_inq_nparts(), 1);
  EXPECT_EQ(ord_inq_ndrive(), 0);
  // A part laid over part A cannot be located: it stays driven.
  pick(ub, 150, 150);
  click(150, 150);
  EXPECT_NE(ord_inq_ndrive(), 0);
  EXPECT_EQ(ord_numups(ub - 1), 2);
  // The right button gives it back.
  click(150, 150, 3);
  EXPECT_EQ(ord_inq_ndrive(), 0);
  EXPECT_EQ(ord_numups(ub - 1), 3);
  EXPECT_EQ(ord_inq_nparts(), 1);
}

TEST_F(NestModuleTest, AutomaticRunDrawsNothingAndLeavingWritesTheOrder) {
  krn_set_auto_run(1);
  enter();
  EXPECT_TRUE(vk::items().empty());
  ASSERT_EQ(nestmod::pick_waiting(ub, 600, 300), 1);
  ASSERT_EQ(nestmod::NestSetDown(), 1);
  krn_leave_app(APP_START);
  krn_set_auto_run(0);
  order_free();
  std::u16string name = u"NEST1";
  name.resize(80, 0);
  ASSERT_EQ(reorder(name.data(), 1, APP_NEST), REORDER_READ);
  EXPECT_EQ(ord_inq_nparts(), 2);
}

}  // namespace

namespace {

// The disk is full when the module is left: the failure is reported, the
// order stays changed in memory with the new placement, and the file keeps
// its old contents.
TEST_F(NestModuleTest, FailedWriteOnLeavingIsReportedAndNothingIsLost) {
  enter();
  ASSERT_EQ(nestmod::pick_waiting(ub, 600, 300), 1);
  ASSERT_EQ(nestmod::NestSetDown(), 1);
  bk_set_write_fault(0);
  vxtest::host().shown.clear();
  int next = APP_START;
  EXPECT_EQ(nestmod::NestExit(&next), 0);
  bk_set_write_fault(-1);
  EXPECT_TRUE(vxtest::host().saw(GetVexoMessage(197))) << "the writer's own report, in a box";
  EXPECT_NE(get_order_changed(), 0);
  EXPECT_EQ(ord_inq_nparts(), 2) << "still in memory";
  // Written at the next try.
  nestmod::NestExit(&next);
  order_free();
  std::u16string name = u"NEST1";
  name.resize(80, 0);
  ASSERT_EQ(reorder(name.data(), 1, APP_NEST), REORDER_READ);
  EXPECT_EQ(ord_inq_nparts(), 2);
}

}  // namespace
